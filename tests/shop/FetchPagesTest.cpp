// One shop's retrieval: paging by offset, what is stored, the progress lines, and how each
// kind of failure ends it.
#include "ShopFixture.h"

#include <QUrl>
#include <QUrlQuery>

#include <functional>

using namespace wc;
using namespace wc::test;

namespace {

class FetchPages : public ShopFixture {};

// One page with next null gives one request at start 0, an Incepe line followed by a closing
// Sfarsit, and a body stored as sent under the site name.
TEST_F(FetchPages, singlePageIsOneRequestOneStoredPage) {
    shop.enqueue(Reply::json(page("null", R"([{"id":7,"number":"A-7"}])")));

    EXPECT_EQ(fetch("magazin-unu"), "<none>");

    ASSERT_EQ(shop.requests().size(), 1);
    EXPECT_EQ(target(0), pageTarget(0));
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Sfarsit"}));
    EXPECT_EQ(storedSites(), "magazin-unu");
    EXPECT_EQ(storedPage(1), QString::fromUtf8(page("null", R"([{"id":7,"number":"A-7"}])")));
}

TEST_F(FetchPages, threePagesAreAskedByOffsetAndStoredUnchanged) {
    // Blanks, escapes and letters outside ASCII must reach the database exactly as sent.
    const QList<QByteArray> bodies{
        "{ \"data\" : [ {\"id\":1, \"client\":\"Ioana \xC8\x98tef\xC4\x83nescu\"} ],\n  "
        "\"meta\":{\"links\":{\"next\":\"p2\"}} }",
        R"({"data":[{"id":2,"note":"\u0103\u00ee\t\"x\""}],"meta":{"links":{"next":"p3"},"total":3}})",
        "{\"data\":[{\"id\":3,\"pret\":1.50e2}],\"meta\":{\"links\":{\"next\":null}}}\r\n",
    };
    for (const QByteArray& body : bodies)
        shop.enqueue(Reply::json(body));

    EXPECT_EQ(fetch(), "<none>");

    ASSERT_EQ(shop.requests().size(), 3);
    // Page i is asked for at start 100*i and stored as page i+1, so the third body, fetched at
    // start 200, must equal stored page 3.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target(i), pageTarget(100 * i));
        EXPECT_EQ(storedPage(i + 1), QString::fromUtf8(bodies[i])) << "page " << i;
    }
    EXPECT_EQ(storedPages(), 3);
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Incepe", "Incepe", "Sfarsit"}));
}

// Two fetches of three pages each, under two site names. After each fetch the conZel connection
// must be closed, and the query counts distinct sesiune values per site, expecting 3 for each
// site, one per stored page.
TEST_F(FetchPages, storesEveryPageOverAConnectionOfItsOwn) {
    for (int i = 0; i < 2; ++i) {
        shop.enqueue(Reply::json(morePages()));
        shop.enqueue(Reply::json(page(R"("p3")", R"([{"id":2}])")));
        shop.enqueue(Reply::json(lastPage()));

        EXPECT_EQ(fetch("magazin-" + QString::number(i)), "<none>");

        EXPECT_FALSE(dmCon->conZel.isConnected());
    }
    EXPECT_EQ(
        database.scalar("select string_agg(n::text, ',') from (select count(distinct sesiune) n from pagini "
                        "group by nume_site order by nume_site) s"),
        "3,3");
}

// The second page carries next null and no orders, yet it still becomes stored page 2.
TEST_F(FetchPages, pageWithoutOrdersIsStillStored) {
    shop.enqueue(Reply::json(morePages()));
    shop.enqueue(Reply::json(lastPage()));

    EXPECT_EQ(fetch(), "<none>");

    EXPECT_EQ(storedPages(), 2);
    EXPECT_EQ(storedPage(2), QString::fromUtf8(lastPage()));
}

