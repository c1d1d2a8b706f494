#include "shop/OrderPage.h"

#include "core/Failure.h"
#include "shop/JsonEvents.h"
#include "shop/PageDigest.h"

#include <array>
#include <string_view>

namespace wc {

namespace {

constexpr char16_t kByteOrderMark = u'\xFEFF';
constexpr std::array<std::u16string_view, 3> kPath{u"meta", u"links", u"next"};

// Follows the events of one JSON value and notes how far the path meta, links, next leads:
// only the top object's first "meta", that object's first "links" and its first "next" count,
// and a step whose value is not an object ends the path there. No document is built.
class NextFinder : public JsonEvents {
public:
    bool topIsObject() const { return topIsObject_; }
    OrderPage::Next next() const { return next_; }

    void scalar(QStringView written) override {
        valueStarts(written == u"null" ? Value::Null : Value::Other);
    }
    void startArray() override {
        ++depth_;
        valueStarts(Value::Other);
    }
    void endArray() override { --depth_; }
    void startObject() override {
        if (depth_ == 0) {
            topIsObject_ = true;
            pathDepth_ = 1;
        }
        ++depth_;
        valueStarts(Value::Object);
    }
    void endObject() override {
        // Leaving a path object returns to the one that holds it; repeated names stay ignored.
        if (depth_ == pathDepth_)
            --pathDepth_;
        --depth_;
    }
    void key(std::u16string_view name) override {
        const qsizetype step = pathDepth_ - 1;
        if (depth_ == pathDepth_ && step >= 0 && step < qsizetype(kPath.size()) && !seen_[size_t(step)] &&
            name == kPath[size_t(step)]) {
            seen_[size_t(step)] = true;
            pending_ = int(step);
        }
    }

private:
    enum class Value { Object, Null, Other };

    // The value that just began settles the path step whose name came before it, if any.
    void valueStarts(Value value) {
        const int step = pending_;
        pending_ = -1;
        if (step == 2)
            next_ = value == Value::Null ? OrderPage::Next::Null : OrderPage::Next::Present;
        else if (step >= 0 && value == Value::Object) {
            pathDepth_ = depth_;
            next_ = step == 0 ? OrderPage::Next::NoLinks : OrderPage::Next::Absent;
        }
    }

    bool topIsObject_ = false;
    qsizetype depth_ = 0;
    // Depth of the innermost object of the path that we are in: the page 1, meta 2, links 3.
    qsizetype pathDepth_ = 0;
    int pending_ = -1;
    std::array<bool, 3> seen_{};
    OrderPage::Next next_ = OrderPage::Next::NoMeta;
};

// Follows the events of one JSON object and notes whether its first "data" member holds anything:
// an element of an array or a member of an object.
class DataFinder : public JsonEvents {
public:
    bool holdsAny() const { return holdsAny_; }

    void startObject() override { containerStarts(); }
    void startArray() override { containerStarts(); }
    void endObject() override { containerEnds(); }
    void endArray() override { containerEnds(); }
    void key(std::u16string_view name) override {
        if (depth_ == dataDepth_)
            holdsAny_ = true;
        else if (depth_ == 1 && !seen_ && name == u"data")
            seen_ = due_ = true;
    }
    void scalar(QStringView) override {
        valueStarts();
        due_ = false;
    }

private:
    void valueStarts() {
        if (depth_ == dataDepth_)
            holdsAny_ = true;
    }
    void containerStarts() {
        valueStarts();
        ++depth_;
        if (due_) {
            dataDepth_ = depth_;
            due_ = false;
        }
    }
    void containerEnds() {
        if (depth_ == dataDepth_)
            dataDepth_ = -1;
        --depth_;
    }

    int depth_ = 0;
    // The depth inside the data member's container while it is open, -1 otherwise.
    int dataDepth_ = -1;
    bool seen_ = false;
    bool due_ = false;
    bool holdsAny_ = false;
};

[[noreturn]] void missing(const char* what) {
    throw wc::Failure(
        QStringLiteral("(getOrdersByCreatedAfter) Pagina nu contine %1").arg(QLatin1String(what)));
}

} // namespace

OrderPage::OrderPage(const QString& bodyText) {
    QStringView text(bodyText);
    // The decoder has already taken the body's own mark; one still leading the text is skipped
    // for reading only, and the page is stored as it came.
    if (text.startsWith(QChar(kByteOrderMark)))
        text = text.sliced(1);
    NextFinder finder;
    if (!readJson(text, finder))
        throw wc::Failure(QStringLiteral("(getOrdersByCreatedAfter) Eroare la parsare Json"));
    if (!finder.topIsObject())
        throw wc::Failure(QStringLiteral("Invalid class typecast"));
    next_ = finder.next();
    // Further readings of a text known to be valid: they keep each reader to one job.
    DataFinder data;
    readJson(text, data);
    holdsOrders_ = data.holdsAny();
    if (!holdsOrders_)
        return;
    PageDigest digest;
    readJson(text, digest);
    contentDigest_ = digest.result();
}

bool OrderPage::isLast() const {
    switch (next_) {
    case Next::NoMeta:
        missing("obiectul meta");
    case Next::NoLinks:
        missing("obiectul meta.links");
    case Next::Absent:
        missing("meta.links.next");
    case Next::Null:
        return true;
    case Next::Present:
        break;
    }
    return false;
}

} // namespace wc
