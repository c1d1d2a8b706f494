#include "ui/Desktop.h"

#include "ui/DesignFonts.h"
#include "ui/EnterPressesButton.h"

#include <QApplication>

namespace wc::ui {

void setUpDesktop(QApplication& application) {
    useDesignFonts();
    application.installEventFilter(new EnterPressesButton(&application));
}

} // namespace wc::ui
