#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdlib>

namespace wc::test {

// The colour a widget's text is drawn in: of the pixels it paints, the one farthest from its
// background (the top-left pixel). Glyph stems cover whole pixels, so that one is the pen's own
// colour, not an antialiased blend.
inline QColor inkOf(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    QColor ink = background;
    int farthest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red()) +
                                 std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            if (distance > farthest) {
                farthest = distance;
                ink = c;
            }
        }
    }
    return ink;
}

} // namespace wc::test