// Any value but the literal null means another page follows; the link itself is never used.
TEST_F(FetchPages, everyNextButNullAsksForTheFollowingOffset) {
    // A link to another path on the same server: the second request must still go to start=100
    // under the configured path, showing the link is not followed.
    const QByteArray elsewhere = '"' + shop.url("/elsewhere/orders?start=999").toUtf8() + '"';
    // Each value, including the quoted string "null" and empty containers, counts as not null, so
    // each case takes exactly two requests.
    for (const QByteArray& next : {QByteArray(R"("")"), QByteArray("false"), QByteArray("0"), elsewhere,
                                   QByteArray("{}"), QByteArray("[]"), QByteArray(R"("null")")}) {
        SCOPED_TRACE(next.toStdString());
        // Requests accumulate across iterations on the one server, so positions are counted from
        // the size before this case.
        const qsizetype before = shop.requests().size();
        shop.enqueue(Reply::json(page(next, R"([{"id":1}])")));
        shop.enqueue(Reply::json(lastPage()));

        EXPECT_EQ(fetch(), "<none>");

        ASSERT_EQ(shop.requests().size(), before + 2);
        EXPECT_EQ(target(int(before)), pageTarget(0));
        EXPECT_EQ(target(int(before) + 1), pageTarget(100));
    }
}

// A shop that ignores the offset sends the same page for ever; it is ended at the first repeat.
TEST_F(FetchPages, shopRepeatingThePreviousPageIsEndedBeforeTheRepeatIsStored) {
    // Identical bytes come back for start 100 and start 200, so the third page is taken as a
    // repeat of the second and is not stored. It still writes an Incepe line, but no Sfarsit
    // follows because the fetch failed.
    const QByteArray second = page(R"("p3")", R"([{"id":2}])");
    shop.enqueue(Reply::json(page(R"("p2")", R"([{"id":1}])")));
    shop.enqueue(Reply::json(second));
    shop.enqueue(Reply::json(second));

    EXPECT_EQ(fetch("magazin-x"), "(getOrdersByCreatedAfter) Site-ul magazin-x a trimis la start=200 aceeasi "
                                  "pagina ca la start=100; preluarea s-a oprit");

    EXPECT_EQ(shop.requests().size(), 3);
    EXPECT_EQ(storedPages(), 2);
    EXPECT_EQ(storedPage(2), QString::fromUtf8(second));
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Incepe", "Incepe"}));
}

// Shops whose pages differ byte by byte, or come in turn, but repeat in content: each ends at the
// first page whose content apart from its own meta repeats any earlier page of the call.
struct RepeatCase {
    const char* name;
    // Builds the reply body from the request's start value, so each case decides what every offset
    // returns.
    std::function<QByteArray(const QByteArray& start)> page;
    int pages; // asked for, and all but a repeat stored
    QString failure;
    // Gives gtest the case's name to print, since a std::function member has no printable value.
    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }
};

class RepeatedPages : public ShopFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedPages, endAtTheFirstRepeatOfAnyEarlierPage) {
    // Before the offset limit, a shop that is not told apart would go on to it.
    TfProc_Cartovia limited(nullptr, {}, 1000);
    limited.bindToDataModule(*dmCon);
    fCartoviaImportCmdC->bindToShopClient(limited);
    // This server has no queue and builds each reply from the start query value, so it answers any
    // number of requests.
    HttpServer endless([page = GetParam().page](const ReceivedRequest& request) {
        return Reply::json(page(QUrlQuery(QUrl(request.target)).queryItemValue("start").toUtf8()));
    });

    const QString failure =
        failureOf([&] { limited.getOrdersByCreatedAfter("magazin", endless.url("/api"), "api", "s"); });

    EXPECT_EQ(failure, GetParam().failure);
    EXPECT_EQ(endless.requests().size(), GetParam().pages);
    // A case that fails stored every page except the repeat and wrote an Incepe line for each page
    // asked; a case that ends normally also wrote the closing Sfarsit. For example,
    // sendingTwoPagesInTurn makes 3 requests, stores 2 pages and writes 3 lines.
    const bool repeated = GetParam().failure != "<none>";
    EXPECT_EQ(storedPages(), GetParam().pages - (repeated ? 1 : 0));
    EXPECT_EQ(memo().size(), GetParam().pages + (repeated ? 0 : 1));
}

