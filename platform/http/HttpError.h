#pragma once

#include "core/Failure.h"

#include <chrono>

namespace wc::http {

// A failure of the HTTP layer itself, kept apart from the statuses that servers answer with.
class HttpError : public wc::Failure {
public:
    enum class Kind {
        InvalidUrl,       // the request URL could not be formed; nothing was sent
        Sending,          // resolving, connecting, the secure channel or sending the request failed
        Receiving,        // the request went out but no complete answer came back
        TooManyRedirects, // the redirect limit of one exchange was reached
        ResponseTooLarge, // the response announced or sent more bytes than its limit
        ResponseTooLong,  // the response did not complete within its time limit
    };

    static HttpError invalidUrl(const QString& url);
    // libcurl itself could not be had; text: what the loader said. Nothing was sent.
    static HttpError unavailable(const QString& text);
    // code: libcurl's result code; text: its detailed description of this failure.
    static HttpError transport(Kind kind, int code, const QString& text);
    static HttpError tooManyRedirects(int limit);
    // arrived: the bytes of the response received when it was cut off, head included;
    // announced: the body's declared length, or a negative number when none was declared.
    static HttpError responseTooLarge(qint64 limit, qint64 arrived, qint64 announced);
    static HttpError responseTooLong(std::chrono::milliseconds limit, qint64 arrived);

    // Whether the response was cut off at one of its limits rather than failing by itself.
    bool isResponseLimit() const noexcept {
        return kind_ == Kind::ResponseTooLarge || kind_ == Kind::ResponseTooLong;
    }

    Kind kind() const noexcept { return kind_; }
    // libcurl's result code for Sending and Receiving failures, otherwise 0.
    int code() const noexcept { return code_; }

private:
    HttpError(Kind kind, int code, QString message);

    Kind kind_;
    int code_;
};

} // namespace wc::http
