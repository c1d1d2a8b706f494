// Pictures of the program's real windows on the demo data, for the README and the AppStream data.
// scripts/screenshots.sh runs it on a virtual screen against a demo environment of its own:
//
//   wc_screenshots OUTPUT_DIR DIRECTORY_PORT
//
// It makes the program's objects as the program does, then does what an operator does: signs in
// as the demo's "ana", opens "Import comenzi", fetches the shops' orders, presses "Cauta" and
// imports the first order. Each window is drawn into a PNG at its design size.
#include "app/u_fMenuCartovia.h"
#include "app/wCartovia.h"
#include "context/u_dmCon.h"
#include "core/Idle.h"
#include "import/u_fCartoviaImportCmdC.h"
#include "login/u_frmLogin.h"
#include "ui/Application.h"
#include "ui/Desktop.h"
#include "ui/Waiting.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

const QString kCompany = QStringLiteral("Alfa Demo SRL");
const QString kOperator = QStringLiteral("ana");
const QString kPassword = QStringLiteral("Cafea#2026");

void say(const QString& text) {
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(text));
}

// Lets the windows take their size and paint before they are drawn.
void settle(int ms = 300) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Key by key, as the operator types: the login boxes store what is typed, not what is set.
void type(QWidget* box, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &key);
    }
}

// How far apart two colours look, roughly: green counts most, blue least.
int distance(QRgb a, QRgb b) {
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return 3 * r * r + 4 * g * g + 2 * bl * bl;
}

// The picture with a palette of at most 256 colours: a third of the size. A window's picture holds
// few colours but many blends of them where text is smoothed, so the 256 commonest colours are kept
// exactly (backgrounds, text, lines, selection) and each rarer one, a blend at a glyph's edge, takes
// the nearest of them.
QImage withPalette(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qsizetype> uses;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++uses[line[x]];
    }
    QList<QRgb> palette = uses.keys();
    std::sort(palette.begin(), palette.end(), [&uses](QRgb a, QRgb b) {
        return uses.value(a) != uses.value(b) ? uses.value(a) > uses.value(b) : a < b;
    });
    palette.resize(std::min<qsizetype>(palette.size(), 256));
    QHash<QRgb, int> indexOf;
    for (int i = 0; i < palette.size(); ++i)
        indexOf.insert(palette[i], i);
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (indexOf.contains(it.key()))
            continue;
        const auto nearest = std::min_element(palette.cbegin(), palette.cend(), [&it](QRgb a, QRgb b) {
            return distance(a, it.key()) < distance(b, it.key());
        });
        indexOf.insert(it.key(), int(nearest - palette.cbegin()));
    }

    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = uchar(indexOf.value(line[x]));
    }
    return indexed;
}

bool save(QWidget* window, const QString& folder, const QString& name) {
    settle();
    const QString path = folder + QLatin1Char('/') + name;
    QImageWriter writer(path, "png");
    writer.setQuality(0); // the strongest compression
    if (!writer.write(withPalette(window->grab().toImage()))) {
        say(path + QStringLiteral(": ") + writer.errorString());
        return false;
    }
    say(QStringLiteral("wrote ") + path);
    return true;
}

// In the login dialog's own event loop: types the demo sign-in, draws the dialog, presses Login.
void signInFromDialog(const QString& folder, bool& saved) {
    settle();
    type(frmLogin->Edit1, kCompany);
    type(frmLogin->Edit2, kOperator);
    type(frmLogin->Edit3, kPassword);
    saved = save(frmLogin, folder, QStringLiteral("login.png"));
    frmLogin->Button1->click();
    if (frmLogin->isVisible()) // refused: the failure is reported below
        frmLogin->reject();
}

int drive(const QString& folder) {
    bool loginSaved = false;
    QTimer::singleShot(0, frmLogin, [&] { signInFromDialog(folder, loginSaved); });
    fMenuCartovia->ButtonLogin->click();
    if (!loginSaved || fMenuCartovia->PanelMenu->isHidden()) {
        say(QStringLiteral("the demo sign-in did not reach the menu"));
        return 1;
    }
    if (!save(fMenuCartovia, folder, QStringLiteral("main-menu.png")))
        return 1;

    fMenuCartovia->Button1->click();
    settle();
    wc::TfCartoviaImportCmdC& importWindow = *fCartoviaImportCmdC;
    importWindow.ButtonPreiaCmdSite->click();
    importWindow.ButtonCauta->click();
    importWindow.ButtonImportaComandaCurentaInZel->click();
    if (importWindow.dsLogCartovia.recordCount() == 0) {
        say(QStringLiteral("the order log is empty after the fetch"));
        return 1;
    }
    return save(&importWindow, folder, QStringLiteral("import.png")) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        say(QStringLiteral("usage: wc_screenshots OUTPUT_DIR DIRECTORY_PORT"));
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int directoryPort = QString::fromLocal8Bit(argv[2]).toInt();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen->logicalDotsPerInch() != 96 || screen->devicePixelRatio() != 1) {
        say(QStringLiteral("the screen must be at 96 dpi without scaling (it is at %1 dpi, scaled %2)")
                .arg(screen->logicalDotsPerInch())
                .arg(screen->devicePixelRatio()));
        return 1;
    }

    // As the program starts (wc::app::run), under the program's own name, which the sign-in
    // checks the operator's rights against.
    wc::ui::setUpDesktop(application);
    wc::app::setProgramIdentity(application);
    wc::ui::setApplicationTitle(wc::ui::deriveTitle(QStringLiteral("wCartovia"), QLatin1Char('/')));
    wc::setIdleHook(wc::ui::idleWhileWaiting);
    // The operators' regional format, whatever the machine's: dates as they read them.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    // The demo shop magazin-3 refuses its password on purpose: its error box would wait for a
    // click, so failures are reported here instead.
    wc::ui::setFailureSink([](const QString& text) { say(QStringLiteral("the program reports: ") + text); });
    wc::app::createApplicationObjects();
    dmCon->conZelMob.setServer(QStringLiteral("127.0.0.1"));
    dmCon->conZelMob.setPort(directoryPort);

    fMenuCartovia->show();
    int result = 1;
    QTimer::singleShot(0, &application, [&] {
        result = drive(folder);
        QApplication::quit();
    });
    application.exec();
    wc::app::destroyApplicationObjects();
    return result;
}
