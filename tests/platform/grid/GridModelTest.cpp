#include "grid/GridModel.h"
#include "LogModel.h"
#include "core/Utf8Columns.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace wc::grid {
namespace {

using test::makeTextModel;

// Counts what QAbstractItemModelTester reports (it reports through Qt's messages) while alive.
class ModelTesterReports {
public:
    ModelTesterReports() { previous_ = qInstallMessageHandler(&ModelTesterReports::handle); }
    ~ModelTesterReports() { qInstallMessageHandler(previous_); }
    int count() const { return count_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (QByteArrayView(context.category) == "qt.modeltest" && type != QtDebugMsg) {
            ++count_;
            ADD_FAILURE() << message.toStdString();
        }
    }
    static inline int count_ = 0;
    static inline QtMessageHandler previous_ = nullptr;
};

QStringList shownColumn(const GridModel& model, int column) {
    QStringList values;
    for (int p = 0; p < model.shownRowCount(); ++p)
        values << model.indexAtPosition(p, column).data().toString();
    return values;
}

// Where "ab-7" and "AB12" first differ a hyphen stands against a digit, which the systems' collations
// weigh apart: the Unicode collation sorts punctuation before digits, while Windows' word sort
// gives a hyphen less weight than any letter or digit, so that "ab-7" compares as "ab7", after
// "AB12" (as it does in every other program there).
#ifdef Q_OS_WIN
constexpr bool kHyphenAfterDigits = true;
#else
constexpr bool kHyphenAfterDigits = false;
#endif

class GridModelText : public ::testing::Test {
protected:
    void SetUp() override {
        source = makeTextModel({"nume_site", "nr_doc_site", "err_la_import"}, {{"emag", "AB12", "x"},
                                                                               {"shop", "ab-7", ""},
                                                                               {"emag", "ab", "X"},
                                                                               {"Emag", "Ab", "x"},
                                                                               {"shop", "AB", "y"},
                                                                               {"emag", "xab", ""},
                                                                               {"emag", "a.b", "x"},
                                                                               {"shop", "a[b", "x"}});
        model.setSourceModel(source.get());
        model.addColumn({"nume_site", 73, ColumnKind::Text});
        model.addColumn({"nr_doc_site", 82, ColumnKind::MultiLineText});
        model.addColumn({"err_la_import", 142, ColumnKind::MultiLineText});
    }

    std::unique_ptr<QStandardItemModel> source;
    GridModel model;
};

TEST_F(GridModelText, filterRowConditionsKeepTheMatchingRows) {
    struct Case {
        const char* filter;
        QStringList kept;
    };
    const Case cases[] = {
        {"ab%", {"AB12", "ab-7", "ab", "Ab", "AB"}},
        {"ab", {"ab", "Ab", "AB"}},
        {"a_", {"ab", "Ab", "AB"}},
        {"_b%", {"AB12", "ab-7", "ab", "Ab", "AB"}},
        {"a.b", {"a.b"}},
        {"a[b", {"a[b"}},
        {"a_b", {"a.b", "a[b"}},
        {"nothing", {}},
        {"", {"AB12", "ab-7", "ab", "Ab", "AB", "xab", "a.b", "a[b"}},
    };
    for (const Case& c : cases) {
        model.setFilter(1, FilterCondition::fromText(c.filter));
        EXPECT_EQ(shownColumn(model, 1), c.kept) << "filter " << c.filter;
    }
}

TEST_F(GridModelText, conditionsOfAllColumnsHoldTogether) {
    model.setFilter(0, FilterCondition::fromText("EMAG"));
    model.setFilter(2, FilterCondition::fromText("x"));
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"AB12", "ab", "Ab", "a.b"}));
    EXPECT_EQ(model.filterDescription(), "nume_site = 'EMAG' AND err_la_import = 'x'");
    model.clearFilters();
    EXPECT_EQ(model.shownRowCount(), 8);
    EXPECT_FALSE(model.hasFilter());
}

