#include "ui/Desktop.h"

#include "ui/DesignFonts.h"
#include "ui/EnterPressesButton.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

namespace wc::ui {

namespace {

// A window built on a plain widget reads as a window to a screen reader, as a dialog reads as a
// dialog; Qt gives a plain widget the role of a client area. Only a widget of a class of its own
// is taken: one whose class is QWidget itself may be a window being destroyed.
QAccessibleInterface* windowFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || object->metaObject() == &QWidget::staticMetaObject)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
}

} // namespace

void setUpDesktop(QApplication& application) {
    useDesignFonts();
    application.installEventFilter(new EnterPressesButton(&application));
    QAccessible::installFactory(windowFactory);
}

} // namespace wc::ui
