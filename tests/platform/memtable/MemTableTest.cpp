/*
 * Tests MemTable, an in-memory table of named text fields with size limits, tracking a current row
 * whose values are optional strings, where nullopt is a null field. The tests cover opening and
 * closing, starting the row with the first value set, refusing changes, which operations emit
 * currentRowChanged, and cutting values to the field size in UTF-16 units.
 */
#include "LoginTable.h"

#include "core/Failure.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace wc::mem {
namespace {

using test::loginTable;
using test::loginTableWithRow;

TEST(MemTable, opensEmptyWithNoCurrentRow) {
    auto table = loginTable();
    EXPECT_FALSE(table->isOpen());
    table->open();
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->currentRow(), -1);
    // With no current row, value() reports null rather than failing.
    EXPECT_EQ(table->value(0), std::nullopt);
}

TEST(MemTable, settingAValueOnAnEmptyTableStartsItsRow) {
    auto table = loginTable();
    table->open();
    table->setValue(0, QStringLiteral("Alfa"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->storedValue(0, 0), QStringLiteral("Alfa"));
    EXPECT_EQ(table->storedValue(0, 1), std::nullopt) << "an untouched field stays null";
}

TEST(MemTable, settingAValueChangesTheOneRow) {
    auto table = loginTableWithRow(QStringLiteral("Alfa"), QStringLiteral("ion"));
    // fieldIndex matches names without regard to case: COMPANY finds company at index 0.
    table->setValue(table->fieldIndex(QStringLiteral("COMPANY")), QStringLiteral("Beta"));
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->storedValue(0, 0), QStringLiteral("Beta"));
    EXPECT_EQ(table->value(1), QStringLiteral("ion"));
}

TEST(MemTable, closeDiscardsRows) {
    auto table = loginTableWithRow(QStringLiteral("Alfa"), QStringLiteral("ion"));
    table->close();
    EXPECT_FALSE(table->isOpen());
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->currentRow(), -1);
    table->open();
    EXPECT_EQ(table->rowCount(), 0);
}

// Both setValue on a closed table and an unknown field name throw Failure; the failed setValue
// adds no row.
TEST(MemTable, refusesChangesToAClosedTableAndUnknownFields) {
    auto closed = loginTable();
    EXPECT_THROW(closed->setValue(0, QStringLiteral("x")), Failure);
    EXPECT_EQ(closed->rowCount(), 0);
    EXPECT_THROW(closed->fieldIndex(QStringLiteral("password")), Failure);
}

// currentRowChanged fires only when the open state actually changes. The second open and the
// second close are silent, and setValue is silent even when it starts the row, hence counts of 1
// and then 2.
TEST(MemTable, signalsOpenAndCloseOnly) {
    auto table = loginTable();
    QSignalSpy rowSpy(table.get(), &MemTable::currentRowChanged);
    table->open();
    table->open();
    EXPECT_EQ(rowSpy.count(), 1) << "opening, even an empty table, refreshes bound boxes";
    table->setValue(1, QStringLiteral("ion"));
    EXPECT_EQ(rowSpy.count(), 1) << "the box typed into shows the value already";
    table->close();
    table->close();
    EXPECT_EQ(rowSpy.count(), 2);
}

struct CutCase {
    const char* name;
    QString typed;
    QString stored;
};

class CutsToFieldSize : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutsToFieldSize, keepsTheFirstCharacters) {
    auto table = loginTable();
    table->open();
    table->setValue(0, GetParam().typed);
    EXPECT_EQ(table->storedValue(0, 0), GetParam().stored);
}

// 199 'a' characters leave exactly one unit below the limit of 200, so the characters that follow
// in each case decide the cut.
const QString k199 = QString(199, QLatin1Char('a'));
const QString kEmoji = QStringLiteral("\U0001F600");

// Lengths count UTF-16 units: 250 copies of U+0219 are cut to 200. In surrogatePairInside, 198
// units plus the pair's 2 reach exactly 200, so the pair stays whole and z is dropped.
INSTANTIATE_TEST_SUITE_P(
    MemTable, CutsToFieldSize,
    ::testing::Values(CutCase{"exactlyTheSize", k199 + QLatin1Char('b'), k199 + QLatin1Char('b')},
                      CutCase{"longerThanTheSize", k199 + QStringLiteral("bcd"), k199 + QLatin1Char('b')},
                      CutCase{"romanianLetters", QString(250, QChar(0x0219)), QString(200, QChar(0x0219))},
                      // A character outside the BMP whose second half would be the 201st unit is
                      // dropped whole rather than stored as a broken half.
                      CutCase{"surrogatePairAcrossTheLimit", k199 + kEmoji, k199},
                      CutCase{"surrogatePairInside",
                              QString(198, QLatin1Char('a')) + kEmoji + QLatin1Char('z'),
                              QString(198, QLatin1Char('a')) + kEmoji}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace wc::mem
