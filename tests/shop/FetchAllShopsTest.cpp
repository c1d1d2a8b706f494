// "Preia comenzi din site": every configured shop in name order, through the button.
#include "ShopFixture.h"
#include "core/Idle.h"

#include <QApplication>

using namespace wc;
using namespace wc::test;

namespace {

// Fixture for the fetch-all button: it adds shop rows to config_cartovia, presses the window's
// buttons and reads back what the test HTTP server received. The log mode passed to ShopFixture
// defaults to Recorded; FetchAllShopsIntoOrderLog passes Real.
class FetchAllShops : public ShopFixture {
protected:
    explicit FetchAllShops(PageLog log = PageLog::Recorded) : ShopFixture(log) {}

    // The idle hook is cleared before the base teardown, because a hook set by a test captures
    // that test's locals by reference and must not outlive them.
    void TearDown() override {
        wc::setIdleHook(nullptr);
        ShopFixture::TearDown();
    }

    // A configured shop whose REST API lives below /<site> on the test server.
    void configure(const QString& site, const QString& user = QStringLiteral("api"),
                   const QString& passwordLiteral = QStringLiteral("'secret'")) {
        // Each call adds one row whose base_url points at /<site> on the test server, so request
        // targets name the site. passwordLiteral is spliced in as SQL rather than quoted by arg,
        // so a caller can pass null; the default carries its own quotes.
        database.exec(
            QStringLiteral("insert into config_cartovia (nume_site, base_url, user_name, pass, zel_emitent, "
                           "zel_serie_cmd_c) values ('%1', '%2', '%3', %4, 'FIRMA', 'CMDW')")
                .arg(site, shop.url("/" + site), user, passwordLiteral));
    }
    // The tests check their results right after this call, so the whole press, across every shop,
    // completes before it returns.
    void press() { QTest::mouseClick(fCartoviaImportCmdC->ButtonPreiaCmdSite, Qt::LeftButton); }
    void search() { QTest::mouseClick(fCartoviaImportCmdC->ButtonCauta, Qt::LeftButton); }
    TfCartoviaImportCmdC& window() { return *fCartoviaImportCmdC; }

    // Target of one page request: start counts orders in steps of the page limit of 100, so alfa's
    // second page asks for start=100.
    static QByteArray targetOf(const QString& site, int start) {
        return "/" + site.toUtf8() +
               "/orders?include=line_items&sort=date_created&shipping_status=awaiting&start=" +
               QByteArray::number(start) + "&limit=100";
    }
    // Request targets in the order the server received them, across every shop of the press.
    QList<QByteArray> targets() const {
        QList<QByteArray> result;
        for (const ReceivedRequest& request : shop.requests())
            result << request.target;
        return result;
    }
};

// A line already in Memo1 must be cleared by the press even when no shop is configured and no
// request is sent.
TEST_F(FetchAllShops, withoutShopsSaysSoAndLeavesAnEmptyMemo) {
    window().Memo1->addLineAndRepaint("Comanda a fost importata.");

    press();

    EXPECT_EQ(errors, QStringList{"Nu aveti niciun site confirgurat."});
    EXPECT_TRUE(window().Memo1->lines().isEmpty());
    EXPECT_TRUE(shop.requests().isEmpty());
}

// beta is configured first, yet alfa is fetched first, so the order comes from the names and not
// from insertion. alfa's first reply announces more pages, so alfa takes two requests, at start 0
// and 100, and beta one; the stored sites read one per page.
TEST_F(FetchAllShops, fetchesShopsInNameOrderWithTheirLinesOneAfterTheOther) {
    configure("beta", "u", "null");
    configure("alfa");
    shop.enqueue(Reply::json(morePages()));
    shop.enqueue(Reply::json(lastPage()));
    shop.enqueue(Reply::json(lastPage()));

    press();

    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(targets(),
              QList<QByteArray>({targetOf("alfa", 0), targetOf("alfa", 100), targetOf("beta", 0)}));
    // A password that is NULL reads as the empty text.
    EXPECT_EQ(shop.requests().value(2).header("Authorization"), "Basic dTo=");
    EXPECT_EQ(storedSites(), "alfa,alfa,beta");
    // Nothing between the shops' lines names a shop.
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Incepe", "Sfarsit", "Incepe", "Sfarsit"}));
}

// The shops are fetched in name order a, b, c. b's 401 ends the whole press, so c is never asked
// and only a's page is stored. The search opens the order log before the row is inserted; a record
// count of 0 afterwards shows the failed press did not re-read it.
TEST_F(FetchAllShops, failingShopEndsThePressAndKeepsWhatCameBefore) {
    configure("c-magazin");
    configure("a-magazin");
    configure("b-magazin");
    search();
    // A row that a re-read of the open log would show.
    database.exec("insert into log_cartovia (nume_site, id_doc_site, nr_doc_site) values ('x', 1, 'X-1')");
    shop.enqueue(Reply::json(lastPage()));
    shop.enqueue(Reply::withStatus(401, "Unauthorized", "Cheie API invalida"));

    press();

    EXPECT_EQ(
        errors,
        QStringList{"(getOrdersByCreatedAfter) EROARE! StatusCode = 401, Content = Cheie API invalida."});
    EXPECT_EQ(targets(), QList<QByteArray>({targetOf("a-magazin", 0), targetOf("b-magazin", 0)}));
    EXPECT_EQ(storedSites(), "a-magazin");
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Sfarsit"}));
    EXPECT_TRUE(window().dsLogCartovia.isOpen());
    EXPECT_EQ(window().dsLogCartovia.recordCount(), 0);
}

// The idle hook runs while the press is busy and samples the memo's line count and the override
// cursor. Counts 1, 2 and 3 show the two-page fetch's lines appearing one at a time rather than
// all at the end; every sample must be the wait cursor, and none may remain once press returns.
TEST_F(FetchAllShops, showsEachLineWhileTheBusyPressGoesOn) {
    configure("alfa");
    shop.enqueue(Reply::json(morePages()));
    shop.enqueue(Reply::json(lastPage()));
    QList<int> linesSeen;
    QList<Qt::CursorShape> cursors;
    wc::setIdleHook([&] {
        linesSeen << int(window().Memo1->lines().size());
        const QCursor* cursor = QApplication::overrideCursor();
        cursors << (cursor ? cursor->shape() : Qt::ArrowCursor);
    });

    press();

    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_TRUE(linesSeen.contains(1) && linesSeen.contains(2) && linesSeen.contains(3));
    EXPECT_FALSE(cursors.isEmpty());
    EXPECT_EQ(cursors.count(Qt::WaitCursor), cursors.size());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Fixture variant using PageLog::Real, so the fetched orders reach the log_cartovia table that
// these tests count.
class FetchAllShopsIntoOrderLog : public FetchAllShops {
protected:
    FetchAllShopsIntoOrderLog() : FetchAllShops(PageLog::Real) {}

    // Builds a page whose order list holds one object per id, with number A-<id> and a fixed
    // creation date; next defaults to the literal null, which marks the last page. For {10, 20} a
    // comma goes in only once the list holds more than its opening bracket, giving two orders and
    // one comma.
    static QByteArray ordersPage(std::initializer_list<int> ids, const QByteArray& next = "null") {
        QByteArray orders = "[";
        for (const int id : ids) {
            if (orders.size() > 1)
                orders += ',';
            orders += R"({"id":)" + QByteArray::number(id) + R"(,"number":"A-)" + QByteArray::number(id) +
                      R"(","date_created":"2026-03-01T10:00:00+02:00"})";
        }
        return page(next, orders + "]");
    }
};

