// A server's answer as libcurl hands it over: head lines up to the first empty one, then the
// body, which is turned into text by the Content-Type that the head names.
#include "http/BodyText.h"
#include "http/Response.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    wc::http::Response response;
    for (;;) {
        const qsizetype end = input.indexOf('\n');
        const QByteArrayView line = end < 0 ? input : input.first(end + 1);
        input = input.sliced(line.size());
        wc::http::addHeadLine(response, line);
        if (end < 0 || line == "\r\n" || line == "\n")
            break;
    }
    response.body = input.toByteArray();
    response.text = wc::http::bodyText(response.body, response.header("Content-Type"));
    (void)response.statusLine();
    return 0;
}
