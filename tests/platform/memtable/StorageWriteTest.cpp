/*
 * Checks the bytes storageBytes writes for a login table. The whole compact layout is compared
 * with data files, covering an untouched table and the save point, which appears only when one was
 * read. For string escaping and per-row values, rowListOf slices out just the row list, so each
 * case states only that part. Strings are written one UTF-16 unit at a time: each surrogate half
 * becomes its own three-byte sequence, and code unit 0 ends the value.
 */
#include "LoginTable.h"

#include <gtest/gtest.h>

namespace wc::mem {
namespace {

using test::dataFile;
using test::loginTable;
using test::loginTableWithRow;

// The text of "RowList", from its "[" to its "]".
QByteArray rowListOf(const QByteArray& bytes) {
    const QByteArray start = R"("RowList":)";
    // The slice starts at the "[" right after "RowList":.
    const qsizetype from = bytes.indexOf(start) + start.size();
    // It ends where the writer's "}],"RelationList"" begins, so the row list keeps its own closing
    // "]".
    const qsizetype to = bytes.indexOf(R"(}],"RelationList")", from);
    return bytes.mid(from, to - from);
}

TEST(StorageWriter, writesTheCompactLayoutByteForByte) {
    const auto table = loginTableWithRow(QStringLiteral("Firma \u015E\"/\\"), QStringLiteral("ion"));
    EXPECT_EQ(table->storageBytes(), dataFile(QStringLiteral("login_one_row.json")));
}

TEST(StorageWriter, writesAnUntouchedTableWithAnEmptyRowList) {
    auto table = loginTable();
    EXPECT_EQ(table->storageBytes(), dataFile(QStringLiteral("login_empty.json"))) << "closed";
    // Opening the table must not change what is written: both states give the empty file.
    table->open();
    EXPECT_EQ(table->storageBytes(), dataFile(QStringLiteral("login_empty.json"))) << "open";
}

TEST(StorageWriter, writesTheSavePointOnlyWhenOneWasRead) {
    auto table = loginTable();
    // The save point 7 comes from the file, and writing puts it back, so the output matches the
    // file byte for byte.
    table->loadFromFile(test::dataPath(QStringLiteral("login_savepoint.json")));
    EXPECT_EQ(table->savePoint(), 7);
    EXPECT_EQ(table->storageBytes(), dataFile(QStringLiteral("login_savepoint.json")));
}

struct EscapeCase {
    const char* name;
    QString text;
    QByteArray written;
};

class WritesStringsUnitByUnit : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(WritesStringsUnitByUnit, asTheStorageFormatEncodesThem) {
    const QByteArray rowList = rowListOf(loginTableWithRow(GetParam().text, std::nullopt)->storageBytes());
    // Each case's row holds the text as company and no username, so the row list is this prefix,
    // then the written string, then "}}]", which chopped(3) removes.
    const QByteArray before = R"([{"RowID":0,"Original":{"company":)";
    ASSERT_TRUE(rowList.startsWith(before) && rowList.endsWith("}}]")) << rowList.toStdString();
    EXPECT_EQ(rowList.sliced(before.size()).chopped(3), GetParam().written);
}

// Builds a QString from raw UTF-16 units, so cases can hold lone surrogates and code unit 0
// exactly as given.
QString units(std::initializer_list<char16_t> codeUnits) {
    QString text;
    for (const char16_t unit : codeUnits)
        text.append(QChar(unit));
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    StorageWriter, WritesStringsUnitByUnit,
    ::testing::Values(EscapeCase{"empty", QString(), R"("")"},
                      EscapeCase{"plainAscii", QStringLiteral("ion 42~"), R"("ion 42~")"},
                      EscapeCase{"delIsWrittenAsItIs", units({0x7F}), QByteArray("\"\x7F\"")},
                      EscapeCase{"shortEscapes", units({8, 9, 10, 12, 13}), R"("\b\t\n\f\r")"},
                      EscapeCase{"otherControlCodesInUppercaseHex", units({1, 7, 11, 14, 0x1A, 0x1F}),
                                 R"("\u0001\u0007\u000B\u000E\u001A\u001F")"},
                      EscapeCase{"quoteBackslashSlash", QStringLiteral("a\"b\\c/d"), R"("a\"b\\c\/d")"},
                      EscapeCase{"codeUnitZeroEndsTheString", units({'a', 'b', 0, 'c', 'd'}), R"("ab")"},
                      EscapeCase{"codeUnitZeroFirst", units({0, 'x'}), R"("")"},
                      EscapeCase{"twoByteRange", units({0x80, 0x0219, 0x07FF}),
                                 "\"\xC2\x80\xC8\x99\xDF\xBF\""},
                      EscapeCase{"threeByteRange", units({0x0800, 0x20AC, 0xFFFF}),
                                 "\"\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF\""},
                      EscapeCase{"surrogateHalvesEachAsThreeBytes", QStringLiteral("\U0001F600"),
                                 "\"\xED\xA0\xBD\xED\xB8\x80\""},
                      EscapeCase{"loneSurrogate", units({0xDC00}), "\"\xED\xB0\x80\""}),
    [](const auto& info) { return info.param.name; });

struct RowCase {
    const char* name;
    Value company;
    Value username;
    QByteArray rowList;
};

class WritesRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(WritesRows, withTheirStoredValues) {
    const auto table = loginTableWithRow(GetParam().company, GetParam().username);
    EXPECT_EQ(rowListOf(table->storageBytes()), GetParam().rowList);
}

// A null value leaves its member out of "Original", while an empty text is written as "". RowID
// starts at 0.
INSTANTIATE_TEST_SUITE_P(
    StorageWriter, WritesRows,
    ::testing::Values(
        RowCase{"companyOnly", QStringLiteral("Alfa"), std::nullopt,
                R"([{"RowID":0,"Original":{"company":"Alfa"}}])"},
        RowCase{"usernameOnly", std::nullopt, QStringLiteral("ion"),
                R"([{"RowID":0,"Original":{"username":"ion"}}])"},
        RowCase{"bothNull", std::nullopt, std::nullopt, R"([{"RowID":0,"Original":{}}])"},
        RowCase{"emptyTextIsNotNull", QString(""), QString(""),
                R"([{"RowID":0,"Original":{"company":"","username":""}}])"},
        RowCase{"romanianLettersInTwoBytes", QStringLiteral("\u015F\u0163\u0103 \u0218\u021A"),
                QStringLiteral("ion"),
                "[{\"RowID\":0,\"Original\":{\"company\":\"\xC5\x9F\xC5\xA3\xC4\x83 \xC8\x98\xC8\x9A\","
                "\"username\":\"ion\"}}]"},
        RowCase{
            "characterOutsideTheBmpInSixBytes", QStringLiteral("a\U0001F642"), QStringLiteral("ion"),
            "[{\"RowID\":0,\"Original\":{\"company\":\"a\xED\xA0\xBD\xED\xB9\x82\",\"username\":\"ion\"}}]"},
        RowCase{"codeUnitZeroCutsTheValue", QString::fromUtf16(u"ab\0cd", 5), QStringLiteral("ion"),
                R"([{"RowID":0,"Original":{"company":"ab","username":"ion"}}])"}),
    [](const auto& info) { return info.param.name; });

TEST(StorageWriter, numbersRowsFromZero) {
    auto table = loginTable();
    // Rows read from the file are numbered 0 and 1 on writing, and rewriting them gives the file
    // again.
    table->loadFromFile(test::dataPath(QStringLiteral("login_two_rows.json")));
    EXPECT_EQ(
        rowListOf(table->storageBytes()),
        QByteArray(R"([{"RowID":0,"Original":{"company":"a"}},{"RowID":1,"Original":{"username":"b"}}])"));
    EXPECT_EQ(table->storageBytes(), dataFile(QStringLiteral("login_two_rows.json")));
}

} // namespace
} // namespace wc::mem