TEST_F(GridModelText, sortsByHeaderAndReturnsToSourceOrder) {
    model.sort(0, Qt::AscendingOrder);
    // Case is ignored and equal values keep the source's order.
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"AB12", "ab", "Ab", "xab", "a.b", "ab-7", "AB", "a[b"}));
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"ab-7", "AB", "a[b", "AB12", "ab", "Ab", "xab", "a.b"}));
    model.sort(-1);
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"AB12", "ab-7", "ab", "Ab", "AB", "xab", "a.b", "a[b"}));
}

// Texts that agree on their first characters and differ later, in case or in length, and
// repeat: the order must be that of the whole case-folded text, ties in the source's order.
struct SortCase {
    const char* name;
    QStringList texts;
    int distinctShown; // distinct texts, case ignored, the empty one left out
};

// Order numbers nearly all distinct, as a column of them is, some repeated in another case.
QStringList orderNumbers() {
    QStringList texts;
    for (int i = 300; i > 0; --i)
        texts << QStringLiteral("Cmd-%1").arg(i * 7919 % 1000);
    texts << "CMD-919"
          << "cmd-838"
          << "Cmd-10a"
          << "cmd-1";
    return texts;
}

// Error texts nearly all distinct, in families that share long beginnings of their own.
QStringList errorTexts() {
    QStringList texts;
    for (int i = 150; i > 0; --i) {
        texts << QStringLiteral("Articol inexistent: SKU-%1").arg(i * 37 % 1000);
        texts << QStringLiteral("Stoc insuficient pentru articolul %1").arg(i * 53 % 1000);
    }
    texts << "Articol inexistent"
          << "articol inexistent: sku-"
          << "Stoc";
    return texts;
}

class GridModelSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(GridModelSort, ordersByTheWholeTextBeyondSharedBeginnings) {
    const QStringList& texts = GetParam().texts;
    QList<QStringList> rows;
    for (const QString& t : texts)
        rows << QStringList{t};
    const auto source = makeTextModel({"zel_partener"}, rows);
    GridModel model;
    model.setSourceModel(source.get());
    model.addColumn({"zel_partener", 167, ColumnKind::Text});

    std::vector<int> expected(texts.size());
    std::iota(expected.begin(), expected.end(), 0);
    const auto folded = [&](int row) { return texts[row].toCaseFolded(); };
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return folded(a) < folded(b); });
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        if (order == Qt::DescendingOrder)
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return folded(a) > folded(b); });
        model.sort(0, order);
        std::vector<int> shown;
        for (int p = 0; p < model.shownRowCount(); ++p)
            shown.push_back(model.sourceRowAt(p));
        EXPECT_EQ(shown, expected) << (order == Qt::AscendingOrder ? "ascending" : "descending");
    }
    EXPECT_EQ(model.distinctValues(0).size(), GetParam().distinctShown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GridModelSort,
    ::testing::Values(
        SortCase{"namesWithEmptyAndDiacritics",
                 {"Ionescu Maria 12", "ionescu maria 2", "Ion", "IONESCU MARIA 12", "", "Ionescu",
                  "ionescu maria 12a", "Ion Popescu", "Ionel", "ion", "Ionescu Maria 1", "Ștefan", "stefan",
                  "ȘTEFAN", "Io"},
                 11},
        SortCase{"allSharingABeginning",
                 {"CMD-10", "cmd-9", "CMD-100", "Cmd-1", "CMD-10", "cmd-10a", "CMD-", "cmd-099999"},
                 7},
        SortCase{
            "tyingOverSeveralStretchesOfFourCharacters",
            {"abcdefgh", "ABCDEFG", "abcdefghi", "abcdEFGH", "abcd", "abcdefgx", "abce", "abc", "abcdefgh"},
            7},
        SortCase{"tyingOverSeveralStretchesOfEightCharacters",
                 {"abcdefghijklmnop", "ABCDEFGHIJKLMNO", "abcdefghijklmnopq", "abcdefghIJKLMNOP", "abcdefgh",
                  "abcdefghijklmnox", "abcdefgi", "abcdefg", "abcdefghijklmnop"},
                 7},
        SortCase{"nearlyAllDistinct", orderNumbers(), 302},
        SortCase{"nearlyAllDistinctInFamilies", errorTexts(), 303}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridModelText, filteringSortingAndGroupingLeaveTheSourceUntouched) {
    const QStringList before = test::snapshot(*source);
    ModelTesterReports reports;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setFilter(1, FilterCondition::fromText("a%"));
    model.sort(1, Qt::DescendingOrder);
    model.setGroupColumns({0, 2});
    model.setGroupColumns({2});
    model.setFilter(1, {});
    model.setGroupColumns({});
    model.sort(-1);
    EXPECT_EQ(test::snapshot(*source), before);
    EXPECT_EQ(source->rowCount(), 8);
}

TEST_F(GridModelText, rebuildsFromTheSourceWhenItChanges) {
    ModelTesterReports reports;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setFilter(1, FilterCondition::fromText("zz%"));
    EXPECT_EQ(model.shownRowCount(), 0);
    source->setData(source->index(5, 1), "ZZ top");
    EXPECT_EQ(shownColumn(model, 1), QStringList{"ZZ top"});
    source->insertRow(0);
    source->setData(source->index(0, 1), "zz0");
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"zz0", "ZZ top"}));
    EXPECT_EQ(model.sourceRowAt(1), 6);
    source->removeRows(0, 3);
    EXPECT_EQ(shownColumn(model, 1), QStringList{"ZZ top"});
}

