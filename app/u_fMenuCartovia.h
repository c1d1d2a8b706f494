#pragma once

#include "ui_u_fMenuCartovia.h"

#include <QWidget>

namespace wc {

// The main window: a Login button until the operator signs in, then a small menu with
// the company's database, the operator and the order import. Its controls are laid out in
// u_fMenuCartovia.ui.
class TfMenuCartovia : public QWidget, public Ui::fMenuCartovia {
    Q_OBJECT
public:
    explicit TfMenuCartovia(QWidget* parent = nullptr);

    void ButtonLoginClick();
    void FormCreate();
    void Button1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();
};

} // namespace wc

extern wc::TfMenuCartovia* fMenuCartovia;
