#pragma once

#include <QByteArray>
#include <QString>

namespace wc {

// What a page of a shop's order list says about the next page. The whole text is checked to
// be one JSON value, but only the member path meta, links, next and a digest of the content are
// kept: the page itself travels to the database as received, so no document of it is built.
class OrderPage {
public:
    // Raises a failure when the text is not one JSON value, or when that value is not an object.
    // Any text the grammar allows is one, however large its numbers or whatever its escapes hold:
    // no value is converted, so a server's page can reach no limit or check of a JSON library.
    explicit OrderPage(const QString& bodyText);

    // Whether meta.links.next is the literal null; any other value means another page follows.
    // Raises a failure naming the step of the path that the page lacks.
    bool isLast() const;

    // Whether meta.links.next is the literal null, without raising for a page that lacks the path.
    bool announcesEnd() const { return next_ == Next::Null; }

    // Whether the page's top-level "data" member holds anything: an array with an element or an
    // object with a member. Missing, null, empty or a plain value, the page holds no order.
    bool holdsOrders() const { return holdsOrders_; }

    // A digest of the page's content apart from its top-level "meta" member: equal for two pages
    // that differ only there, as a shop's pages do that it sends again under another offset.
    // Taken only for a page that holds orders; empty otherwise.
    const QByteArray& contentDigest() const { return contentDigest_; }

    // How far the path meta, links, next was found, each step taken from the first member of
    // its name in an object.
    enum class Next { NoMeta, NoLinks, Absent, Null, Present };

private:
    Next next_ = Next::NoMeta;
    bool holdsOrders_ = false;
    QByteArray contentDigest_;
};

} // namespace wc