// Positions and source rows map both ways, and only over the rows shown, whether the rows stand
// in the source's order (nothing held for them) or in one a filter and a sort made.
TEST_F(GridModelText, mapsPositionsAndSourceRowsInEveryOrder) {
    const auto expectMapping = [this](const std::vector<int>& shown) {
        ASSERT_EQ(model.shownRowCount(), int(shown.size()));
        for (int p = 0; p < int(shown.size()); ++p) {
            EXPECT_EQ(model.sourceRowAt(p), shown[size_t(p)]);
            EXPECT_EQ(model.indexAtPosition(p).data(GridModel::SourceRowRole).toInt(), shown[size_t(p)]);
        }
        for (int row = -1; row <= source->rowCount(); ++row) {
            const auto at = std::find(shown.begin(), shown.end(), row);
            EXPECT_EQ(model.positionOfSourceRow(row), at == shown.end() ? -1 : int(at - shown.begin()))
                << "source row " << row;
        }
        EXPECT_THROW(model.sourceRowAt(int(shown.size())), std::out_of_range);
        EXPECT_THROW(model.sourceRowAt(-1), std::out_of_range);
        EXPECT_FALSE(model.indexAtPosition(int(shown.size())).isValid());
    };
    expectMapping({0, 1, 2, 3, 4, 5, 6, 7});
    model.setFilter(0, FilterCondition::fromText("shop"));
    expectMapping({1, 4, 7});
    model.sort(1, Qt::AscendingOrder);
    expectMapping({7, 4, 1});
    model.setFilter(0, {});
    expectMapping(kHyphenAfterDigits ? std::vector<int>{6, 7, 2, 3, 4, 0, 1, 5}
                                     : std::vector<int>{6, 7, 2, 3, 4, 1, 0, 5});
    model.sort(-1);
    expectMapping({0, 1, 2, 3, 4, 5, 6, 7});
    source->removeRows(0, 5);
    expectMapping({0, 1, 2});
}