// Expected text when the page at start repeats the page at earlier.
QString repeatOf(int start, int earlier) {
    return QStringLiteral(
               "(getOrdersByCreatedAfter) Site-ul magazin a trimis la start=%1 aceeasi pagina ca la "
               "start=%2; preluarea s-a oprit")
        .arg(start)
        .arg(earlier);
}

// An order list holding one order with the given id.
QByteArray orders(int id) {
    return R"([{"id":)" + QByteArray::number(id) + "}]";
}

INSTANTIATE_TEST_SUITE_P(
    Shops, RepeatedPages,
    ::testing::Values(
        RepeatCase{"echoingTheOffsetInMeta",
                   [](const QByteArray& start) {
                       // Meta differs on every page, through self, next and start, but data always
                       // holds the same order, so start=100 repeats start=0 once meta is set
                       // aside.
                       return R"({"data":[{"id":1}],"meta":{"links":{"self":"/orders?start=)" + start +
                              R"(","next":"/orders?start=)" + QByteArray::number(start.toInt() + 100) +
                              R"("},"start":)" + start + "}}";
                   },
                   2, repeatOf(100, 0)},
        RepeatCase{"sendingTwoPagesInTurn",
                   [](const QByteArray& start) {
                       // start/100%2 alternates the order id between 0 and 1: start 200 gives 2%2
                       // = 0 and repeats start 0, not the page just before it, so each page is
                       // compared with every earlier one.
                       return R"({"data":)" + orders(start.toInt() / 100 % 2) +
                              R"(,"meta":{"links":{"next":"more"}}})";
                   },
                   3, repeatOf(200, 0)},
        // Only the page's content counts, not how its tokens are laid out.
        RepeatCase{"layingOutTheSamePageAnew",
                   [](const QByteArray& start) {
                       // Only start 0 is compact; later pages put blanks between tokens and carry
                       // a different next, so the page at start 100 still equals the first in
                       // content.
                       return start == "0"
                                  ? QByteArray(R"({"data":[{"id":1}],"meta":{"links":{"next":"more"}}})")
                                  : R"({ "data" : [ { "id" : 1 } ] , "meta" : { "links" : { "next" : ")" +
                                        start + R"(" } } })";
                   },
                   2, repeatOf(100, 0)},
        // A member named meta anywhere but in the page object itself is content.
        RepeatCase{"differingOnlyInAnOrdersMeta",
                   [](const QByteArray& start) {
                       // Each order carries the start in a meta of its own, so every page's data
                       // differs and none repeats; start 200 sends next null and ends the fetch
                       // after three pages.
                       return R"({"data":[{"id":1,"meta":{"start":)" + start +
                              R"(}}],"meta":{"links":{"next":)" + (start == "200" ? "null" : R"("more")") +
                              "}}}";
                   },
                   3, "<none>"},
        // Orders shipped while the fetch runs shift the offsets, so pages amid the list may come
        // back empty while more are announced: they repeat nothing, nor does the last page.
        RepeatCase{"emptyPagesAmidTheOrders",
                   [](const QByteArray& start) {
                       // n is the page index: page 0 has order 1, pages 1 and 2 are empty and
                       // identical, page 3 has order 2 and next null, and the text past it is
                       // never asked for.
                       const int n = start.toInt() / 100;
                       return n == 0   ? page(R"("more")", orders(1))
                              : n < 3  ? page(R"("more")")
                              : n == 3 ? page("null", orders(2))
                                       : QByteArray("past the last page");
                   },
                   4, "<none>"},
        RepeatCase{"emptyPageBeforeAnEmptyLastPage",
                   [](const QByteArray& start) { return start == "0" ? page(R"("more")") : page("null"); }, 2,
                   "<none>"},
        RepeatCase{
            "lastPageLikeAnEarlierOne",
            [](const QByteArray& start) { return page(start == "0" ? R"("more")" : "null", orders(1)); }, 2,
            "<none>"}),
    [](const auto& info) { return std::string(info.param.name); });

