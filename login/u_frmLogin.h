#pragma once

#include "db/Field.h"
#include "db/Query.h"
#include "memtable/FieldLink.h"
#include "memtable/MemTable.h"
#include "ui_u_frmLogin.h"

#include <QDialog>

namespace wc {

class TdmCon;

// The login dialog: company, operator and password, the last company and operator
// remembered in ZelPelti.json, and the sign-in that fills the login context of dmCon. Its
// controls are laid out in u_frmLogin.ui.
class TfrmLogin : public QDialog, public Ui::frmLogin {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    // Binds the directory query to the data module's directory connection; the sign-in fills
    // this data module's login context.
    void bindToDataModule(TdmCon& dm);

    // No storage-format component: the memory table reads and writes its JSON storage itself.
    mem::MemTable dsLogin{QStringLiteral("dsLogin"),
                          {{QStringLiteral("company"), 200}, {QStringLiteral("username"), 200}}};
    const int dsLogincompany = dsLogin.fieldIndex(QStringLiteral("company"));
    const int dsLoginusername = dsLogin.fieldIndex(QStringLiteral("username"));
    db::Query dsZelMobil{QStringLiteral("dsZelMobil")};
    // The links join each box straight to the table, so there is no separate binding source
    // or bindings list.
    mem::FieldLink LinkControlToField1{dsLogin, QStringLiteral("company")};
    mem::FieldLink LinkControlToField2{dsLogin, QStringLiteral("username")};
    db::Field dsZelMobilnume_firma{dsZelMobil, "nume_firma", db::FieldKind::ShortText, 200};
    db::Field dsZelMobilip{dsZelMobil, "ip", db::FieldKind::LongText};
    db::Field dsZelMobilport{dsZelMobil, "port", db::FieldKind::Integer};
    db::Field dsZelMobildb_name{dsZelMobil, "db_name", db::FieldKind::LongText};
    db::Field dsZelMobilactiv{dsZelMobil, "activ", db::FieldKind::Boolean};
    db::Field dsZelMobilm_site{dsZelMobil, "m_site", db::FieldKind::Boolean};
    db::Field dsZelMobilpw_hash_type{dsZelMobil, "pw_hash_type", db::FieldKind::ShortText, 23};

    // Login: remembers the typed names, then signs in; a refusal is raised as a failure.
    void Button1Click();
    // Each showing: loads the remembered login file if there is one, then opens the table.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    // The dialog has no cancel button: only closing it through its title bar ends it with
    // Cancel, so Esc does nothing here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void saveRememberedLogin();
    // The checks against the company directory and the company's ERP database.
    void signIn(const QString& user, const QString& password);
    void routeErpConnection();
    void closeSignInQueries();

    TdmCon* dm_ = nullptr;
};

} // namespace wc

extern wc::TfrmLogin* frmLogin;