// After a change of the source, a sort first ranks only the rows the filter shows; a wider
// filter, or the list of values, then has the column ranked whole. Each time the rows come as
// in a grid that never ranked a part.
TEST_F(GridModelText, ranksTheRowsAFilterShowsAndTheRestWhenAsked) {
    GridModel whole;
    whole.setSourceModel(source.get());
    whole.addColumn({"nume_site", 73, ColumnKind::Text});
    whole.addColumn({"nr_doc_site", 82, ColumnKind::MultiLineText});
    whole.sort(1, Qt::DescendingOrder);
    model.setFilter(0, FilterCondition::fromText("shop"));
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"ab-7", "AB", "a[b"}));

    source->setData(source->index(4, 1), "zzz"); // a shop row, in the sorted column
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"zzz", "ab-7", "a[b"}));
    model.setFilter(0, {});
    EXPECT_EQ(shownColumn(model, 1), shownColumn(whole, 1));

    model.setFilter(0, FilterCondition::fromText("emag"));
    source->setData(source->index(0, 1), "AB13");
    EXPECT_EQ(model.distinctValues(1), whole.distinctValues(1));
    model.setFilter(0, {});
    EXPECT_EQ(shownColumn(model, 1), shownColumn(whole, 1));
}

// After a change of the source, the columns read before hold the new values: those a filter
// or a sort still uses, and one used earlier and taken up again.
TEST_F(GridModelText, columnsReadBeforeTakeTheChangedValues) {
    model.setFilter(0, FilterCondition::fromText("shop"));
    model.sort(1);
    model.setFilter(2, FilterCondition::fromText("y"));
    model.setFilter(2, {});
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"a[b", "AB", "ab-7"}));
    source->setData(source->index(4, 1), "zzz");
    source->setData(source->index(0, 0), "SHOP");
    source->setData(source->index(7, 2), "y");
    EXPECT_EQ(shownColumn(model, 1), kHyphenAfterDigits ? (QStringList{"a[b", "AB12", "ab-7", "zzz"})
                                                        : (QStringList{"a[b", "ab-7", "AB12", "zzz"}));
    model.setFilter(2, FilterCondition::fromText("y"));
    EXPECT_EQ(shownColumn(model, 1), (QStringList{"a[b", "zzz"}));
}

TEST_F(GridModelText, groupsRowsUnderExpandableGroupRows) {
    model.sort(1, Qt::AscendingOrder);
    model.setGroupColumns({0});
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex emag = model.index(0, 0);
    const QModelIndex shop = model.index(1, 0);
    EXPECT_TRUE(model.isGroupRow(emag));
    EXPECT_EQ(emag.data().toString(), "nume_site : emag (5)");
    EXPECT_EQ(shop.data().toString(), "nume_site : shop (3)");
    ASSERT_EQ(model.rowCount(emag), 5);
    // Inside a group the sort holds; positions count the data rows from the top.
    QStringList emagRows;
    for (int r = 0; r < 5; ++r)
        emagRows << model.index(r, 1, emag).data().toString();
    EXPECT_EQ(emagRows, (QStringList{"a.b", "ab", "Ab", "AB12", "xab"}));
    const QModelIndex firstShop = model.index(0, 1, shop);
    EXPECT_EQ(firstShop.data(GridModel::PositionRole).toInt(), 5);
    EXPECT_EQ(model.indexAtPosition(5, 1), firstShop);
    EXPECT_EQ(model.positionOf(firstShop), 5);
    EXPECT_EQ(model.positionOfSourceRow(firstShop.data(GridModel::SourceRowRole).toInt()), 5);
}

TEST_F(GridModelText, groupsOnTwoLevels) {
    ModelTesterReports reports;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setGroupColumns({0, 2});
    const QModelIndex emag = model.index(0, 0);
    ASSERT_EQ(model.rowCount(emag), 2); // "" and "x"
    const QModelIndex emagX = model.index(1, 0, emag);
    EXPECT_EQ(emagX.data().toString(), "err_la_import : x (4)");
    EXPECT_EQ(model.rowCount(emagX), 4);
    EXPECT_FALSE(model.isGroupRow(model.index(0, 0, emagX)));
}

