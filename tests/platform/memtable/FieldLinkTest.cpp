/*
 * Tests FieldLink, which ties one named field of a MemTable to a text box. It emits textChanged
 * with the field's text when the table opens or closes, and writeText stores typed text into the
 * table. The spies record every emitted text, so the tests check both what is shown and that the
 * box being typed into is not sent its own text back.
 */
#include "LoginTable.h"

#include "memtable/FieldLink.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace wc::mem {
namespace {

using test::loginTable;
using test::loginTableWithRow;

// Collects the first argument of each recorded textChanged emission, in order.
QStringList shownTexts(const QSignalSpy& spy) {
    QStringList texts;
    for (const QList<QVariant>& args : spy)
        texts.append(args.at(0).toString());
    return texts;
}

TEST(FieldLink, showsTheFirstRowWhenTheTableOpensAndEmptyWhenItCloses) {
    auto table = loginTable();
    FieldLink company(*table, QStringLiteral("company"));
    FieldLink username(*table, QStringLiteral("username"));
    QSignalSpy companySpy(&company, &FieldLink::textChanged);
    QSignalSpy usernameSpy(&username, &FieldLink::textChanged);

    table->open();
    // Loading closes the table, then opens it on the file's first row: company "a", no username.
    table->loadFromFile(test::dataPath(QStringLiteral("login_two_rows.json")));
    table->close();
    // Each link emits four times: for the open, for the close and the reopen done by the load, and
    // for the final close. Only the reopen shows a row.
    EXPECT_EQ(shownTexts(companySpy), (QStringList{"", "", "a", ""}));
    EXPECT_EQ(shownTexts(usernameSpy), (QStringList{"", "", "", ""})) << "a null value shows as empty";
}

TEST(FieldLink, typingIntoAnEmptyTableStartsItsRow) {
    auto table = loginTable();
    table->open();
    FieldLink company(*table, QStringLiteral("company"));
    QSignalSpy spy(&company, &FieldLink::textChanged);

    EXPECT_TRUE(company.writeText(QStringLiteral("A")));
    EXPECT_TRUE(company.writeText(QStringLiteral("Al")));
    // writeText emits no textChanged for its own change, even when that change creates the row.
    EXPECT_EQ(spy.count(), 0) << "the box that is typed into is never reset";
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->storedValue(0, 0), QStringLiteral("Al"));
    EXPECT_EQ(table->storedValue(0, 1), std::nullopt);
}

TEST(FieldLink, typingIntoATableWithARowEditsThatRow) {
    auto table = loginTableWithRow(QStringLiteral("Alfa"), QStringLiteral("ion"));
    FieldLink username(*table, QStringLiteral("username"));
    EXPECT_EQ(username.text(), QStringLiteral("ion"));
    EXPECT_TRUE(username.writeText(QString()));
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->storedValue(0, 1), QString()) << "a cleared box stores an empty text, not a null";
    EXPECT_EQ(table->storedValue(0, 0), QStringLiteral("Alfa"));
}

// On a closed table the write is refused, and textChanged carries the field's current text, here
// empty, so the box drops what was typed.
TEST(FieldLink, refusesTypingIntoAClosedTableAndRestoresTheBox) {
    auto table = loginTable();
    FieldLink company(*table, QStringLiteral("company"));
    QSignalSpy spy(&company, &FieldLink::textChanged);
    EXPECT_FALSE(company.writeText(QStringLiteral("A")));
    EXPECT_EQ(shownTexts(spy), QStringList{""});
    EXPECT_FALSE(table->isOpen());
}

TEST(FieldLink, keepsTheFullTypedTextInTheBoxWhileTheFieldIsCut) {
    auto table = loginTable();
    table->open();
    FieldLink company(*table, QStringLiteral("company"));
    QSignalSpy spy(&company, &FieldLink::textChanged);
    EXPECT_TRUE(company.writeText(QString(250, QLatin1Char('x'))));
    EXPECT_EQ(spy.count(), 0);
    // text() reports the stored value, cut to the field size of 200, while no signal pushes the
    // cut value back into the box.
    EXPECT_EQ(company.text().size(), 200);
}

} // namespace
} // namespace wc::mem
