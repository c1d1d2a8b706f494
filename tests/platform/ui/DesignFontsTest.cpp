#include "support/QtPrint.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A face as the windows ask for it: the family and the size in points or, where the design gives a
// character height, in pixels.
struct FaceCase {
    const char* family;
    int points;
    int pixels;
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.family << ' ' << (c.pixels > 0 ? c.pixels : c.points) << (c.pixels > 0 ? "px" : "pt");
}

QFont requested(const FaceCase& c, bool bold) {
    QFont font(QString::fromLatin1(c.family));
    if (c.pixels > 0)
        font.setPixelSize(c.pixels);
    else
        font.setPointSize(c.points);
    font.setBold(bold);
    return font;
}

// How many pixels a caption inks in `font`.
int inkedPixels(const QFont& font) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("zel_serie_cmd_c"));
    }
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 128;
    }
    return inked;
}

class DesignFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(DesignFace, isDrawnInTahoma) {
    EXPECT_EQ(QFontInfo(requested(GetParam(), false)).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(requested(GetParam(), true)).family(), "Tahoma");
}

TEST_P(DesignFace, drawsVisiblyBoldWhenAskedTo) {
    EXPECT_GT(inkedPixels(requested(GetParam(), true)), inkedPixels(requested(GetParam(), false)) * 5 / 4);
}

INSTANTIATE_TEST_SUITE_P(WindowFaces, DesignFace,
                         ::testing::Values(FaceCase{"Segoe UI", 9, 0}, FaceCase{"Segoe UI", 12, 0},
                                           FaceCase{"Tahoma", 8, 0}, FaceCase{"Tahoma", 9, 0},
                                           FaceCase{"MS Sans Serif", 0, 11}));

} // namespace