// Texts sort and are offered in the operator's language: in Romanian ă, â, î, ș and ț are
// letters of their own after a, i, s and t, not after z; case still makes no difference.
TEST(GridModelCollation, ordersTextsAsTheLocaleCollatesThem) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    const QStringList words{"zebră", "Țară", "tată", "șal",   "Sac",  "îmi",  "inel",
                            "Înger", "ață",  "apă",  "Mâine", "mama", "ZEBRĂ"};
    QList<QStringList> rows;
    for (const QString& word : words)
        rows << QStringList{word};
    const auto source = makeTextModel({"zel_partener"}, rows);
    GridModel model;
    model.setSourceModel(source.get());
    model.addColumn({"zel_partener", 167, ColumnKind::Text});
    model.sort(0);
    const QStringList collated{"apă", "ață", "inel", "îmi",  "Înger", "mama", "Mâine",
                               "Sac", "șal", "tată", "Țară", "zebră", "ZEBRĂ"};
    EXPECT_EQ(shownColumn(model, 0), collated);
    QStringList distinct = collated;
    distinct.removeLast();
    EXPECT_EQ(model.distinctValues(0), distinct);
}

// Texts that differ first in a digit are ordered without collating them; every other pair is
// collated. Both must agree with the language's collation, also where it joins letters into one
// (Czech "ch" after "h", Danish "aa" after "z") next to the digits.
class GridModelDigits : public ::testing::TestWithParam<QLocale::Language> {};

