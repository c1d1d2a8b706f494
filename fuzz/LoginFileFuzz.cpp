// The remembered-login file as the login dialog reads it: any bytes give rows or a failure.
#include "core/Failure.h"
#include "memtable/StorageReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QList<wc::mem::FieldDef> fields{{QStringLiteral("company"), 200},
                                                 {QStringLiteral("username"), 200}};
    try {
        wc::mem::readStorage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                             QStringLiteral("dsLogin"), fields);
    } catch (const wc::Failure&) {
    }
    return 0;
}
