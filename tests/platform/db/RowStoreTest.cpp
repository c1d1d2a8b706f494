#include "db/RowStore.h"
#include "DbFixture.h"
#include "db/Connection.h"
#include "db/PgHandles.h"

using namespace wc;
using namespace wc::test;

namespace {

// The result of `sql` on a database of its own, as libpq holds it.
db::PgResultHandle resultOf(const char* sql) {
    TestDatabase database{plainServer()};
    db::Connection connection;
    pointAt(connection, database);
    db::Connection::Hold hold(connection);
    return connection.execute(sql);
}

void appendAll(db::RowStore& rows, const PGresult* result) {
    for (int r = 0; r < PQntuples(result); ++r)
        rows.append(result, r);
}

// Reads every cell back against libpq's result; the bytes of the values that are not NULL.
size_t expectHolds(const db::RowStore& rows, const PGresult* result) {
    EXPECT_EQ(rows.rows(), PQntuples(result));
    size_t valueBytes = 0;
    for (int r = 0; r < rows.rows(); ++r) {
        for (int c = 0; c < PQnfields(result); ++c) {
            const char* held = rows.value(r, c);
            if (PQgetisnull(result, r, c)) {
                EXPECT_EQ(held, nullptr) << r << ',' << c;
                continue;
            }
            if (!held) {
                ADD_FAILURE() << "NULL held for a value at " << r << ',' << c;
                continue;
            }
            EXPECT_STREQ(held, PQgetvalue(result, r, c)) << r << ',' << c;
            valueBytes += size_t(PQgetlength(result, r, c));
        }
    }
    return valueBytes;
}

// The rows a query keeps, read back cell by cell against the server's own result, and the
// room they take against the bytes of their values.
TEST(RowStore, holdsEveryValueOnceAndTellsNullFromEmpty) {
    const db::PgResultHandle result =
        resultOf("select * from (values ('a', null, ''), ('', 'ăîșț ÿ€', null), (null, null, null), "
                 "(repeat('x', 5000), 'CMD-1', 'Articol inexistent')) v(a, b, c) "
                 "union all select 'magazin-' || i, i::text, null from generate_series(1, 2000) i");
    db::RowStore rows;
    appendAll(rows, result.get());
    rows.shrink();
    const size_t valueBytes = expectHolds(rows, result.get());
    // One byte per cell beside its value (a NULL's is the cell) and the row's start; libpq's own
    // result takes about three times this.
    EXPECT_EQ(rows.bytesHeld(), valueBytes + size_t(rows.rows()) * (3 + sizeof(quint32)));
}

// Cells past the middle of a row are found from the row's end: NULLs, empty, long and
// multi-byte texts on either side of them, in the last row and in those before it.
TEST(RowStore, findsEveryCellOfAWideRowFromEitherEnd) {
    const db::PgResultHandle result =
        resultOf("select * from (values ('a', null, '', 'ăî', null, '', 'x', null), "
                 "(null, '', 'ș', null, '', 'țz', null, ''), ('', '', '', '', '', '', '', 'end'), "
                 "(null, null, null, null, null, null, null, null), "
                 "(repeat('ș', 2000), null, 'x', repeat('y', 3000), null, '', repeat('z', 1500), 'w')) v");
    ASSERT_EQ(PQntuples(result.get()), 5);
    db::RowStore rows;
    appendAll(rows, result.get());
    expectHolds(rows, result.get());
}

// Rows that fill several chunks and more than one piece of row starts, rows longer than a chunk (the longest
// ending in the NULL mark of the last cell), one just a chunk long and short rows between them: every cell
// reads back whole, from either end of its row, whichever chunk it landed in.
TEST(RowStore, keepsEachRowWholeAcrossChunks) {
    const db::PgResultHandle result =
        resultOf("select 'r' || i, repeat(chr(97 + i % 26), i % 120), case when i % 5 > 0 then 'ș' || i end "
                 "from generate_series(1, 70000) i "
                 "union all select 'long', repeat('y', 1500000), null "
                 "union all select 'after', repeat('ă', 700000), 'x' "
                 "union all select '', repeat('z', 1048576 - 3), '' " // with its end bytes, a chunk exactly
                 "union all select 'last', '', null");
    db::RowStore rows;
    appendAll(rows, result.get());
    rows.shrink();
    const size_t valueBytes = expectHolds(rows, result.get());
    EXPECT_GT(valueBytes, 5 * db::RowStore::kChunkSize);
    EXPECT_EQ(rows.bytesHeld(), valueBytes + size_t(rows.rows()) * (3 + sizeof(quint32)));
}

// A statement may name no column: its rows are counted all the same, each taking only its start.
TEST(RowStore, countsRowsWithoutColumns) {
    const db::PgResultHandle result = resultOf("select from generate_series(1, 3)");
    db::RowStore rows;
    appendAll(rows, result.get());
    rows.shrink();
    EXPECT_EQ(rows.rows(), 3);
    EXPECT_EQ(rows.columns(), 0);
    EXPECT_EQ(rows.bytesHeld(), 3 * sizeof(quint32));
}

TEST(RowStore, emptyHoldsNothing) {
    const db::PgResultHandle result = resultOf("select 'a' where false");
    db::RowStore rows;
    appendAll(rows, result.get());
    rows.shrink();
    EXPECT_EQ(rows.rows(), 0);
    EXPECT_EQ(rows.bytesHeld(), 0u);
}

} // namespace
