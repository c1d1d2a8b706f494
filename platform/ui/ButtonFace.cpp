#include "ui/ButtonFace.h"

#include <QPalette>
#include <QWidget>

namespace wc::ui {

void paintButtonFace(QWidget& window) {
    QPalette palette = window.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, palette.color(group, QPalette::Button));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

} // namespace wc::ui
