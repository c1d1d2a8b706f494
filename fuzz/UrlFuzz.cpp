// URL joining: a base URL as a shop is configured with, and a redirect's Location resolved
// against the request URL built from it. The input's first line is the base URL, the rest the
// location.
#include "core/Failure.h"
#include "http/RequestUrl.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString baseUrl = QString::fromUtf8(lineEnd < 0 ? input : input.first(lineEnd));
    const QByteArray location = lineEnd < 0 ? QByteArray() : input.sliced(lineEnd + 1);
    try {
        const QByteArray url = wc::http::requestUrl(baseUrl, QStringLiteral("orders"),
                                                    {{QStringLiteral("start"), QStringLiteral("0")},
                                                     {QStringLiteral("limit"), QStringLiteral("100")}});
        const QByteArray next = wc::http::resolveLocation(url, location);
        (void)wc::http::sameOrigin(url, next);
    } catch (const wc::Failure&) {
    }
    return 0;
}