// A shop that announces more pages for ever but sends no order is ended at the offset limit,
// every page up to it stored.
TEST_F(FetchPages, endlessEmptyPagesEndAtTheOffsetLimit) {
    // With an offset limit of 500, the pages at start 0 through 400 are asked for and stored, five
    // in all, and the limit ends the fetch before a sixth request.
    TfProc_Cartovia limited(nullptr, {}, 500);
    limited.bindToDataModule(*dmCon);
    fCartoviaImportCmdC->bindToShopClient(limited);
    // Every reply has no orders and announces more pages.
    HttpServer endless([](const ReceivedRequest&) { return Reply::json(page(R"("more")")); });

    const QString failure =
        failureOf([&] { limited.getOrdersByCreatedAfter("magazin", endless.url("/api"), "api", "s"); });

    EXPECT_EQ(failure, "(getOrdersByCreatedAfter) Site-ul magazin anunta alte pagini si dupa 500 de comenzi; "
                       "preluarea s-a oprit");
    EXPECT_EQ(endless.requests().size(), 5);
    EXPECT_EQ(storedPages(), 5);
}

struct EndlessPageCase {
    const char* name;
    // The second reply of the case, built to break one limit on a single response.
    Reply reply;
    QString limit; // how the failure names the limit
    friend void PrintTo(const EndlessPageCase& c, std::ostream* out) { *out << c.name; }
};

class EndlessPage : public ShopFixture, public ::testing::WithParamInterface<EndlessPageCase> {};

// A page that never ends is cut off at a limit of one response; the failure names the shop, the
// limit and how much had arrived, and the pages stored before it stay.
TEST_P(EndlessPage, endsTheShopAtALimitOfOneResponse) {
    // The failure texts expected below name limits of 1 MB and 3 seconds, which match the 1024 *
    // 1024 and the 3000 ms given here.
    TfProc_Cartovia bounded(nullptr,
                            wc::http::Limits{std::chrono::milliseconds(2000), std::chrono::seconds(5),
                                             1024 * 1024, std::chrono::milliseconds(3000)});
    bounded.bindToDataModule(*dmCon);
    fCartoviaImportCmdC->bindToShopClient(bounded);
    // morePages makes the client ask for a second page, which gets the case's reply; only the
    // first page is stored, and it writes the only Incepe line.
    shop.enqueue(Reply::json(morePages()));
    shop.enqueue(GetParam().reply);

    const QString failure =
        failureOf([&] { bounded.getOrdersByCreatedAfter("magazin-z", shop.url("/api"), "api", "s"); });

    const QString expected =
        QStringLiteral("(getOrdersByCreatedAfter) Site-ul magazin-z: REST request failed: %1; ")
            .arg(GetParam().limit);
    // The byte count in the middle of the text is not fixed, so only its start and end are
    // compared.
    EXPECT_TRUE(failure.startsWith(expected) && failure.endsWith(" bytes had arrived"))
        << failure.toStdString();
    EXPECT_EQ(storedPages(), 1);
    EXPECT_EQ(memoShapes(), QStringList{"Incepe"});
}

