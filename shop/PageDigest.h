#pragma once

#include "shop/JsonEvents.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace wc {

// A SHA-256 digest of a page's content apart from its own "meta" members, taken from the events
// of its reading: two pages that differ only in meta (a link that echoes the offset asked for)
// have the same digest. Blanks between tokens do not count; every name, value and bracket does.
class PageDigest : public JsonEvents {
public:
    QByteArray result() const { return hash_.result(); }

    void startObject() override { open('{'); }
    void endObject() override { close('}'); }
    void startArray() override { open('['); }
    void endArray() override { close(']'); }
    void key(std::u16string_view name) override;
    void scalar(QStringView written) override;

private:
    void open(char bracket);
    void close(char bracket);
    void add(char kind, QStringView text = {});
    bool leftOut() const { return metaDue_ || metaDepth_ > 0; }

    QCryptographicHash hash_{QCryptographicHash::Sha256};
    int depth_ = 0;
    // The value of a member "meta" of the page object is next, or is open at this depth.
    bool metaDue_ = false;
    int metaDepth_ = 0;
};

} // namespace wc
