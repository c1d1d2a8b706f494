// The grid's filter and sort beside Qt's stock QSortFilterProxyModel over the same order-log
// rows: a stock proxy with a plain case-insensitive prefix test (the fairest baseline) and one
// with a case-insensitive regular expression. Cold figures are taken right after a re-read,
// as the operator meets them after "Cauta"; warm ones after the same column was used already.
// usage: grid_bench [rows]   (default 100000)
#include "LogModel.h"
#include "common/Sides.h"
#include "grid/GridModel.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <array>
#include <cstdio>

namespace {

using wc::bench::Comparison;
using wc::grid::FilterCondition;
using wc::grid::GridModel;

const auto& kFields = wc::grid::test::kLogFields;
constexpr int kNumeSite = 0;
constexpr int kZelPartener = 10;

// The order log as the data-access layer hands it over: values made from the stored row at
// every read, as DataSource makes them from the query's raw text. Nothing is held, so every
// side gets a source of its own at no cost.
class LogTable : public QAbstractTableModel {
public:
    explicit LogTable(int rows) : rows_(rows) {}

    // A re-read of the order log as DataSource announces it.
    void reRead() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 11; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        // Texts come from UTF-8, as DataSource makes them from the query's values.
        static const std::array<const char*, 10> shops{
            "Magazinul Casei", "Bricolaj Online", "eMag Marketplace", "Florăria Ana", "Librăria Cărturești",
            "Pet Shop Azorel", "Sport Vision",    "Electro Plus",     "Mobila Bună",  "Ceasuri & Co"};
        static const std::array<const char*, 8> partners{
            "SC Alfa Trading SRL", "Ionescu Maria",       "Popescu Andrei PFA", "Beta Distribuție SA",
            "Georgescu Elena",     "Delta Construct SRL", "Mureșan Vlad",       "Omega Logistic SRL"};
        static const std::array<const char*, 6> errors{"",
                                                       "",
                                                       "",
                                                       "Partenerul nu există în ZEL",
                                                       "Articol inexistent: SKU-",
                                                       "Stoc insuficient\npentru articolul "};
        static const QDateTime start(QDate(2023, 1, 1), QTime(0, 0));
        const int r = index.row();
        const quint32 n = quint32(r) * 2654435761u >> 8; // a spread of values, the same at every read
        switch (index.column()) {
        case 0:
            return QString::fromUtf8(shops[n % 10]);
        case 1:
            return qlonglong(7'000'000'000LL + r * 7 + n % 7);
        case 2:
            return start.addSecs(qint64(r) * 300);
        case 3:
            return start.date().addDays(r / 200);
        case 4:
            return r % 3 ? QStringLiteral("CMC") : QStringLiteral("CMW");
        case 5:
            return QStringLiteral("R%1-%2").arg(n % 100000).arg(r % 97);
        case 6: {
            const QString e = QString::fromUtf8(errors[n / 7 % 6]);
            return e.isEmpty() || e.startsWith(u'P') ? e : e + QString::number(n % 100000);
        }
        case 7:
            return r % 2 ? QVariant() : QVariant(start.date().addDays(r / 150));
        case 8:
            return QStringLiteral("CMDC");
        case 9:
            return r % 2 ? QString() : QString::number(200000 + r);
        case 10:
            return QString::fromUtf8(partners[n / 3 % 8]) + QStringLiteral(" %1").arg(n % 500);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(kFields[section].name);
        return {};
    }

private:
    int rows_;
};

// The fairest stock filter: a plain case-insensitive prefix test of one column. A changed
// filter drops the proxy's mapping, to be built again in one pass: at a million rows,
// invalidateFilter() patches the mapping interval by interval and takes minutes.
class PrefixProxy : public QSortFilterProxyModel {
public:
    void setPrefix(const QString& prefix) {
        prefix_ = prefix;
        invalidate();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        return prefix_.isEmpty() || sourceModel()
                                        ->index(row, kNumeSite, parent)
                                        .data()
                                        .toString()
                                        .startsWith(prefix_, Qt::CaseInsensitive);
    }

private:
    QString prefix_;
};

// One grid model with its own source.
struct Grid {
    explicit Grid(int rows) : table(rows) {
        for (const auto& f : kFields)
            model.addColumn({QString::fromLatin1(f.name), f.width, f.kind});
        model.setSourceModel(&table);
    }
    void type(const char* text) {
        model.setFilter(kNumeSite, FilterCondition::fromText(QString::fromUtf8(text)));
    }
    LogTable table;
    GridModel model;
};

struct PlainStock {
    explicit PlainStock(int rows) : table(rows) { proxy.setSourceModel(&table); }
    LogTable table;
    PrefixProxy proxy;
};

struct RegexStock {
    explicit RegexStock(int rows) : table(rows) {
        proxy.setSourceModel(&table);
        proxy.setFilterKeyColumn(kNumeSite);
    }
    // Set while detached, for the same reason as PrefixProxy's invalidate().
    void type(const char* pattern) {
        proxy.setSourceModel(nullptr);
        proxy.setFilterRegularExpression(
            QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption));
        proxy.setSourceModel(&table);
    }
    LogTable table;
    QSortFilterProxyModel proxy;
};

// Makes a stock proxy build the mapping it may otherwise build lazily, at the first paint.
volatile int shownSink = 0;
void settle(const QAbstractItemModel& model) {
    shownSink = model.rowCount();
    if (model.rowCount() > 0)
        shownSink = model.index(0, 0).data().toString().size();
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "grid_bench: %s\n", what);
        std::abort();
    }
}

