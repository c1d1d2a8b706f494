// The page reader on its own: every text the JSON grammar allows is read, whatever a value
// would convert to, and nothing else is.
#include "shop/OrderPage.h"
#include "support/FailureOf.h"

#include <gtest/gtest.h>

using wc::OrderPage;
using wc::test::failureOf;

namespace {

// A last page that carries the value as one of its members.
QString pageHolding(const QString& value) {
    return QStringLiteral(R"({"v":%1,"meta":{"links":{"next":null}}})").arg(value);
}

// "last", "more", or the failure's text.
QString readingOf(const QString& text) {
    QString outcome;
    const QString failure = failureOf([&] { outcome = OrderPage(text).isLast() ? "last" : "more"; });
    return failure == "<none>" ? outcome : failure;
}

// The single text that every malformed page fails with, whatever is wrong with it.
const QString kParse = QStringLiteral("(getOrdersByCreatedAfter) Eroare la parsare Json");

TEST(OrderPage, readsEveryValueTheGrammarAllows) {
    // Arrays nested 100000 deep and all closed: valid by the grammar, so the reader must accept
    // the page however deep it goes.
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    for (const QString& value :
         {// Numbers are never converted, so no range applies.
          QString("1e400"), QString("-1E+400"), QString("1e-400"), QString("0.000001e-999999999999"),
          QString(400, u'9'), QString("-0"), QString("0e0"), QString("-0.0E-00"), QString("12.5e3"),
          // A \u escape is one code unit, paired or not.
          QString(R"("\ud800")"), QString(R"("\udc00")"), QString(R"("\ud800x")"),
          QString(R"("\udbff\u0041")"), QString(R"("\udc00\ud800")"), QString(R"("\ud83d\ude00")"),
          QString(R"("\u0000")"), QString(R"("\uABCD\uabcd")"), QString(R"("\/\b\f\n\r\t\\\"")"),
          QString("\"\x7f\""), QString("\"") + QChar(0xDC00) + "\"",
          // Containers, also empty, with blanks and deeply nested.
          QString("{}"), QString("[]"), QString(R"({"":{},"a":[[],{}]})"),
          QString(" [ 1 , true ,false,null ] "), QString("{\r\n\t\"a\"\t:\n1 }"), deep}) {
        // Only the first 40 characters are printed on failure, so the deep case does not flood the
        // output.
        EXPECT_EQ(readingOf(pageHolding(value)), "last") << value.left(40).toStdString();
    }
}

TEST(OrderPage, refusesEveryValueTheGrammarDoesNot) {
    // The empty value leaves "v" followed directly by a comma, and a no-break space before 1 is
    // not a JSON blank, so both are refused like the rest.
    for (const QString& value : {QString("01"),
                                 QString("-"),
                                 QString("+1"),
                                 QString(".5"),
                                 QString("1."),
                                 QString("1.e3"),
                                 QString("1e"),
                                 QString("1e+"),
                                 QString("0x1"),
                                 QString("NaN"),
                                 QString("Infinity"),
                                 QString("-Infinity"),
                                 QString("1_0"),
                                 QString(R"("\x")"),
                                 QString(R"("\u12")"),
                                 QString(R"("\u12G4")"),
                                 QString(R"("\U0041")"),
                                 QString(R"("\)"),
                                 QString("\"a"),
                                 QString("\"tab\there\""),
                                 QString("\"line\nbreak\""),
                                 QString("\"") + QChar(0) + "\"",
                                 QString("'a'"),
                                 QString("tru"),
                                 QString("nul"),
                                 QString("True"),
                                 QString("nulll"),
                                 QString("[1,]"),
                                 QString("[,1]"),
                                 QString("[1 2]"),
                                 QString(R"({"a" 1})"),
                                 QString(R"({"a":})"),
                                 QString("{a:1}"),
                                 QString("{1:2}"),
                                 QString(R"({"a":1,})"),
                                 QString("["),
                                 QString("[}"),
                                 QString(""),
                                 QString(QChar(0)),
                                 QString(QChar(0xA0)) + "1"}) {
        // Each refusal must be the parse text and not a missing-meta text: the value is judged
        // before the path is looked up.
        EXPECT_EQ(readingOf(pageHolding(value)), kParse) << value.toStdString();
    }
}

// The path's names are compared after their escapes are resolved, as any JSON reader would.
TEST(OrderPage, findsThePathWhateverEscapesSpellIt) {
    // The escapes spell letters of meta and next, so the path is found and its null next reads as
    // last.
    EXPECT_EQ(readingOf(R"({"\u006deta":{"links":{"ne\u0078t":null}}})"), "last");
    // The escaped letter of links still resolves, and a lone low surrogate is a non-null next, so
    // another page follows.
    EXPECT_EQ(readingOf(R"({"meta":{"\u006Cinks":{"next":"\udc00"}}})"), "more");
    // An escaped zero code unit makes the name differ from meta, so the well-formed page fails for
    // lacking meta rather than with the parse text.
    EXPECT_EQ(readingOf(R"({"meta\u0000":{"links":{"next":null}}})"),
              "(getOrdersByCreatedAfter) Pagina nu contine obiectul meta");
}

// Only what the page object's own first "data" member holds makes it a page with orders.
TEST(OrderPage, holdsOrdersOnlyWhenItsDataHoldsAnything) {
    // meta's links carries its own "data" with an element, which must never count; its next is a
    // string, so no case reads as the last page.
    const QString meta = QStringLiteral(R"("meta":{"links":{"next":"more","data":[1]}})");
    // Each case gives the data member spliced into the page, or null for none, and whether the
    // page then holds orders.
    const struct {
        const char* data;
        bool holds;
    } cases[] = {
        {nullptr, false},
        {R"("data":null)", false},
        {R"("data":[])", false},
        {R"("data": [ ] )", false},
        {R"("data":{})", false},
        {R"("data":"orders")", false},
        {R"("data":[],"data":[{"id":1}])", false},
        {R"("other":[{"id":1}],"data":[])", false},
        {R"("data":[{"id":1}])", true},
        {R"("data":[null])", true},
        {R"("data":[[]])", true},
        {R"("data":{"id":1})", true},
        {R"("data":[{"id":1}],"data":[])", true},
        {R"("data":[],"more":{"data":[{"id":1}]})", false},
    };
    // The first "data" decides: [] then [{"id":1}] holds nothing, [{"id":1}] then [] holds, and a
    // data nested under another member is ignored.
    for (const auto& c : cases) {
        const QString page = c.data ? QStringLiteral("{%1,%2}").arg(QLatin1String(c.data), meta)
                                    : QStringLiteral("{%1}").arg(meta);
        const OrderPage read(page);
        EXPECT_EQ(read.holdsOrders(), c.holds) << page.toStdString();
        // The digest is empty exactly when the page holds no orders, so the two answers must agree
        // in every case.
        EXPECT_EQ(read.contentDigest().isEmpty(), !c.holds) << page.toStdString();
    }
}

} // namespace
