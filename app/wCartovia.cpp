#include "app/wCartovia.h"

#include "app/ProgramIcon.h"
#include "app/u_fMenuCartovia.h"
#include "context/u_dmCon.h"
#include "core/Idle.h"
#include "import/u_fCartoviaImportCmdC.h"
#include "login/u_frmLogin.h"
#include "shop/u_fProc_Cartovia.h"
#include "ui/Application.h"
#include "ui/Desktop.h"
#include "ui/StartShow.h"

#include <QApplication>
#include <QDir>

namespace wc::app {

void createApplicationObjects() {
    fMenuCartovia = new TfMenuCartovia();
    // The other windows are owned by the main window: no taskbar entry of their own, in
    // front of it and minimised with it.
    frmLogin = new TfrmLogin(fMenuCartovia);
    dmCon = new TdmCon();
    fProc_Cartovia = new TfProc_Cartovia(fMenuCartovia);
    fCartoviaImportCmdC = new TfCartoviaImportCmdC(fMenuCartovia);
    frmLogin->bindToDataModule(*dmCon);
    fProc_Cartovia->bindToDataModule(*dmCon);
    fCartoviaImportCmdC->bindToDataModule(*dmCon);
    fCartoviaImportCmdC->bindToShopClient(*fProc_Cartovia);
}

void destroyApplicationObjects() {
    delete fMenuCartovia; // and the windows it owns
    delete dmCon;
    fMenuCartovia = nullptr;
    frmLogin = nullptr;
    fProc_Cartovia = nullptr;
    fCartoviaImportCmdC = nullptr;
    dmCon = nullptr;
}

void setProgramIdentity(QApplication& application) {
    application.setWindowIcon(programIcon());
    QApplication::setDesktopFileName(QStringLiteral("org.wcartovia.wcartovia"));
}

int run(QApplication& application) {
    ui::setUpDesktop(application);
    setProgramIdentity(application);
#ifdef Q_OS_WIN
    const QChar separator = QLatin1Char('\\');
#else
    const QChar separator = QLatin1Char('/');
#endif
    ui::setApplicationTitle(
        ui::deriveTitle(QDir::toNativeSeparators(QApplication::applicationFilePath()), separator));
    // While a statement or request waits for its server, the windows repaint, but what the
    // operator does meanwhile starts nothing: clicks and keys, on the running action's button or
    // any other, are dropped when the action ends, not delivered after it. A close request made
    // meanwhile is carried out once the action has ended (after its error box, if any), so
    // closing the main window then ends the program.
    wc::setIdleHook(ui::idleWhileWaiting);

    createApplicationObjects();
    ui::showAsStarted(*fMenuCartovia);
    const int result = application.exec();
    destroyApplicationObjects();
    return result;
}

} // namespace wc::app