// The grid was never searched, so the press stores both orders but must not open dsLogCartovia.
TEST_F(FetchAllShopsIntoOrderLog, pressBeforeSearchStoresButLeavesTheGridEmpty) {
    configure("alfa");
    shop.enqueue(Reply::json(ordersPage({10, 20})));

    press();

    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(database.scalar("select count(*) from log_cartovia"), "2");
    EXPECT_FALSE(window().dsLogCartovia.isOpen());
    EXPECT_EQ(window().dsouLogCartovia.rowCount(), 0);
}

// The first press stores orders 10, 20 and 30; the search reads them, and record 1 is order 20.
// The second press adds order 5, which the re-read places first, so order 20 stays current and
// moves to recNo 2.
TEST_F(FetchAllShopsIntoOrderLog, pressAfterSearchReReadsAndKeepsCurrentOrder) {
    configure("alfa");
    shop.enqueue(Reply::json(ordersPage({10, 20, 30})));
    press();
    search();
    window().dsLogCartovia.setRecNo(1);
    ASSERT_EQ(window().dsLogCartoviaid_doc_site.asLargeInt(), 20);
    shop.enqueue(Reply::json(ordersPage({5, 10, 20, 30})));

    press();

    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(window().dsLogCartovia.recordCount(), 4);
    EXPECT_EQ(window().dsLogCartoviaid_doc_site.asLargeInt(), 20);
    EXPECT_EQ(window().dsLogCartovia.recNo(), 2);
}

// Orders shipped while the fetch runs shift the offsets, so pages amid the list may come back empty
// while the shop still announces more; the fetch goes on to the last page.
TEST_F(FetchAllShopsIntoOrderLog, emptyPagesAmidTheListEndNothing) {
    // The replies are two orders announcing more, two empty pages announcing more, then two orders
    // with next null; all four pages are asked for and the four orders stored.
    configure("alfa");
    const QByteArray more = R"("more")";
    for (const QByteArray& body : {ordersPage({10, 20}, more), page(more), page(more), ordersPage({30, 40})})
        shop.enqueue(Reply::json(body));

    press();

    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_EQ(shop.requests().size(), 4);
    EXPECT_EQ(
        database.scalar("select string_agg(id_doc_site::text, ',' order by id_doc_site) from log_cartovia"),
        "10,20,30,40");
    // The last memo line being Sfarsit shows that the fetch ended normally after the empty pages.
    EXPECT_EQ(shapes(window().Memo1->lines()).constLast(), "Sfarsit");
}

} // namespace
