#include "db/RowStore.h"
#include "DbFixture.h"
#include "db/Connection.h"
#include "db/PgHandles.h"

using namespace wc;
using namespace wc::test;

namespace {

// The rows a query keeps, read back cell by cell against the server's own result, and the
// room they take against the bytes of their values.
TEST(RowStore, holdsEveryValueOnceAndTellsNullFromEmpty) {
    TestDatabase database{plainServer()};
    db::Connection connection;
    pointAt(connection, database);
    db::PgResultHandle result;
    {
        db::Connection::Hold hold(connection);
        result = connection.execute(
            "select * from (values ('a', null, ''), ('', 'ăîșț ÿ€', null), (null, null, null), "
            "(repeat('x', 5000), 'CMD-1', 'Articol inexistent')) v(a, b, c) "
            "union all select 'magazin-' || i, i::text, null from generate_series(1, 2000) i");
    }
    db::RowStore rows;
    for (int r = 0; r < PQntuples(result.get()); ++r)
        rows.append(result.get(), r);
    rows.shrink();
    ASSERT_EQ(rows.rows(), PQntuples(result.get()));
    size_t valueBytes = 0;
    for (int r = 0; r < rows.rows(); ++r) {
        for (int c = 0; c < 3; ++c) {
            const char* held = rows.value(r, c);
            if (PQgetisnull(result.get(), r, c)) {
                EXPECT_EQ(held, nullptr) << r << ',' << c;
                continue;
            }
            ASSERT_NE(held, nullptr) << r << ',' << c;
            EXPECT_STREQ(held, PQgetvalue(result.get(), r, c)) << r << ',' << c;
            valueBytes += size_t(PQgetlength(result.get(), r, c));
        }
    }
    // One byte per cell beside its value (a NULL's is the cell) and the row's start; libpq's own
    // result takes about three times this.
    EXPECT_EQ(rows.bytesHeld(), valueBytes + size_t(rows.rows()) * (3 + sizeof(quint32)));
}

// Cells past the middle of a row are found from the row's end: NULLs, empty, long and
// multi-byte texts on either side of them, in the last row and in those before it.
TEST(RowStore, findsEveryCellOfAWideRowFromEitherEnd) {
    TestDatabase database{plainServer()};
    db::Connection connection;
    pointAt(connection, database);
    db::PgResultHandle result;
    {
        db::Connection::Hold hold(connection);
        result = connection.execute(
            "select * from (values ('a', null, '', 'ăî', null, '', 'x', null), "
            "(null, '', 'ș', null, '', 'țz', null, ''), ('', '', '', '', '', '', '', 'end'), "
            "(null, null, null, null, null, null, null, null), "
            "(repeat('ș', 2000), null, 'x', repeat('y', 3000), null, '', repeat('z', 1500), 'w')) v");
    }
    db::RowStore rows;
    for (int round = 0; round < 2; ++round) { // the second over the room of the first
        rows.clear();
        for (int r = 0; r < PQntuples(result.get()); ++r)
            rows.append(result.get(), r);
        ASSERT_EQ(rows.rows(), 5);
        for (int r = 0; r < rows.rows(); ++r)
            for (int c = 0; c < PQnfields(result.get()); ++c) {
                const char* held = rows.value(r, c);
                if (PQgetisnull(result.get(), r, c)) {
                    EXPECT_EQ(held, nullptr) << r << ',' << c;
                } else {
                    ASSERT_NE(held, nullptr) << r << ',' << c;
                    EXPECT_STREQ(held, PQgetvalue(result.get(), r, c)) << r << ',' << c;
                }
            }
    }
}

TEST(RowStore, anEmptyStoreHoldsNoRows) {
    db::RowStore rows;
    rows.shrink();
    EXPECT_EQ(rows.rows(), 0);
    EXPECT_EQ(rows.bytesHeld(), 0u);
}

} // namespace
