#pragma once

#include <QtGlobal>

#include <chrono>

namespace wc::http {

// Limits of one exchange. Tests lower them; the system keeps the defaults.
struct Limits {
    // Resolving the host name and connecting, including the secure channel's handshake.
    std::chrono::milliseconds connect{30'000};
    // Sending the request or receiving the response without a single byte of progress.
    std::chrono::seconds stall{30};
    // One response as a whole, however steadily it arrives: its bytes (head and body; a page of
    // orders is kilobytes, rarely a few megabytes), and the time from sending the request to its
    // last byte.
    qint64 responseBytes = 64 * 1024 * 1024;
    std::chrono::milliseconds responseTime{5 * 60 * 1000};
};

} // namespace wc::http
