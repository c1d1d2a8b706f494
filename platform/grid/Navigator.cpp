#include "grid/Navigator.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace wc::grid {

namespace {
// The funnel drawn for whatever size and device pixel ratio a button asks for, so that it stays
// sharp on a high-resolution screen.
class FunnelIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mode == QIcon::Disabled ? QColor(160, 160, 160) : QColor(60, 60, 60));
        const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
        painter->drawPolygon(QPolygonF{{x + w * 0.1, y + h * 0.15},
                                       {x + w * 0.9, y + h * 0.15},
                                       {x + w * 0.58, y + h * 0.5},
                                       {x + w * 0.58, y + h * 0.9},
                                       {x + w * 0.42, y + h * 0.78},
                                       {x + w * 0.42, y + h * 0.5}});
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // `size` is in device pixels already; the pixmap says how many go to one of the widget's.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(), size), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    QIconEngine* clone() const override { return new FunnelIconEngine; }
};

// The glyph on the face; the word is the tool tip and what a screen reader says.
struct ButtonFace {
    const char* glyph;
    const char* word;
};

// Faces in the order of NavigatorButton.
constexpr std::array<ButtonFace, kNavigatorButtonCount> kFaces{{
    {"|\u25C0", "First"},
    {"\u25C0\u25C0", "Previous page"},
    {"\u25C0", "Previous"},
    {"\u25B6", "Next"},
    {"\u25B6\u25B6", "Next page"},
    {"\u25B6|", "Last"},
    {"+", "Insert"},
    {"\u2212", "Delete"},
    {"\u270E", "Edit"},
    {"\u2713", "Post"},
    {"\u2715", "Cancel"},
    {"\u21BB", "Refresh"},
    {"\u2606", "Save bookmark"},
    {"\u2605", "Go to bookmark"},
    {"", "Filter"}, // drawn: no common font has a funnel
}};
} // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent), info_(new QLabel(this)) {
    setAccessibleName(QStringLiteral("Navigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(1);
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(kFaces[i].glyph));
        b->setToolTip(QString::fromLatin1(kFaces[i].word));
        b->setAccessibleName(b->toolTip());
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        const auto which = NavigatorButton(i);
        connect(b, &QToolButton::clicked, this, [this, which] { emit clicked(which); });
        layout->addWidget(b);
        buttons_[i] = b;
    }
    // The order log is read-only: the editing buttons are shown but never enabled.
    for (auto which : {NavigatorButton::Insert, NavigatorButton::Delete, NavigatorButton::Edit,
                       NavigatorButton::Post, NavigatorButton::Cancel})
        button(which)->setEnabled(false);
    button(NavigatorButton::Filter)->setIcon(QIcon(new FunnelIconEngine));
    button(NavigatorButton::Filter)->setIconSize(QSize(1, 1) * QFontMetrics(font()).height());
    info_->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(info_);
    layout->addStretch(1);
    setInfo(0, 0);
}

void Navigator::setInfo(int recordIndex, int recordCount) {
    info_->setText(QStringLiteral("%1 of %2").arg(recordIndex).arg(recordCount));
}

QString Navigator::infoText() const {
    return info_->text();
}

} // namespace wc::grid
