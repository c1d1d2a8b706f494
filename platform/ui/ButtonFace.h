#pragma once

class QWidget;

namespace wc::ui {

// Paints `window` in the button-face colour. The window's own colour is changed, not the role it
// paints with: a role inherited by the children would also decide their text colour (ButtonText
// instead of WindowText) and override the colours set on their labels.
void paintButtonFace(QWidget& window);

} // namespace wc::ui
