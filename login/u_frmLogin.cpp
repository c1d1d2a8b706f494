#include "login/u_frmLogin.h"

#include "context/u_dmCon.h"
#include "core/AppDataFolder.h"
#include "core/Failure.h"
#include "login/SignInRules.h"
#include "ui/Application.h"
#include "ui/ButtonFace.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QShowEvent>

wc::TfrmLogin* frmLogin = nullptr;

namespace wc {

namespace {

// The box shows the field; what the operator types goes into the table at once. A key the
// table refuses is undone, because the link tells the box to show the field again.
void bindBox(QLineEdit* box, mem::FieldLink& link) {
    QObject::connect(&link, &mem::FieldLink::textChanged, box, &QLineEdit::setText);
    QObject::connect(box, &QLineEdit::textEdited, &link,
                     [&link](const QString& text) { link.writeText(text); });
}

QString rememberedLoginFile() {
    return wc::rememberedLoginPath(wc::roamingAppDataFolder());
}

// A new account may have no settings folder yet; the first Login makes it.
QString writableRememberedLoginFile() {
    const QString folder = wc::roamingAppDataFolder();
    wc::createSettingsFolder(folder);
    return wc::rememberedLoginPath(folder);
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent, ui::kOwnedWindowFlags) {
    setupUi(this);
    ui::paintButtonFace(*this);
    // Captions grow to their text from their design size, so a wider substitute font does not
    // clip them.
    for (QLabel* caption : {Label1, Label2, Label3})
        caption->resize(caption->sizeHint().expandedTo(caption->size()));

    dsZelMobil.setSql({"select *", "from m_firma", "where nume_firma = :pNumeFirma", ";"});
    bindBox(Edit1, LinkControlToField1);
    bindBox(Edit2, LinkControlToField2);

    connect(Button1, &QPushButton::clicked, this, [this] { ui::guarded([this] { Button1Click(); }); });
}

void TfrmLogin::bindToDataModule(TdmCon& dm) {
    dm_ = &dm;
    dsZelMobil.setConnection(&dm.conZelMob);
}

void TfrmLogin::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored by the window system is not a new showing.
    if (event->spontaneous())
        return;
    ui::guarded([this] { FormShow(); });
    Edit3->setFocus();
}

void TfrmLogin::FormShow() {
    const QString path = rememberedLoginFile();
    if (QFileInfo::exists(path)) {
        try {
            dsLogin.loadFromFile(path);
        } catch (...) {
            // The operator starts from an empty remembered login, which the next Login writes.
            dsLogin.open();
            throw;
        }
    }
    dsLogin.open();
}

// What was typed is already stored in the table: nothing is pending before the save.
void TfrmLogin::saveRememberedLogin() {
    dsLogin.saveToFile(writableRememberedLoginFile());
}

void TfrmLogin::Button1Click() {
    saveRememberedLogin();
    // The boxes' full texts sign in, also beyond what the remembered login keeps.
    const QString company = Edit1->text();
    const QString user = Edit2->text();
    const QString password = Edit3->text();

    dm_->glNumeFirma = company;
    dm_->conZelMob.setSslMode(db::SslMode::Require);
    dsZelMobil.paramByName(QStringLiteral("pNumeFirma")).setAsString(company);
    dsZelMobil.open();
    try {
        signIn(user, password);
    } catch (...) {
        closeSignInQueries();
        throw;
    }
    closeSignInQueries();
}

void TfrmLogin::signIn(const QString& user, const QString& password) {
    if (dsZelMobil.isEmpty())
        throw wc::Failure(QStringLiteral("Companie inexistenta"));
    routeErpConnection();

    TdmCon& dm = *dm_;
    dm.dsEmitent.close();
    dm.dsEmitent.paramByName(QStringLiteral("pEmitent")).setAsString(user);
    dm.dsEmitent.paramByName(QStringLiteral("pP"))
        .setAsString(login::storedPasswordForm(dsZelMobilpw_hash_type.asString(), password));
    dm.dsEmitent.open();
    if (dm.dsEmitent.isEmpty())
        throw wc::Failure(QStringLiteral("User, Password eronate"));

    const QString application = ui::applicationTitle();
    dm.dsAplicatieMob.close();
    dm.dsAplicatieMob.paramByName(QStringLiteral("pAplicatieMob")).setAsString(application);
    dm.dsAplicatieMob.open();
    if (dm.dsAplicatieMob.isEmpty())
        throw wc::Failure(QStringLiteral("Aplicatia ") + application +
                          QStringLiteral(" nu este disponibila"));

    dm.dsAplicatieMobEmitent.close();
    dm.dsAplicatieMobEmitent.paramByName(QStringLiteral("pEmitent")).setAsString(user);
    dm.dsAplicatieMobEmitent.paramByName(QStringLiteral("pAplicatieMob")).setAsString(application);
    dm.dsAplicatieMobEmitent.open();
    if (dm.dsAplicatieMobEmitent.isEmpty())
        throw wc::Failure(QStringLiteral("Aplicatia ") + application +
                          QStringLiteral(" nu este disponibila pentru user-ul ") + user);

    dm.glUser = user;
    dm.glUserPass = password;
    dm.glDataBase = dsZelMobildb_name.asString();
    dm.glUserRol = dm.dsAplicatieMobEmitentrol.asString();
    dm.glEuPL = dm.dsEmitenteu_punct_lucru.asString();
    if (dm.dsEu.isOpen())
        dm.dsEu.refresh();
    else
        dm.dsEu.open();
    dm.glJasIP = dm.dsEujas_ip.asString();
    dm.glJasProtocol = login::jasProtocolFor(dm.glJasIP);

    Edit3->clear();
    accept();
}

// Points the ERP connection at the company's database; only values that differ close it.
void TfrmLogin::routeErpConnection() {
    db::Connection& conZel = dm_->conZel;
    conZel.setServer(dsZelMobilip.asString());
    conZel.setPort(dsZelMobilport.asInteger());
    conZel.setDatabase(dsZelMobildb_name.asString());
    conZel.setSslMode(db::SslMode::Prefer);
}

void TfrmLogin::closeSignInQueries() {
    dm_->dsAplicatieMob.close();
    dm_->dsEmitent.close();
    dsZelMobil.close();
}

} // namespace wc
