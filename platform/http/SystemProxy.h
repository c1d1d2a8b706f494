#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace wc::http {

// The proxy a Windows desktop has set for its user (Internet settings), as Windows' own HTTP
// stack would use it. libcurl reads only the proxy variables (http_proxy, https_proxy,
// all_proxy), which Windows users do not set: when none of them is set, the transfer takes this.

// Of a Windows proxy list ("host:port", or "http=host:port;https=host:port", entries separated
// by ';' or blanks), the proxy for the scheme: its own entry, else the first without a scheme;
// empty when there is none.
QByteArray proxyForScheme(QStringView list, QStringView scheme);

// Whether a Windows bypass list ("<local>;*.example.com;10.*") has host reached directly: an
// entry matches the whole host without regard to case, '*' standing for any run of characters;
// "<local>" matches a host name without a dot.
bool bypassesProxy(QStringView bypass, QStringView host);

// For one absolute URL, what the transfer sets as its proxy: a proxy, or an empty text for a
// direct connection; nothing when libcurl's variables or no setting of the user's decide (and
// always on systems other than Windows). An automatic-configuration script or automatic
// detection is asked first; when it cannot be fetched or run, the fixed proxy applies.
std::optional<QByteArray> userProxyFor(const QByteArray& url);

} // namespace wc::http