TEST_P(GridModelDigits, orderTextsAsTheCollationDoes) {
    const QLocale previous;
    QLocale::setDefault(QLocale(GetParam()));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
    QStringList texts;
    for (const char* head : {"", "a", "aa", "c", "ch", "h", "z", "R-", "r ", "ă"})
        for (const char* tail : {"", "1", "2", "9", "10", "09", "1a", "1-", "1ch", "1h", "2aa", "20", "2z"})
            texts << QString::fromUtf8(head) + QString::fromUtf8(tail);
    texts.removeDuplicates();
    std::reverse(texts.begin(), texts.end());
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList expected = texts;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    for (const bool repeated : {false, true}) { // nearly all distinct, and each text twice
        QList<QStringList> rows;
        for (const QString& text : texts)
            for (int copy = 0; copy <= int(repeated); ++copy)
                rows << QStringList{text};
        const auto source = makeTextModel({"nr_doc_site"}, rows);
        GridModel model;
        model.setSourceModel(source.get());
        model.addColumn({"nr_doc_site", 82, ColumnKind::Text});
        model.sort(0);
        QStringList shown = shownColumn(model, 0);
        shown.removeDuplicates();
        EXPECT_EQ(shown, expected) << (repeated ? "each text twice" : "all distinct");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GridModelDigits,
                         ::testing::Values(QLocale::English, QLocale::Romanian, QLocale::Czech,
                                           QLocale::Danish),
                         [](const auto& info) { return QLocale::languageToCode(info.param).toStdString(); });

TEST_F(GridModelText, offersDistinctValuesInSortOrder) {
    EXPECT_EQ(model.distinctValues(0), (QStringList{"emag", "shop"}));
    EXPECT_EQ(model.distinctValues(2), (QStringList{"x", "y"}));
}

// A source that hands its one text column over as UTF-8, as the data source does. Its display
// texts are left empty: what the grid filters and sorts on must come from the bytes.
class Utf8Source : public QAbstractTableModel, public Utf8Columns {
public:
    explicit Utf8Source(QList<QByteArray> cells) : cells_(std::move(cells)) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(cells_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex&, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    QVariant headerData(int, Qt::Orientation orientation, int role) const override {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole
                   ? QVariant(QStringLiteral("nume_site"))
                   : QVariant();
    }
    bool readUtf8Column(int column, const std::vector<int>* rows,
                        const std::function<void(QByteArrayView)>& cell) const override {
        if (column != 0)
            return false;
        if (rows) {
            for (const int row : *rows)
                cell(cells_.at(row));
        } else {
            for (const QByteArray& bytes : cells_)
                cell(bytes);
        }
        return true;
    }

private:
    QList<QByteArray> cells_;
};

std::vector<int> shownRows(const GridModel& model) {
    std::vector<int> rows;
    for (int p = 0; p < model.shownRowCount(); ++p)
        rows.push_back(model.sourceRowAt(p));
    return rows;
}

// Texts read as UTF-8 are folded exactly as the same texts read as strings: ASCII, letters of
// two, three and four bytes that fold, a byte-order mark, and bytes that are no UTF-8 at all.
TEST(GridModelUtf8, foldsStoredBytesAsTheSameTextsReadAsStrings) {
    const QList<QByteArray> cells{"Magazin",
                                  "FLORĂRIA",
                                  "florăria",
                                  "€uro",
                                  "\xea\x9e\xb4",
                                  "\xea\x9e\xb5",
                                  "\xf0\x90\x90\x80x",
                                  "\xf0\x90\x90\xa8X",
                                  "\xef\xbb\xbf"
                                  "BOM",
                                  "bad \xff",
                                  "cut \xc3",
                                  "overlong \xc0\xaf",
                                  "half \xed\xa0\x80",
                                  "",
                                  "\xe2\x82",
                                  "\xe2\x84\xaa",
                                  "\xc5\xbfx"};
    Utf8Source bytes(cells);
    QList<QStringList> rows;
    for (const QByteArray& cell : cells)
        rows << QStringList{QString::fromUtf8(cell)};
    const auto strings = makeTextModel({"nume_site"}, rows);
    GridModel fromBytes;
    GridModel fromStrings;
    fromBytes.setSourceModel(&bytes);
    fromStrings.setSourceModel(strings.get());
    for (GridModel* model : {&fromBytes, &fromStrings})
        model->addColumn({"nume_site", 73, ColumnKind::Text});
    for (const QByteArray& cell : cells) {
        SCOPED_TRACE(cell.toHex().toStdString());
        for (GridModel* model : {&fromBytes, &fromStrings})
            model->setFilter(0, FilterCondition::equalTo(QString::fromUtf8(cell)));
        EXPECT_FALSE(shownRows(fromStrings).empty());
        EXPECT_EQ(shownRows(fromBytes), shownRows(fromStrings));
    }
    // ASCII values whose matches are told from the bytes, and those where a sign folds to a
    // letter (KELVIN to "k", long S to "s") or the bytes are fewer than the value's letters.
    for (const char* value : {"k", "sx", "bom", "magazi", "magazinx", "MAGAZIN", "florăria", "x"}) {
        SCOPED_TRACE(value);
        for (GridModel* model : {&fromBytes, &fromStrings})
            model->setFilter(0, FilterCondition::equalTo(QString::fromUtf8(value)));
        EXPECT_EQ(shownRows(fromBytes), shownRows(fromStrings));
    }
    fromBytes.setFilter(0, FilterCondition::equalTo("k"));
    EXPECT_EQ(shownRows(fromBytes), std::vector<int>{15}); // KELVIN SIGN
    for (GridModel* model : {&fromBytes, &fromStrings}) {
        model->clearFilters();
        model->sort(0);
    }
    EXPECT_EQ(shownRows(fromBytes), shownRows(fromStrings));
}

TEST(GridModelTyped, sortsNumbersAndDatesByValueAndFiltersByShownText) {
    auto source = std::make_unique<QStandardItemModel>(4, 2);
    source->setHorizontalHeaderLabels({"id_doc_site", "zel_data_doc"});
    const QList<qlonglong> ids{10, 9, 100, 2};
    const QList<QVariant> dates{QDate(2024, 1, 2), QDate(2023, 12, 31), QVariant(), QDate(2024, 11, 5)};
    for (int r = 0; r < 4; ++r) {
        source->setData(source->index(r, 0), ids[r]);
        source->setData(source->index(r, 1), dates[r]);
    }
    GridModel model;
    model.setSourceModel(source.get());
    model.addColumn({"id_doc_site", 86, ColumnKind::Number});
    model.addColumn({"zel_data_doc", 90, ColumnKind::Date});

    model.sort(0);
    EXPECT_EQ(shownColumn(model, 0), (QStringList{"2", "9", "10", "100"}));
    model.sort(1);
    const QLocale locale;
    EXPECT_EQ(shownColumn(model, 1),
              (QStringList{"", locale.toString(QDate(2023, 12, 31), QLocale::ShortFormat),
                           locale.toString(QDate(2024, 1, 2), QLocale::ShortFormat),
                           locale.toString(QDate(2024, 11, 5), QLocale::ShortFormat)}));

    model.setFilter(0, FilterCondition::fromText("10"));
    EXPECT_EQ(shownColumn(model, 0), QStringList{"10"});
    model.setFilter(0, FilterCondition::fromText("1%"));
    EXPECT_EQ(shownColumn(model, 0), (QStringList{"100", "10"})); // still sorted by date, NULL first
    model.setFilter(0, {});
    model.setFilter(1, FilterCondition::fromText(locale.toString(QDate(2024, 11, 5), QLocale::ShortFormat)));
    EXPECT_EQ(shownColumn(model, 0), QStringList{"2"});
}

// Numbers too are ranked first for the rows a filter shows, after a change of the source, and
// for the rest when a wider filter shows them.
TEST(GridModelTyped, ranksTheNumbersAFilterShowsThenTheRest) {
    auto source = std::make_unique<QStandardItemModel>(6, 1);
    source->setHorizontalHeaderLabels({"id_doc_site"});
    const QList<qlonglong> ids{10, 9, 100, 2, 15, 1};
    for (int r = 0; r < int(ids.size()); ++r)
        source->setData(source->index(r, 0), ids[r]);
    GridModel model;
    model.setSourceModel(source.get());
    model.addColumn({"id_doc_site", 86, ColumnKind::Number});
    model.setFilter(0, FilterCondition::fromText("1%"));
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(shownColumn(model, 0), (QStringList{"100", "15", "10", "1"}));
    source->setData(source->index(1, 0), 19);
    EXPECT_EQ(shownColumn(model, 0), (QStringList{"100", "19", "15", "10", "1"}));
    model.setFilter(0, {});
    EXPECT_EQ(shownColumn(model, 0), (QStringList{"100", "19", "15", "10", "2", "1"}));
}

TEST(GridModelBinding, bindsColumnsByFieldNameAndShowsMissingOnesEmpty) {
    auto source = makeTextModel({"b", "a"}, {{"b0", "a0"}});
    GridModel model;
    model.addColumn({"a", 10, ColumnKind::Text});
    model.addColumn({"missing", 10, ColumnKind::Text});
    model.addColumn({"b", 10, ColumnKind::Text});
    model.setSourceModel(source.get());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "a");
    EXPECT_EQ(shownColumn(model, 0), QStringList{"a0"});
    EXPECT_EQ(shownColumn(model, 1), QStringList{""});
    EXPECT_EQ(shownColumn(model, 2), QStringList{"b0"});
}

TEST(GridModelBinding, formatsValuesByKind) {
    const QLocale locale;
    const QDateTime at(QDate(2024, 3, 1), QTime(8, 30));
    EXPECT_EQ(cellText(QVariant(qlonglong(1234567890123)), ColumnKind::Number), "1234567890123");
    EXPECT_EQ(cellText(at, ColumnKind::DateTime), locale.toString(at, QLocale::ShortFormat));
    EXPECT_EQ(cellText(at.date(), ColumnKind::Date), locale.toString(at.date(), QLocale::ShortFormat));
    EXPECT_EQ(cellText(QVariant(), ColumnKind::Date), "");
    EXPECT_EQ(cellText(QString("two\nlines"), ColumnKind::MultiLineText), "two\nlines");
}

} // namespace
} // namespace wc::grid