INSTANTIATE_TEST_SUITE_P(
    Shops, EndlessPage,
    ::testing::Values(EndlessPageCase{"endlessChunkedBody", Reply::endlessChunks(),
                                      "Response larger than the limit of 1 MB"},
                      EndlessPageCase{"byteASecond", Reply::byteASecond(),
                                      "Response not complete within the limit of 3 seconds"},
                      EndlessPageCase{"hugeAnnouncedLength", Reply::hugeAnnouncedLength(),
                                      "Response of 2147483648 bytes announced, more than the limit of 1 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages that differ but never end: a next page at the offset limit is not asked for.
TEST_F(FetchPages, shopPagingOnToTheOffsetLimitIsEndedThere) {
    // With an offset limit of 300, both cases ask for the pages at start 0, 100 and 200.
    TfProc_Cartovia limited(nullptr, {}, 300);
    limited.bindToDataModule(*dmCon);
    fCartoviaImportCmdC->bindToShopClient(limited);
    // When lastStart is 200, the page at start 200 sends null and the fetch ends normally. When it
    // is 1000, that page still announces more, but the next page would sit at start 300, the
    // limit, so the fetch fails instead of asking.
    const struct {
        int lastStart;
        QString failure;
    } cases[] = {
        {200, "<none>"},
        {1000,
         "(getOrdersByCreatedAfter) Site-ul magazin anunta alte pagini si dupa 300 de comenzi; preluarea "
         "s-a oprit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastStart);
        // Each page's data is a list holding its own start, so no page repeats another.
        HttpServer endless([&](const ReceivedRequest& request) {
            const QByteArray start = QUrlQuery(QUrl(request.target)).queryItemValue("start").toUtf8();
            return Reply::json(page(start.toInt() < c.lastStart ? R"("more")" : "null", "[" + start + "]"));
        });
        // Stored pages accumulate across both cases, so each case's count is taken as a
        // difference.
        const int storedBefore = storedPages();

        EXPECT_EQ(
            failureOf([&] { limited.getOrdersByCreatedAfter("magazin", endless.url("/api"), "api", "s"); }),
            c.failure);

        EXPECT_EQ(endless.requests().size(), 3);
        EXPECT_EQ(storedPages() - storedBefore, 3);
    }
    // The memo lines of both cases in turn: three Incepe and a Sfarsit for the case that ends
    // normally, then three Incepe with no Sfarsit for the one that fails.
    EXPECT_EQ(memoShapes(),
              QStringList({"Incepe", "Incepe", "Incepe", "Sfarsit", "Incepe", "Incepe", "Incepe"}));
}

struct StatusCase {
    int status;
    QByteArray reason;
    QByteArray body;
    // Expected fetch result: for most statuses, EROARE text with the status and body; for 503 and
    // 500, only the status line.
    QString failure;
};

// Each case answers the second page with a status other than a plain success; 201 and 204 end the
// fetch as failures too.
class FailingStatus : public ShopFixture, public ::testing::WithParamInterface<StatusCase> {};

// The second page fails: the first stays stored, and the failed one writes no line.
TEST_P(FailingStatus, endsTheRetrievalAfterTheStoredPages) {
    const StatusCase& c = GetParam();
    shop.enqueue(Reply::json(morePages()));
    shop.enqueue(Reply::withStatus(c.status, c.reason, c.body));

    EXPECT_EQ(fetch(), c.failure);

    EXPECT_EQ(shop.requests().size(), 2);
    EXPECT_EQ(storedPages(), 1);
    EXPECT_EQ(memoShapes(), QStringList{"Incepe"});
    // The connection is closed even though the fetch failed.
    EXPECT_FALSE(dmCon->conZel.isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, FailingStatus,
    ::testing::Values(
        StatusCase{
            401, "Unauthorized", R"({"error":"Cheie API invalida"})",
            R"((getOrdersByCreatedAfter) EROARE! StatusCode = 401, Content = {"error":"Cheie API invalida"})"},
        StatusCase{404, "Not Found", "Pagina nu exista",
                   "(getOrdersByCreatedAfter) EROARE! StatusCode = 404, Content = Pagina nu exista"},
        StatusCase{204, "No Content", "", "(getOrdersByCreatedAfter) EROARE! StatusCode = 204, Content = "},
        StatusCase{201, "Created", "{}", "(getOrdersByCreatedAfter) EROARE! StatusCode = 201, Content = {}"},
        // A redirect status without a Location is the final answer.
        StatusCase{302, "Found", "", "(getOrdersByCreatedAfter) EROARE! StatusCode = 302, Content = "},
        StatusCase{503, "Service Unavailable", "in mentenanta", "HTTP/1.1 503 Service Unavailable"},
        StatusCase{500, "Internal Server Error", "stack trace", "HTTP/1.1 500 Internal Server Error"}));

// One redirect each of 301, 302, 303, 307 and 308, then the page. The final request must still be
// a GET carrying the same Authorization header as the first, and the page is stored once.
TEST_F(FetchPages, followsFiveRedirectsWithGetAndCredentials) {
    shop.enqueue(Reply::redirect(301, "/v3/a"));
    shop.enqueue(Reply::redirect(302, "/v3/b"));
    shop.enqueue(Reply::redirect(303, "/v3/c"));
    shop.enqueue(Reply::redirect(307, "/v3/d"));
    shop.enqueue(Reply::redirect(308, "/v3/orders?start=0"));
    shop.enqueue(Reply::json(lastPage()));

    EXPECT_EQ(fetch(), "<none>");

    const QList<ReceivedRequest> requests = shop.requests();
    ASSERT_EQ(requests.size(), 6);
    EXPECT_EQ(requests.last().target, "/v3/orders?start=0");
    EXPECT_EQ(requests.last().method, "GET");
    EXPECT_EQ(requests.last().header("Authorization"), requests.first().header("Authorization"));
    EXPECT_EQ(storedPages(), 1);
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Sfarsit"}));
}

// Six redirects in a row: the sixth exceeds the limit of five, so the fetch fails after six
// requests, with no page stored and no memo line.
TEST_F(FetchPages, sixthRedirectFailsBeforeAnyLine) {
    for (int i = 0; i < 6; ++i)
        shop.enqueue(Reply::redirect(302, "/api/v2/orders?hop=" + QByteArray::number(i)));

    EXPECT_EQ(fetch(), "REST request failed: Maximum number of redirections (5) exceeded");

    EXPECT_EQ(shop.requests().size(), 6);
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_EQ(storedPages(), 0);
}

// Both fetches share one client, so the cookie set by the first shop's reply is sent with the
// second shop's request, while the first request carried none.
TEST_F(FetchPages, cookieOfOneShopGoesWithTheNextShopsRequest) {
    shop.enqueue(Reply::json(lastPage()).with("Set-Cookie", "sesiune=abc123; Path=/"));
    shop.enqueue(Reply::json(lastPage()));

    EXPECT_EQ(fetch("magazin-a"), "<none>");
    EXPECT_EQ(fetch("magazin-b"), "<none>");

    const QList<ReceivedRequest> requests = shop.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests[0].hasHeader("Cookie"));
    EXPECT_EQ(requests[1].header("Cookie"), "sesiune=abc123");
}

// Limits with a one-second duration, against a shop that never replies: the fetch must end in a
// receive failure before any line is written or page stored.
TEST_F(FetchPages, stalledShopFailsAfterTheTimeOut) {
    TfProc_Cartovia quick(nullptr,
                          wc::http::Limits{std::chrono::milliseconds(2000), std::chrono::seconds(1)});
    quick.bindToDataModule(*dmCon);
    shop.enqueue(Reply::withFault(Reply::Fault::StallBeforeReply));

    const QString failure =
        failureOf([&] { quick.getOrdersByCreatedAfter("magazin", shop.url(), "api", "secret"); });

    EXPECT_TRUE(failure.startsWith("REST request failed: Error receiving data: (28) "))
        << failure.toStdString();
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_EQ(storedPages(), 0);
}

TEST_F(FetchPages, unreachableShopFailsWhileSending) {
    // Port 1 on the loopback address, where nothing is expected to listen, so the request fails
    // while sending and no line is written.
    const QString closedPort = QStringLiteral("http://127.0.0.1:1/api");

    const QString failure = fetch("magazin", closedPort);

    EXPECT_TRUE(failure.startsWith("REST request failed: Error sending data: (7) ")) << failure.toStdString();
    EXPECT_TRUE(memo().isEmpty());
}

// Fixture variant using PageLog::Real, so pages are parsed into log_cartovia rows.
class FetchIntoOrderLog : public ShopFixture {
protected:
    FetchIntoOrderLog() : ShopFixture(PageLog::Real) {}
};

// The second page has no data list. The failure must carry the text about it, order A-1 from the
// first page stays in log_cartovia, and both pages wrote an Incepe line with no Sfarsit after
// them.
TEST_F(FetchIntoOrderLog, refusalOfTheDatabaseEndsTheRetrievalWithItsText) {
    shop.enqueue(
        Reply::json(page(R"("p2")", R"([{"id":1,"number":"A-1","date_created":"2026-03-01T10:00:00"}])")));
    shop.enqueue(Reply::json(R"({"comenzi":[],"meta":{"links":{"next":null}}})"));

    const QString failure = fetch();

    EXPECT_TRUE(
        failure.contains(R"(Pagina primita de la site-ul magazin nu contine lista de comenzi "data")"))
        << failure.toStdString();
    EXPECT_EQ(database.scalar("select string_agg(nr_doc_site, ',') from log_cartovia"), "A-1");
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Incepe"}));
}

} // namespace
