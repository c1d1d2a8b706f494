#pragma once

#include "http/CurlHandles.h"
#include "http/Limits.h"
#include "http/Response.h"

#include <array>

namespace wc::http {

// One libcurl easy handle run on a multi handle, so that waiting can hand control to the idle
// hook. Both handles live as long as the transfer: the easy handle keeps the cookie store of
// the whole run, the multi handle the open connections for keep-alive.
class Transfer {
public:
    Transfer(Limits limits, const char* userAgent);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // One GET to url with exactly these header fields, without following redirects.
    // Raises HttpError (Sending or Receiving) when no complete response arrives, and
    // (ResponseTooLarge or ResponseTooLong) when the response exceeds its limits.
    Response get(const QByteArray& url, const QList<HeaderField>& headers);

    // What libcurl hands over of the response, counted against its size; false when the
    // response has grown beyond it or memory ran out, which ends the transfer.
    bool takeHeadLine(QByteArrayView line);
    bool takeBody(QByteArrayView data);

private:
    CURLcode perform();
    bool admit(qsizetype bytes);
    [[noreturn]] void fail(CURLcode code) const;

    // The easy handle points at the last exchange's header list, so that list outlives it.
    HeaderList headers_;
    EasyHandle easy_;
    MultiHandle multi_;
    Limits limits_;
    Response received_;
    qint64 arrived_ = 0;
    qint64 announced_ = -1; // the body's declared length, when beyond the limit
    bool tooLarge_ = false;
    bool outOfMemory_ = false;
    std::array<char, CURL_ERROR_SIZE> errorText_{};
};

} // namespace wc::http
