/*
 * Tests for the login dialog: its design layout, fonts, tab order, focus and key handling, and the
 * JSON file in which it remembers the last company and operator. The LoginDialog fixture reads
 * that file back from the fixture's config folder, checks its UTF-8 byte order mark and pulls out
 * the rows of its single table. Each test shows the dialog, types or presses, and then checks the
 * boxes, the shown errors or the file's bytes. A hide and show of the dialog stands for the next
 * showing, which reloads the file and puts the focus back in the password box. On Windows,
 * KeptFile lets one test write to the user's real roaming folder and then put the earlier file
 * back.
 */
#include "LoginFixture.h"
#include "support/HeldFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <optional>

namespace wc::test {
namespace {

#ifdef Q_OS_WIN
// Sets aside what a file of the user's own held before the test and puts it back after.
class KeptFile {
public:
    // Reads the earlier contents only if the file opens, so bytes_ stays empty when there was no
    // file. The file is then removed, so the test always starts as on a first run.
    explicit KeptFile(const QString& path) : path_(path) {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly))
            bytes_ = file.readAll();
        file.close();
        QFile::remove(path_);
    }
    // Always removes what the test wrote. The earlier bytes are written back only when there were
    // some, so a file that did not exist before the test does not exist after it.
    ~KeptFile() {
        QFile::remove(path_);
        QFile file(path_);
        if (bytes_ && file.open(QIODevice::WriteOnly))
            file.write(*bytes_);
    }
    // Copying is deleted so that only one object restores the file; a copy would write the earlier
    // bytes back a second time.
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

private:
    QString path_;
    // Empty when the file was missing or could not be read. This is different from a file that
    // held zero bytes, which is still restored.
    std::optional<QByteArray> bytes_;
};
#endif

class LoginDialog : public LoginFixture {
protected:
    // The fixture's RoamingFolder points at configHome, so the dialog's file is expected here
    // unless a test points it somewhere else.
    QString rememberedFile() const { return configHome.filePath("ZelPelti.json"); }

