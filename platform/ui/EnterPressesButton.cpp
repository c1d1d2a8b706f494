#include "ui/EnterPressesButton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace wc::ui {

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A held key presses once: a repeated import or sign-in is never what was meant.
    if (!button || !enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        key->isAutoRepeat())
        return false;
    button->click();
    return true;
}

} // namespace wc::ui
