// Opening and re-reading the order log through the import window, over TLS as the program
// connects, against libpq alone fetching the same rows over a new TLS connection (as the
// disconnected mode opens one for every statement) and keeping them; also a re-read while the
// grid has a filter and a sort in force, and the process's memory across re-reads.
// usage: bench_order_log [rows]   (default 100000)
#include "common/Sides.h"
#include "core/FreedMemory.h"
#include "import/u_fCartoviaImportCmdC.h"
#include "support/DbConnect.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <libpq-fe.h>
#include <memory>
#include <vector>

using namespace wc;
using namespace wc::test;
using wc::bench::Comparison;

namespace {

const char* kStatement = "select * \nfrom view_log_cartovia\norder by nume_site,\n         id_doc_site\n;";

void fill(TestDatabase& database, int rows) {
    database.exec(
        QStringLiteral(
            "insert into log_cartovia (nume_site, id_doc_site, nr_doc_site, date_created, cmd_c_json, "
            "err_la_import) select 'magazin-' || (i % 3), i, 'CMD-' || i, date '2026-01-01' + (i % 300), "
            "'{\"id\":' || i || '}', case when i % 7 = 0 then 'Articol inexistent: SKU-' || i end "
            "from generate_series(1, %1) i")
            .arg(rows));
    database.exec("analyze log_cartovia");
}

struct PgConnCloser {
    void operator()(PGconn* conn) const noexcept { PQfinish(conn); }
};
struct PgResultClearer {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PgResultClearer>;

using PgConn = std::unique_ptr<PGconn, PgConnCloser>;

PgConn libpqConnect(const TestDatabase& database) {
    const QByteArray info =
        QStringLiteral("host=localhost port=%1 dbname=%2 user=zel password=%3 sslmode=require")
            .arg(database.server().port)
            .arg(database.name(), database.server().password)
            .toUtf8();
    PgConn conn(PQconnectdb(info.constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK || !PQsslInUse(conn.get())) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn.get()));
        std::abort();
    }
    return conn;
}

// libpq alone: a new TLS connection, the statement, every row in memory.
PgResult libpqFetch(const TestDatabase& database) {
    return PgResult(PQexec(libpqConnect(database).get(), kStatement));
}

// libpq alone reading row by row (single-row mode), as the program does; the rows are counted.
int libpqStream(const TestDatabase& database) {
    const PgConn conn = libpqConnect(database);
    if (!PQsendQuery(conn.get(), kStatement) || !PQsetSingleRowMode(conn.get()))
        std::abort();
    int rows = 0;
    while (PGresult* result = PQgetResult(conn.get())) {
        rows += PQresultStatus(result) == PGRES_SINGLE_TUPLE;
        PQclear(result);
    }
    return rows;
}

// The same, looking at every value as any reader of the rows must: its length, whether it is NULL
// and its first byte, each asked of libpq; the rows are counted.
int libpqStreamRead(const TestDatabase& database) {
    const PgConn conn = libpqConnect(database);
    if (!PQsendQuery(conn.get(), kStatement) || !PQsetSingleRowMode(conn.get()))
        std::abort();
    int rows = 0;
    size_t sum = 0;
    while (PGresult* result = PQgetResult(conn.get())) {
        if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
            ++rows;
            for (int c = 0; c < PQnfields(result); ++c) {
                const int len = PQgetlength(result, 0, c);
                sum += len == 0 ? size_t(PQgetisnull(result, 0, c))
                                : size_t(len) + size_t(*PQgetvalue(result, 0, c));
            }
        }
        PQclear(result);
    }
    return sum == size_t(-1) ? -1 : rows; // the sum is used, so every value is read
}

// Every value of every row appended to `values`, each ended by a zero byte, with each row's start;
// the rows are counted.
int libpqStreamKeptInto(const TestDatabase& database, std::vector<char>& values,
                        std::vector<quint32>& rowStart) {
    const PgConn conn = libpqConnect(database);
    if (!PQsendQuery(conn.get(), kStatement) || !PQsetSingleRowMode(conn.get()))
        std::abort();
    while (PGresult* result = PQgetResult(conn.get())) {
        if (PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
            rowStart.push_back(quint32(values.size()));
            for (int c = 0; c < PQnfields(result); ++c) {
                const char* value = PQgetvalue(result, 0, c);
                values.insert(values.end(), value, value + PQgetlength(result, 0, c) + 1);
            }
        }
        PQclear(result);
    }
    return int(rowStart.size());
}

// libpq alone keeping what it reads, as the program must, in one growing block.
int libpqStreamKept(const TestDatabase& database) {
    std::vector<char> values;
    std::vector<quint32> rowStart;
    return libpqStreamKeptInto(database, values, rowStart);
}

// The floor of any reader that keeps the rows: the same into blocks of the standard allocator
// reserved up front for exactly as many bytes and rows as there are, so that nothing grows or is
// copied and each byte kept is written once into memory new to the block.
int libpqStreamKeptExactly(const TestDatabase& database, size_t bytes, int rows) {
    std::vector<char> values;
    values.reserve(bytes);
    std::vector<quint32> rowStart;
    rowStart.reserve(size_t(rows));
    return libpqStreamKeptInto(database, values, rowStart);
}

// The bytes of the rows' values with an end byte each, as the program and the readers above keep
// them.
size_t valueBytesKept(const PGresult* result) {
    size_t bytes = 0;
    for (int row = 0; row < PQntuples(result); ++row)
        for (int c = 0; c < PQnfields(result); ++c)
            bytes += size_t(PQgetlength(result, row, c)) + 1;
    return bytes;
}

