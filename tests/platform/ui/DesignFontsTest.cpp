#include "support/QtPrint.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A face as the windows ask for it: the family and the size in points or, where the design gives a
// character height, in pixels; MS Sans Serif in outlines, as the grid's styles ask for it.
struct FaceCase {
    const char* family;
    int points;
    int pixels;
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.family << ' ' << (c.pixels > 0 ? c.pixels : c.points) << (c.pixels > 0 ? "px" : "pt");
}

QFont requested(const FaceCase& c, bool bold) {
    const QString family = QString::fromLatin1(c.family);
    QFont font(family);
    if (c.pixels > 0)
        font.setPixelSize(c.pixels);
    else
        font.setPointSize(c.points);
    font.setBold(bold);
    if (family == QLatin1String("MS Sans Serif"))
        font.setStyleStrategy(QFont::ForceOutline);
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

// The face an operator gets: the design face where the system has it in outlines (Windows 10 and
// 11 have Segoe UI and Tahoma; Wine has no Segoe UI, and MS Sans Serif is everywhere a bitmap
// face), else Tahoma.
QString expectedFace(const FaceCase& c) {
    const QString family = QString::fromLatin1(c.family);
    return QFontDatabase::families().contains(family) && QFontDatabase::isSmoothlyScalable(family)
               ? family
               : QStringLiteral("Tahoma");
}

class DesignFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(DesignFace, isDrawnInItselfWhereTheSystemHasItElseInTahoma) {
    EXPECT_EQ(QFontInfo(requested(GetParam(), false)).family(), expectedFace(GetParam()));
    EXPECT_EQ(QFontInfo(requested(GetParam(), true)).family(), expectedFace(GetParam()));
}

#ifdef Q_OS_WIN
// Wine's ntdll has a call of its own that tells its version.
bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#endif

TEST_P(DesignFace, drawsVisiblyBoldWhenAskedTo) {
#ifdef Q_OS_WIN
    const QFontInfo drawn(requested(GetParam(), true));
    if (underWine() && drawn.family() == QLatin1String("Tahoma") && drawn.pixelSize() > 12)
        GTEST_SKIP() << "Wine's Tahoma Bold is bold only in the bitmaps it holds up to 12 pixels, its "
                        "outlines are regular-weight; Windows' own is bold at every size";
#endif
    EXPECT_GT(inkedPixels(requested(GetParam(), true)), inkedPixels(requested(GetParam(), false)) * 5 / 4);
}

INSTANTIATE_TEST_SUITE_P(WindowFaces, DesignFace,
                         ::testing::Values(FaceCase{"Segoe UI", 9, 0}, FaceCase{"Segoe UI", 12, 0},
                                           FaceCase{"Tahoma", 8, 0}, FaceCase{"Tahoma", 9, 0},
                                           FaceCase{"MS Sans Serif", 0, 11}));

} // namespace