void filterKeystrokes(int rows, int reps) {
    Grid grid(rows);
    PlainStock plain(rows);
    RegexStock regex(rows);
    const QString label = QStringLiteral("%1 rows: ").arg(rows);

    // "ma%" typed into nume_site's filter cell right after a re-read.
    Comparison(label + QStringLiteral("first filter keystroke after a re-read (cold)"))
        .add(
            "stock proxy, plain prefix test",
            [&] {
                plain.proxy.setPrefix("ma");
                settle(plain.proxy);
            },
            [&] {
                plain.proxy.setPrefix({});
                plain.table.reRead();
            })
        .add(
            "grid", [&] { grid.type("ma%"); },
            [&] {
                grid.type("");
                grid.table.reRead();
            })
        .add(
            "stock proxy, regular expression",
            [&] {
                regex.type("^ma.*$");
                settle(regex.proxy);
            },
            [&] {
                regex.type("");
                regex.table.reRead();
            })
        .run(reps);
    check(grid.model.shownRowCount() == plain.proxy.rowCount() &&
              plain.proxy.rowCount() == regex.proxy.rowCount(),
          "the sides disagree on the rows shown");

    // "mag%" following "ma%".
    Comparison(label + QStringLiteral("following filter keystroke (warm)"))
        .add(
            "stock proxy, plain prefix test",
            [&] {
                plain.proxy.setPrefix("mag");
                settle(plain.proxy);
            },
            [&] {
                plain.proxy.setPrefix("ma");
                settle(plain.proxy);
            })
        .add(
            "grid", [&] { grid.type("mag%"); }, [&] { grid.type("ma%"); })
        .add(
            "stock proxy, regular expression",
            [&] {
                regex.type("^mag.*$");
                settle(regex.proxy);
            },
            [&] { regex.type("^ma.*$"); })
        .run(reps);
    check(grid.model.shownRowCount() == plain.proxy.rowCount(), "the sides disagree on the rows shown");
}

void sorts(int rows, int reps) {
    Grid grid(rows);
    PlainStock stock(rows);
    const QString label = QStringLiteral("%1 rows: ").arg(rows);

    // A header click on zel_partener right after a re-read.
    Comparison(label + QStringLiteral("first sort after a re-read (cold)"))
        .add(
            "stock proxy",
            [&] {
                stock.proxy.sort(kZelPartener);
                settle(stock.proxy);
            },
            [&] {
                stock.proxy.sort(-1);
                stock.table.reRead();
            })
        .add(
            "grid", [&] { grid.model.sort(kZelPartener); },
            [&] {
                grid.model.sort(-1);
                grid.table.reRead();
            })
        .run(reps);

    // A second click, reversing the order.
    Comparison(label + QStringLiteral("sort reversed (warm)"))
        .add(
            "stock proxy",
            [&] {
                stock.proxy.sort(kZelPartener, Qt::DescendingOrder);
                settle(stock.proxy);
            },
            [&] { stock.proxy.sort(kZelPartener); })
        .add(
            "grid", [&] { grid.model.sort(kZelPartener, Qt::DescendingOrder); },
            [&] { grid.model.sort(kZelPartener); })
        .run(reps);
}

// The grid's share of a re-read while a filter and a sort are in force; the whole re-read,
// with the database, is in bench_order_log.
void reReadWithFilterAndSort(int rows, int reps) {
    Grid grid(rows);
    PlainStock stock(rows);
    grid.type("ma%");
    grid.model.sort(kZelPartener);
    stock.proxy.setPrefix("ma");
    stock.proxy.sort(kZelPartener);
    Comparison(
        QStringLiteral("%1 rows: the view's work in a re-read with a filter and a sort in force").arg(rows))
        .add("stock proxy, plain prefix test",
             [&] {
                 stock.table.reRead();
                 settle(stock.proxy);
             })
        .add("grid",
             [&] {
                 grid.table.reRead();
                 settle(grid.model);
             })
        .run(reps);
    check(grid.model.shownRowCount() == stock.proxy.rowCount(), "the sides disagree on the rows shown");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = wc::bench::rowsFromArgs(argc, argv, 100'000);
    const int reps = wc::bench::repetitions();
    filterKeystrokes(rows, reps);
    sorts(rows, reps);
    reReadWithFilterAndSort(rows, reps);
    return 0;
}
