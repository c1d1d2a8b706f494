// A shop's page as the client reads it: any text gives an answer or a failure. The bytes are
// taken both as UTF-8 and as UTF-16 code units, so that unpaired surrogates reach the reader.
#include "core/Failure.h"
#include "shop/OrderPage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void read(const QString& text) {
    try {
        wc::OrderPage(text).isLast();
    } catch (const wc::Failure&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size_t(units.size()) * sizeof(QChar));
    read(units);
    return 0;
}
