#include "shop/PageDigest.h"

namespace wc {

void PageDigest::key(std::u16string_view name) {
    if (leftOut())
        return;
    if (depth_ == 1 && name == u"meta") {
        metaDue_ = true;
        return;
    }
    add('k', QStringView(name.data(), qsizetype(name.size())));
}

void PageDigest::scalar(QStringView written) {
    if (metaDue_)
        metaDue_ = false;
    else if (!leftOut())
        add('v', written);
}

void PageDigest::open(char bracket) {
    ++depth_;
    if (metaDue_) {
        metaDue_ = false;
        metaDepth_ = depth_;
    } else if (!leftOut()) {
        add(bracket);
    }
}

void PageDigest::close(char bracket) {
    if (!leftOut())
        add(bracket);
    else if (depth_ == metaDepth_)
        metaDepth_ = 0;
    --depth_;
}

// Each token is its kind, its length and its code units, so that no two different sequences of
// tokens feed the same bytes.
void PageDigest::add(char kind, QStringView text) {
    hash_.addData(QByteArrayView(&kind, 1));
    const qint64 length = text.size();
    hash_.addData(QByteArrayView(reinterpret_cast<const char*>(&length), sizeof length));
    hash_.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

} // namespace wc
