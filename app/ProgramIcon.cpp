#include "app/ProgramIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <map>

namespace wc::app {
namespace {

constexpr std::array kSizes{16, 24, 32, 48, 64, 128, 256};

class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::max(size.width(), size.height());
        // The smallest size that covers what is asked, else the largest.
        const auto it = std::find_if(kSizes.begin(), kSizes.end(), [side](int s) { return s >= side; });
        QPixmap pixmap = read(it != kSizes.end() ? *it : kSizes.back());
        if (pixmap.width() > size.width() || pixmap.height() > size.height())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal || pixmap.isNull())
            return pixmap;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = pixmap(rect.size() * ratio, mode, state);
        shown.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, shown);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int size : kSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("wcartovia"); }

private:
    // Each size is read as the PNG it is: left to guess the format, Qt would load every image
    // format plugin (and the libraries they bring) to ask it first. The pixels stay as read,
    // with straight alpha, which is what an X11 window icon carries: converted for painting,
    // they would be converted back for the window.
    QPixmap read(int size) {
        QPixmap& pixmap = read_[size];
        if (pixmap.isNull()) {
            QImageReader reader(QStringLiteral(":/icons/wcartovia-%1.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            pixmap = QPixmap::fromImageReader(&reader, Qt::NoFormatConversion);
        }
        return pixmap;
    }

    std::map<int, QPixmap> read_;
};

} // namespace

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

} // namespace wc::app
