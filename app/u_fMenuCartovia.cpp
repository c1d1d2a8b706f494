#include "app/u_fMenuCartovia.h"

#include "context/u_dmCon.h"
#include "import/u_fCartoviaImportCmdC.h"
#include "login/u_frmLogin.h"
#include "ui/Application.h"
#include "ui/ButtonFace.h"

wc::TfMenuCartovia* fMenuCartovia = nullptr;

namespace wc {

namespace {

// The form's caption has the place of the build's version.
void showVersion(QLabel* label) {
    label->setText(label->text().arg(QStringLiteral(WC_VERSION)));
    label->adjustSize();
}

int widestWord(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' ')))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

} // namespace

TfMenuCartovia::TfMenuCartovia(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    ui::paintButtonFace(*this);
    showVersion(Label1);
    showVersion(Label2);
    LabelUser->adjustSize(); // fits its text in whichever face stands in for the design's

    connect(ButtonLogin, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { ButtonLoginClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });

    FormCreate();
    layoutPanels();
}

void TfMenuCartovia::FormCreate() {
    PanelMenu->setVisible(false);
}

void TfMenuCartovia::ButtonLoginClick() {
    if (frmLogin->exec() != QDialog::Accepted)
        return;
    PanelLogin->setVisible(false);
    PanelMenu->setVisible(true);
    layoutPanels();
    LabelDataBase->setText(dmCon->glDataBase);
    // Wraps at blanks to 81 pixels; a single longer word widens it.
    LabelDataBase->setFixedWidth(std::max(81, widestWord(LabelDataBase->fontMetrics(), dmCon->glDataBase)));
    LabelDataBase->adjustSize();
    LabelUser->setText(QStringLiteral("User ") + dmCon->glUser);
    LabelUser->adjustSize();
}

void TfMenuCartovia::Button1Click() {
    fCartoviaImportCmdC->show();
    fCartoviaImportCmdC->raise();
    fCartoviaImportCmdC->activateWindow();
}

void TfMenuCartovia::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void TfMenuCartovia::layoutPanels() {
    // The panels span the window's width, the login panel at its design height.
    PanelLogin->resize(width(), PanelLogin->height());
    const int menuTop = PanelLogin->isHidden() ? 0 : PanelLogin->height();
    PanelMenu->setGeometry(0, menuTop, width(), height() - menuTop);
    // The rule keeps its right end at the panel's right edge.
    Shape1->resize(PanelMenu->width() - Shape1->x(), Shape1->height());
}

} // namespace wc
