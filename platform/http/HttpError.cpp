/*
 * Composes the messages of HttpError's named constructors. Each one picks a Kind and a libcurl
 * code (0 when none applies) and builds the text, most of it prefixed "REST request failed: ".
 * Sizes and durations are written in the largest whole unit. The constructor is private, so these
 * factories are the only way to make an HttpError.
 */
#include "http/HttpError.h"

#include <utility>

namespace wc::http {
namespace {
QString requestFailed(const QString& detail) {
    return QStringLiteral("REST request failed: ") + detail;
}

// A whole number of mebibytes reads as MB, anything else as bytes. For example, 67108864 gives "64
// MB" and 1000 gives "1000 bytes". Zero fails the positive check and reads "0 bytes".
QString bytesText(qint64 bytes) {
    constexpr qint64 kMegabyte = 1024 * 1024;
    return bytes > 0 && bytes % kMegabyte == 0 ? QStringLiteral("%1 MB").arg(bytes / kMegabyte)
                                               : QStringLiteral("%1 bytes").arg(bytes);
}

// Tries minutes, then seconds, then milliseconds. For example, 300000 gives "5 minutes", 30000
// gives "30 seconds" and 1500 gives "1500 ms". Zero skips the minutes case and reads "0 seconds".
QString durationText(std::chrono::milliseconds duration) {
    const qint64 ms = duration.count();
    if (ms > 0 && ms % 60'000 == 0)
        return QStringLiteral("%1 minutes").arg(ms / 60'000);
    if (ms % 1000 == 0)
        return QStringLiteral("%1 seconds").arg(ms / 1000);
    return QStringLiteral("%1 ms").arg(ms);
}

QString arrivedText(qint64 arrived) {
    return QStringLiteral("; %1 bytes had arrived").arg(arrived);
}
} // namespace

HttpError::HttpError(Kind kind, int code, QString message)
    : Failure(std::move(message)), kind_(kind), code_(code) {}

HttpError HttpError::invalidUrl(const QString& url) {
    return HttpError(Kind::InvalidUrl, 0, QStringLiteral("Invalid URL: \"%1\"").arg(url));
}

HttpError HttpError::unavailable(const QString& text) {
    return HttpError(Kind::Sending, 0, requestFailed(text));
}

HttpError HttpError::transport(Kind kind, int code, const QString& text) {
    const QString stage = kind == Kind::Sending ? QStringLiteral("Error sending data: (%1) %2")
                                                : QStringLiteral("Error receiving data: (%1) %2");
    return HttpError(kind, code, requestFailed(stage.arg(QString::number(code), text)));
}

HttpError HttpError::tooManyRedirects(int limit) {
    return HttpError(
        Kind::TooManyRedirects, 0,
        requestFailed(QStringLiteral("Maximum number of redirections (%1) exceeded").arg(limit)));
}

HttpError HttpError::responseTooLarge(qint64 limit, qint64 arrived, qint64 announced) {
    // The announced length is named only when it alone exceeds the limit. A negative value (none
    // declared), or one within the limit, means the bytes themselves ran over, and that gets the
    // general text.
    const QString size = announced > limit
                             ? QStringLiteral("Response of %1 bytes announced, more than the limit of %2")
                                   .arg(QString::number(announced), bytesText(limit))
                             : QStringLiteral("Response larger than the limit of %1").arg(bytesText(limit));
    return HttpError(Kind::ResponseTooLarge, 0, requestFailed(size + arrivedText(arrived)));
}

HttpError HttpError::responseTooLong(std::chrono::milliseconds limit, qint64 arrived) {
    return HttpError(
        Kind::ResponseTooLong, 0,
        requestFailed(
            QStringLiteral("Response not complete within the limit of %1").arg(durationText(limit)) +
            arrivedText(arrived)));
}

} // namespace wc::http