// The bytes of the values of the columns the window binds, without NULLs' or terminators.
qint64 valueBytes(const PGresult* result, const TfCartoviaImportCmdC& window) {
    qint64 bytes = 0;
    for (const wc::db::Field* field : window.dsLogCartovia.fields())
        for (int row = 0; row < PQntuples(result); ++row)
            bytes += PQgetlength(result, row, field->column());
    return bytes;
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_order_log: %s\n", what);
        std::abort();
    }
}

// A window of the program bound to its own connection, as "Cauta" uses it.
struct Window {
    explicit Window(const TestDatabase& database) {
        pointAt(connection, database, wc::db::SslMode::Require);
        connection.setDisconnectedMode(true);
        window.dsLogCartovia.setConnection(&connection);
    }
    void cauta(int rows) {
        window.ButtonCautaClick();
        check(window.dsouLogCartovia.rowCount() == rows, "the window holds another number of rows");
    }
    wc::db::Connection connection;
    TfCartoviaImportCmdC window;
};

void memory(const TestDatabase& database, int rows) {
    Window w(database);
    // Shown, as the operator has it: a view may keep something for each row it lays out.
    w.window.show();
    QApplication::processEvents();
    wc::giveBackFreedMemory();
    const double before = wc::bench::residentMb();
    wc::bench::resetPeak();
    w.cauta(rows);
    const double afterOpen = wc::bench::residentMb();
    const double peakOpen = wc::bench::peakMb();
    std::vector<double> afterReRead;
    std::vector<double> peakReRead;
    for (int i = 0; i < 3; ++i) {
        wc::bench::resetPeak();
        w.cauta(rows);
        afterReRead.push_back(wc::bench::residentMb());
        peakReRead.push_back(wc::bench::peakMb());
    }
    const PgResult result = libpqFetch(database);
    const double valuesPerRow = double(valueBytes(result.get(), w.window)) / rows;
    const double perRow = (afterReRead.back() - before) * 1024 * 1024 / rows;
    std::printf("\n%d rows: process memory (resident) around \"Cauta\"\n", rows);
    std::printf("  before the first %.1f MB, after it %.1f MB, after the first re-read %.1f MB, "
                "after the third %.1f MB\n",
                before, afterOpen, afterReRead.front(), afterReRead.back());
    std::printf("  peak during the first %.1f MB (%.2fx what it holds after), during the re-reads %.1f, "
                "%.1f, %.1f MB (highest %.2fx)\n",
                peakOpen, peakOpen / afterOpen, peakReRead[0], peakReRead[1], peakReRead[2],
                *std::max_element(peakReRead.begin(), peakReRead.end()) / afterReRead.back());
    std::printf(
        "  after the third re-read: %.0f bytes per row held, for %.0f bytes of values per row: %.2fx\n",
        perRow, valuesPerRow, perRow / valuesPerRow);
    std::fflush(stdout);
}

void timings(const TestDatabase& database, int rows, int reps) {
    Window plain(database);
    Window filtered(database);
    plain.cauta(rows);
    filtered.cauta(rows);
    filtered.window.cxGrid1DBTableView1->setColumnFilter(0, QStringLiteral("magazin-1"));
    filtered.window.cxGrid1DBTableView1->sortByColumn(5, Qt::DescendingOrder);
    const QString label = QStringLiteral("%1 rows over TLS: ").arg(rows);
    const size_t kept = valueBytesKept(libpqFetch(database).get());

    Comparison(label + QStringLiteral("first \"Cauta\" (open)"))
        .add("libpq alone, row by row, kept in blocks reserved exactly",
             [&] {
                 check(libpqStreamKeptExactly(database, kept, rows) == rows,
                       "libpq row by row, kept exactly");
             })
        .add("libpq alone, row by row, new connection (counting floor)",
             [&] { check(libpqStream(database) == rows, "libpq row by row"); })
        .add("libpq alone, row by row, values read",
             [&] { check(libpqStreamRead(database) == rows, "libpq row by row, values read"); })
        .add("libpq alone, row by row kept in one growing block",
             [&] { check(libpqStreamKept(database) == rows, "libpq row by row, kept"); })
        .add("libpq alone, whole result, new connection",
             [&] { check(PQntuples(libpqFetch(database).get()) == rows, "libpq"); })
        .add(
            "program", [&] { plain.cauta(rows); }, [&] { plain.window.dsLogCartovia.close(); })
        .run(reps);

    Comparison(label + QStringLiteral("re-read (\"Cauta\" again)"))
        .add("libpq alone, row by row, new connection",
             [&] { check(libpqStream(database) == rows, "libpq row by row"); })
        .add("libpq alone, row by row, values read",
             [&] { check(libpqStreamRead(database) == rows, "libpq row by row, values read"); })
        .add("program, grid without filter or sort", [&] { plain.cauta(rows); })
        .add("program, grid with a filter and a sort in force", [&] { filtered.cauta(rows); })
        .run(reps);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rows = wc::bench::rowsFromArgs(argc, argv, 100'000);
    TestDatabase database(tlsServer(), {sourcePath("demo/sql/erp_schema.sql")});
    fill(database, rows);
    memory(database, rows); // first, while nothing else has touched the heap
    timings(database, rows, wc::bench::repetitions());
    std::printf("\npeak resident memory of the benchmark process during the timings (two windows, libpq "
                "alone): %.1f MB\n",
                wc::bench::peakMb());
    return 0;
}
