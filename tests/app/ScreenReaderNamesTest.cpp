/*
 * Checks the names and roles that Qt's accessibility interfaces give the program's login, main and
 * import windows and their parts. The base fixture supplies the application objects and the
 * `errors` list. This fixture adds a roaming folder in a temporary directory. Each test reads
 * names, roles and label relations through `accessible` and compares them with fixed strings. Any
 * failure message collected during a test fails it at teardown.
 */
#include "app/u_fMenuCartovia.h"
#include "grid/RowView.h"
#include "grid/TableView.h"
#include "import/u_fCartoviaImportCmdC.h"
#include "login/u_frmLogin.h"
#include "support/ApplicationObjects.h"
#include "support/RoamingFolder.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The program's windows as a screen reader names them.
class ScreenReaderNames : public wc::test::ApplicationObjectsFixture {
protected:
    // The check runs after the base teardown, so messages raised while the application objects are
    // destroyed also fail the test.
    void TearDown() override {
        ApplicationObjectsFixture::TearDown();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }

    // Declared before `roamingFolder` because members are built in declaration order, and
    // `roamingFolder` is built from this folder's path.
    QTemporaryDir configFolder;
    wc::test::RoamingFolder roamingFolder{configFolder.path()};
};

TEST_F(ScreenReaderNames, loginBoxesAreNamedByTheCaptionsBesideThem) {
    const struct {
        QWidget* box;
        QWidget* caption;
        const char* name;
    } boxes[] = {
        {frmLogin->Edit1, frmLogin->Label1, "Company"},
        {frmLogin->Edit2, frmLogin->Label2, "UserName"},
        {frmLogin->Edit3, frmLogin->Label3, "Password"},
    };
    // Each box must carry its expected name and exactly one Label relation, and that relation must
    // point at the caption widget beside it.
    for (const auto& b : boxes) {
        EXPECT_EQ(accessible(b.box)->text(QAccessible::Name), b.name);
        const auto labels = accessible(b.box)->relations(QAccessible::Label);
        // An assert, so the test stops before `labels[0]` is read when the count differs.
        ASSERT_EQ(labels.size(), 1) << b.name;
        EXPECT_EQ(labels[0].first->object(), b.caption);
    }
}

TEST_F(ScreenReaderNames, mainAndImportWindowsReadAsWindowsByTheirCaptions) {
    const std::pair<QWidget*, const char*> windows[] = {
        {fMenuCartovia, "fMenuCartovia"},
        {fCartoviaImportCmdC, "fCartoviaImportCmdC"},
    };
    for (const auto& [window, caption] : windows) {
        EXPECT_EQ(accessible(window)->role(), QAccessible::Window) << caption;
        EXPECT_EQ(accessible(window)->text(QAccessible::Name), caption);
    }
    // The login form is expected to read as a dialog, not as a window like the two above.
    EXPECT_EQ(accessible(frmLogin)->role(), QAccessible::Dialog);
}

TEST_F(ScreenReaderNames, messageBoxAndOrderGridAreNamed) {
    EXPECT_EQ(accessible(fCartoviaImportCmdC->Memo1)->text(QAccessible::Name), "Mesaje");
    // The grid, its view and the table of its rows all read as what the grid shows.
    const wc::TfCartoviaImportCmdC& window = *fCartoviaImportCmdC;
    // `rows()` is the table of rows inside the view; the class name streamed below tells which of
    // the three parts failed.
    QWidget* const parts[] = {window.cxGrid1, window.cxGrid1DBTableView1, window.cxGrid1DBTableView1->rows()};
    for (QWidget* part : parts)
        EXPECT_EQ(accessible(part)->text(QAccessible::Name), "Comenzi") << part->metaObject()->className();
}

} // namespace