    // Gives an empty array when the file cannot be opened, so checks on a missing file fail on
    // content rather than crashing.
    QByteArray rememberedBytes() const {
        QFile file(rememberedFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeRemembered(const QByteArray& bytes) const {
        QFile file(rememberedFile());
        // A failed ASSERT here only returns from this helper. The failure is still recorded, so
        // the test is marked failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The rows of the remembered login table as the file holds them.
    QJsonArray rememberedRows() const {
        // The file must begin with the three bytes of the UTF-8 byte order mark; mid(3) strips
        // them before parsing. If a key along the path is missing, the chain yields an undefined
        // value, and toArray turns that into an empty array.
        const QByteArray bytes = rememberedBytes();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with its byte order mark";
        const QJsonDocument document = QJsonDocument::fromJson(bytes.mid(3));
        return document["FDBS"]["Manager"]["TableList"][0]["RowList"].toArray();
    }
    // The first row's Original object. An untyped field is absent from it, not stored as an empty
    // string.
    static QJsonObject original(const QJsonArray& rows) { return rows.at(0)["Original"].toObject(); }

    // Hiding first makes show() run the dialog's showing steps again; calling show() on a visible
    // dialog would not.
    void reshow() {
        dialog().hide();
        dialog().show();
    }
};

TEST_F(LoginDialog, hasItsDesignLayoutTextsAndFonts) {
    dialog().show();
    EXPECT_EQ(dialog().windowTitle(), "frmLogin");
    EXPECT_EQ(dialog().size(), QSize(362, 158));
    EXPECT_EQ(dialog().font().family(), "Tahoma");
    EXPECT_EQ(dialog().font().pointSize(), 8);
    const struct {
        QWidget* control;
        QRect geometry;
        QString text;
    } controls[] = {
        {dialog().Label1, {16, 24, 50, 14}, "Company"},  {dialog().Label2, {16, 56, 55, 14}, "UserName"},
        {dialog().Label3, {16, 88, 51, 14}, "Password"}, {dialog().Edit1, {77, 22, 268, 21}, ""},
        {dialog().Edit2, {77, 54, 268, 21}, ""},         {dialog().Edit3, {77, 86, 268, 21}, ""},
        {dialog().Button1, {77, 120, 75, 30}, "Login"},
    };
    // Every control must keep its designed top-left corner. Only labels may grow to their size
    // hint: a label designed 50 wide whose text needs 58 pixels is expected at 58 wide. Edits and
    // the button must match their design size exactly.
    for (const auto& c : controls) {
        // Captions keep their place and grow to their text when the font is wider.
        const QSize size = qobject_cast<QLabel*>(c.control)
                               ? c.geometry.size().expandedTo(c.control->sizeHint())
                               : c.geometry.size();
        EXPECT_EQ(c.control->geometry(), QRect(c.geometry.topLeft(), size)) << c.text.toStdString();
        if (auto* label = qobject_cast<QLabel*>(c.control)) {
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->font().family(), "Tahoma");
            // Captions are expected at 9 points, while the dialog's own font is 8.
            EXPECT_EQ(label->font().pointSize(), 9);
        }
    }
    EXPECT_EQ(dialog().Button1->text(), "Login");
    EXPECT_TRUE(dialog().Button1->isDefault());
    EXPECT_TRUE(dialog().windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST_F(LoginDialog, captionsStayClearOfTheirBoxes) {
    dialog().show();
    for (const auto& [caption, box] :
         {std::pair{dialog().Label1, dialog().Edit1}, std::pair{dialog().Label2, dialog().Edit2},
          std::pair{dialog().Label3, dialog().Edit3}}) {
        // The pixel where the caption's drawn text ends. Both this and the label's right edge (x +
        // width - 1) must lie left of the box, so neither the text nor the widget overlaps it.
        const int textRight = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        EXPECT_LT(textRight, box->x()) << caption->text().toStdString();
        EXPECT_LT(caption->geometry().right(), box->x()) << caption->text().toStdString();
    }
}

TEST_F(LoginDialog, showsEveryPasswordCharacterAsAStar) {
    dialog().show();
    dialog().Edit3->setText("parolă");
    // The text has six characters, including one letter outside ASCII, so six stars shows that
    // each character is masked once.
    EXPECT_EQ(dialog().Edit3->displayText(), "******");
}

TEST_F(LoginDialog, tabGoesFromThePasswordToLoginThenCompanyThenOperator) {
    dialog().show();
    QStringList order;
    // Records the focused control, then presses Tab on it, four times. Showing the dialog puts the
    // focus in Edit3, so the fifth focus is checked after the loop.
    for (int i = 0; i < 4; ++i) {
        QWidget* focused = dialog().focusWidget();
        order << (focused == dialog().Edit3     ? "Edit3"
                  : focused == dialog().Button1 ? "Button1"
                  : focused == dialog().Edit1   ? "Edit1"
                  : focused == dialog().Edit2   ? "Edit2"
                                                : "other");
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"Edit3", "Button1", "Edit1", "Edit2"}));
    EXPECT_EQ(dialog().focusWidget(), dialog().Edit3) << "Tab wraps round to the password box";
}

TEST_F(LoginDialog, focusIsInThePasswordBoxAtEveryShowing) {
    dialog().show();
    // Moving the focus away before reshowing proves the showing itself puts it back in the
    // password box.
    dialog().Edit1->setFocus();
    reshow();
    EXPECT_EQ(dialog().focusWidget(), dialog().Edit3);
}

// The parameter indexes the three boxes: company, operator and password.
class EnterInBox : public LoginDialog, public ::testing::WithParamInterface<int> {};

TEST_P(EnterInBox, pressesLogin) {
    dialog().show();
    QLineEdit* boxes[] = {dialog().Edit1, dialog().Edit2, dialog().Edit3};
    enter("Firma Necunoscuta", "ana", "x");
    QTest::keyClick(boxes[GetParam()], Qt::Key_Return);
    // An unknown company shows its refusal and copies the typed company into glNumeFirma, which
    // proves that Return ran the whole press.
    EXPECT_EQ(takeError(), "Companie inexistenta.");
    EXPECT_EQ(dmCon->glNumeFirma, "Firma Necunoscuta");
}

INSTANTIATE_TEST_SUITE_P(EachBox, EnterInBox, ::testing::Values(0, 1, 2));

TEST_F(LoginDialog, enterOnTheFocusedLoginButtonPressesItOnce) {
    dialog().show();
    enter("Firma Necunoscuta", "ana", "x");
    dialog().Button1->setFocus();
    QTest::keyClick(dialog().Button1, Qt::Key_Return);
    // The whole list must hold exactly one message. Return on the focused default button must
    // press it once, not once as the button and again as the dialog's default.
    EXPECT_EQ(errors, QStringList{"Companie inexistenta."});
}

TEST_F(LoginDialog, closingByTheTitleBarEndsWithAResultOtherThanOk) {
    // A zero-delay timer fires only once exec() has started its modal loop. close() takes the same
    // path as the title bar's close button.
    QTimer::singleShot(0, [] { frmLogin->close(); });
    EXPECT_EQ(dialog().exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(LoginDialog, escapeInAnyControlLeavesTheDialogOpen) {
    QStringList closedBy;
    QTimer::singleShot(0, [&] {
        for (QWidget* control :
             {static_cast<QWidget*>(dialog().Edit3), static_cast<QWidget*>(dialog().Button1),
              static_cast<QWidget*>(dialog().Edit1), static_cast<QWidget*>(dialog().Edit2)}) {
            // Each control in turn gets the focus and an Escape key. Any control after which the
            // dialog is hidden is recorded by its object name.
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
            if (!dialog().isVisible())
                closedBy << control->objectName();
        }
        // Closes the dialog so exec() returns; without this the modal loop would never end.
        dialog().close();
    });
    EXPECT_EQ(dialog().exec(), QDialog::Rejected);
    EXPECT_TRUE(closedBy.isEmpty()) << closedBy.join(", ").toStdString();
}

TEST_F(LoginDialog, firstRunStartsEmptyAndRemembersTheTypedNamesEvenWhenRefused) {
    dialog().show();
    EXPECT_EQ(dialog().Edit1->text(), "");
    EXPECT_EQ(dialog().Edit2->text(), "");
    EXPECT_EQ(dialog().focusWidget(), dialog().Edit3);
    EXPECT_EQ(takeError(), "<none>");

    // Typing goes key by key through the fixture's type(), so the dialog's edit handling sees each
    // character.
    type(dialog().Edit1, "Firma Necunoscuta");
    type(dialog().Edit2, "ion");
    type(dialog().Edit3, "secret");
    press();

    EXPECT_EQ(takeError(), "Companie inexistenta.");
    const QJsonArray rows = rememberedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(original(rows), (QJsonObject{{"company", "Firma Necunoscuta"}, {"username", "ion"}}));
    // The typed password must not appear anywhere in the file's bytes.
    EXPECT_FALSE(rememberedBytes().contains("secret")) << "the password is never remembered";
}

TEST_F(LoginDialog, companyOnlyIsRememberedWithoutAnOperator) {
    dialog().show();
    type(dialog().Edit1, "Firma Test");
    press();
    // The operator box was left empty, so the row holds only the company key.
    EXPECT_EQ(original(rememberedRows()), (QJsonObject{{"company", "Firma Test"}}));
}

TEST_F(LoginDialog, untouchedFirstRunRemembersNoRow) {
    dialog().show();
    press();
    EXPECT_EQ(takeError(), "Companie inexistenta.");
    // The press still creates the file, but with an empty row list.
    EXPECT_TRUE(QFile::exists(rememberedFile()));
    EXPECT_EQ(rememberedRows(), QJsonArray());
}

TEST_F(LoginDialog, showsRomanianLettersUnchangedAtTheNextShowing) {
    const QString name = QStringLiteral("Ţesătoria Ştefăneşti SRL");
    dialog().show();
    type(dialog().Edit1, name);
    type(dialog().Edit2, "Ionuţ");
    press();
    // Letters outside ASCII are stored as their UTF-8 bytes.
    EXPECT_TRUE(rememberedBytes().contains(name.toUtf8()));

    dialog().Edit1->clear();
    dialog().Edit2->clear();
    reshow();
    EXPECT_EQ(dialog().Edit1->text(), name);
    EXPECT_EQ(dialog().Edit2->text(), "Ionuţ");
}

// The same bytes on every system: those the file layer's own tests hold as the reference.
TEST_F(LoginDialog, remembersInTheUsersRoamingFolderWithTheSameBytesOnEverySystem) {
#ifdef Q_OS_WIN
    // Not redirected: the folder Windows gives the user, C:\users\<name>\AppData\Roaming, that
    // every process also finds in APPDATA.
    roamingFolder.reset();
    // The real roaming file, found the same way any other process finds it.
    const QString file = QDir(qEnvironmentVariable("APPDATA")).filePath("ZelPelti.json");
    // Saves the user's own file and removes it for the test; the destructor restores it when the
    // test ends.
    const KeptFile kept(file);
#else
    const QString file = rememberedFile();
#endif
    dialog().show();
    EXPECT_EQ(dialog().Edit1->text(), "");
    // A letter outside ASCII, a quote, a slash and a backslash, which JSON may escape. Comparing
    // the file byte for byte against the reference file fixes which form is written.
    type(dialog().Edit1, QStringLiteral("Firma Ş\"/\\"));
    type(dialog().Edit2, "ion");
    press();
    EXPECT_EQ(takeError(), "Companie inexistenta.");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    QFile reference(sourcePath("tests/platform/memtable/data/login_one_row.json"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), reference.readAll());

    dialog().Edit1->clear();
    dialog().Edit2->clear();
    reshow();
    EXPECT_EQ(dialog().Edit1->text(), QStringLiteral("Firma Ş\"/\\"));
    EXPECT_EQ(dialog().Edit2->text(), "ion");
}

TEST_F(LoginDialog, reloadsTheFileAtEveryShowingDroppingWhatWasNotSaved) {
    dialog().show();
    type(dialog().Edit1, "Firma Test");
    press();
    type(dialog().Edit1, " nesalvata");
    // Typing reaches the dialog's data set at once, but the file is only written by a press.
    EXPECT_EQ(dialog().dsLogin.value(dialog().dsLogincompany), "Firma Test nesalvata");
    // The showing reloads the file, so the unsaved suffix is dropped.
    reshow();
    EXPECT_EQ(dialog().Edit1->text(), "Firma Test");
}

TEST_F(LoginDialog, typingChangesTheOneRememberedRow) {
    dialog().show();
    type(dialog().Edit2, "ana");
    press();
    // Ctrl+A selects the whole text, so the next typing replaces it rather than appending to it.
    QTest::keyClick(dialog().Edit2, Qt::Key_A, Qt::ControlModifier);
    type(dialog().Edit2, "ion");
    press();
    const QJsonArray rows = rememberedRows();
    ASSERT_EQ(rows.size(), 1);
    // Still one row, now holding the new operator, not a second row.
    EXPECT_EQ(original(rows), (QJsonObject{{"username", "ion"}}));
}

TEST_F(LoginDialog, malformedFileIsReportedAndTheDialogOpensEmptyAndWritesAtTheNextPress) {
    // A file cut off in the middle of its JSON.
    writeRemembered("\xEF\xBB\xBF{\"FDBS\":{\"Version\":16,\"Manager\":{\"TableList\":[{");
    dialog().show();

    // The error comes from the showing itself, before any press.
    const QString shown = takeError();
    EXPECT_TRUE(shown.contains("Invalid JSON storage format")) << shown.toStdString();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().focusWidget(), dialog().Edit3);
    EXPECT_EQ(dialog().Edit1->text(), "");

    type(dialog().Edit1, "Firma Noua");
    EXPECT_EQ(dialog().Edit1->text(), "Firma Noua") << "typing is accepted";
    press();
    EXPECT_EQ(takeError(), "Companie inexistenta.");
    // The press writes a well-formed file with one row, replacing the bad one.
    EXPECT_EQ(original(rememberedRows()), (QJsonObject{{"company", "Firma Noua"}}));
}

#ifdef Q_OS_WIN
// Windows reports no roaming folder that does not exist (a profile whose folder went missing):
// the file is then the one of that name in the current folder, and no folder is made.
TEST_F(LoginDialog, missingRoamingFolderRemembersInTheCurrentFolder) {
    const QString missing = configHome.filePath("missing");
    roamingFolder->pointAt(missing);
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    // The current folder is switched to an empty temporary one, so a file written there can be
    // found.
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    dialog().show();
    signIn(company, "ana", anaPassword);
    // Restored right after the press, so later tests run in the earlier folder whatever the checks
    // below find.
    QDir::setCurrent(previous);

    EXPECT_EQ(takeError(), "<none>");
    EXPECT_TRUE(signedIn());
    EXPECT_TRUE(QFile::exists(current.filePath("ZelPelti.json")));
    // The missing roaming folder must still not exist after the press.
    EXPECT_FALSE(QFileInfo::exists(missing));
}
#else
TEST_F(LoginDialog, firstLoginOfANewAccountCreatesItsSettingsFolder) {
    // Two folder levels that do not exist yet.
    const QString folder = configHome.filePath("new/config");
    roamingFolder->pointAt(folder);
    dialog().show();
    EXPECT_EQ(takeError(), "<none>");
    signIn(company, "ana", anaPassword);

    EXPECT_EQ(takeError(), "<none>");
    EXPECT_TRUE(signedIn());
    EXPECT_TRUE(QFile::exists(folder + "/ZelPelti.json"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Both new levels must give the owner read, write and search rights, and the group and others
    // none.
    for (const QString& created : {configHome.filePath("new"), folder}) {
        const QFile::Permissions permissions = QFileInfo(created).permissions();
        EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            << created.toStdString();
        EXPECT_FALSE(permissions & others) << created.toStdString() << " is the owner's only";
    }
}
#endif

TEST_F(LoginDialog, unwritableFileEndsThePressBeforeAnySignInStep) {
    // A value the press would overwrite if it got as far as the company step.
    dmCon->glNumeFirma = "earlier";
#ifdef Q_OS_WIN
    // Shown before the file is held, so the read at showing succeeds and only the press's write
    // fails.
    dialog().show();
    // Another program holds the file open and shares it with no one.
    const HeldFile held(rememberedFile());
    const QString expected =
        QStringLiteral("Cannot write file \"%1\". ").arg(QDir::toNativeSeparators(rememberedFile()));
#else
    // A folder below a regular file can be neither created nor written, not even by root.
    writeRemembered("{}");
    // The roaming folder now lies below a regular file, so it cannot be created.
    roamingFolder->pointAt(rememberedFile() + "/config");
    dialog().show();
    const QString expected =
        QStringLiteral("Cannot create file \"%1/config/ZelPelti.json\". ").arg(rememberedFile());
#endif
    EXPECT_EQ(takeError(), "<none>");
    signIn(company, "ana", anaPassword);

    const QString shown = takeError();
    // The message must start with the expected text and carry more after it, such as the system's
    // reason.
    EXPECT_TRUE(shown.startsWith(expected) && shown.size() > expected.size()) << shown.toStdString();
    EXPECT_EQ(dmCon->glNumeFirma, "earlier");
    EXPECT_FALSE(dmCon->conZelMob.isConnected()) << "no directory lookup";
    // No session on the directory server, so the press opened no connection.
    EXPECT_EQ(directory.otherSessions(), 0);
    EXPECT_FALSE(signedIn());
}

TEST_F(LoginDialog, keepsARefusedPasswordAcrossShowings) {
    dialog().show();
    signIn(company, "ana", "gresita");
    EXPECT_EQ(takeError(), "User, Password eronate.");
    dialog().close();
    dialog().show();
    // A refused password stays in its box across showings, unlike a successful sign-in, which
    // empties the box.
    EXPECT_EQ(dialog().Edit3->text(), "gresita");
}

TEST_F(LoginDialog, remembersTheFirst200CharactersOfALongerName) {
    // 150 letters a then 100 letters b, 250 characters in all. Only 200 are kept: all 150 a's and
    // the first 50 b's.
    const QString longName = QString(150, QLatin1Char('a')) + QString(100, QLatin1Char('b'));
    dialog().show();
    type(dialog().Edit2, longName);
    EXPECT_EQ(dialog().Edit2->text(), longName) << "the box keeps the whole text";
    press();
    EXPECT_EQ(original(rememberedRows())["username"].toString(), longName.left(200));
    reshow();
    // The box is refilled from the file, so it now holds the shortened 200 characters.
    EXPECT_EQ(dialog().Edit2->text(), longName.left(200));
}

} // namespace
} // namespace wc::test
