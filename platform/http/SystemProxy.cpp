/*
 * Reads the user's proxy settings through WinHTTP and turns them into the proxy text the transfer
 * hands libcurl. userProxyFor steps aside when a libcurl proxy variable is set. Otherwise it asks
 * automatic configuration through one process-wide session, and falls back to the fixed proxy and
 * its bypass list. The two parsers split Windows' list formats. On other systems userProxyFor
 * always answers nothing.
 */
#include "http/SystemProxy.h"

#include <QRegularExpression>
#include <QUrl>

#ifdef _WIN32
#include <windows.h>

#include <winhttp.h>

#include <memory>
#include <mutex>
#endif

namespace wc::http {
namespace {

// Splits on ';' and then on spaces, dropping empty pieces, so "a:1; b:2 c:3" gives three entries.
QList<QStringView> entries(QStringView list) {
    QList<QStringView> found;
    for (QStringView entry : list.tokenize(u';'))
        for (QStringView part : entry.tokenize(u' ', Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                found.append(part.trimmed());
    return found;
}

} // namespace

// A matching scheme entry wins wherever it stands, and only the first scheme-less entry is kept as
// a fallback. For example, with "h:1;https=s:2" the scheme "https" gets "s:2" and the scheme
// "http" gets "h:1".
QByteArray proxyForScheme(QStringView list, QStringView scheme) {
    QStringView general;
    for (QStringView entry : entries(list)) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0) {
            if (general.isEmpty())
                general = entry;
        } else if (entry.first(equals).compare(scheme, Qt::CaseInsensitive) == 0) {
            return entry.sliced(equals + 1).toUtf8();
        }
    }
    return general.toUtf8();
}

bool bypassesProxy(QStringView bypass, QStringView host) {
    for (QStringView entry : entries(bypass)) {
        // For a dotted host, "<local>" does not end the search; the remaining entries are still
        // tried.
        if (entry.compare(u"<local>", Qt::CaseInsensitive) == 0) {
            if (!host.contains(u'.'))
                return true;
            continue;
        }
        // For example, "*.example.com" matches "a.example.com" but not "example.com", since the
        // dot is literal.
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(entry),
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(host).hasMatch())
            return true;
    }
    return false;
}

#ifdef _WIN32
namespace {

// The texts WinHTTP hands over, which the caller frees with GlobalFree.
struct GlobalText {
    void operator()(wchar_t* text) const { GlobalFree(text); }
};
using OwnedText = std::unique_ptr<wchar_t, GlobalText>;

QStringView view(const OwnedText& text) {
    return text ? QStringView(text.get()) : QStringView();
}

// An empty variable counts as unset here.
bool proxyVariableSet() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

// One WinHTTP session for the process, so that WinHTTP keeps the script it fetched (or what it
// detected) between requests; and once the automatic configuration has failed it is not asked
// again, as looking for a script that is not there can take seconds each time.
class AutomaticProxy {
public:
    // The session has no proxy of its own and no flags. A null session makes proxyFor answer
    // nothing from then on.
    AutomaticProxy()
        : session_(WinHttpOpen(L"wCartovia", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0)) {}
    ~AutomaticProxy() {
        if (session_)
            WinHttpCloseHandle(session_);
    }
    AutomaticProxy(const AutomaticProxy&) = delete;
    AutomaticProxy& operator=(const AutomaticProxy&) = delete;

    // What the automatic configuration says for the URL; nothing when it cannot be had.
    std::optional<QByteArray> proxyFor(const QUrl& url, const wchar_t* scriptUrl) {
        // The session and failed_ are shared by every thread of the process, so callers take
        // turns.
        const std::lock_guard lock(mutex_);
        if (!session_ || failed_)
            return std::nullopt;
        WINHTTP_AUTOPROXY_OPTIONS options{};
        if (scriptUrl) {
            options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
            options.lpszAutoConfigUrl = scriptUrl;
        } else {
            options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
            options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        }
        // Lets WinHTTP send the user's logon credentials when the script's server asks for them.
        options.fAutoLogonIfChallenged = TRUE;
        const QString address = url.toString(QUrl::FullyEncoded);
        WINHTTP_PROXY_INFO info{};
        if (!WinHttpGetProxyForUrl(session_, reinterpret_cast<const wchar_t*>(address.utf16()), &options,
                                   &info)) {
            // Any failure of this call switches automatic configuration off for the rest of the
            // process, whatever the URL.
            failed_ = true;
            return std::nullopt;
        }
        const OwnedText proxy(info.lpszProxy);
        const OwnedText bypass(info.lpszProxyBypass);
        // A direct-access answer, or a host on the returned bypass list, gives the empty text,
        // which means a direct connection.
        if (info.dwAccessType != WINHTTP_ACCESS_TYPE_NAMED_PROXY || bypassesProxy(view(bypass), url.host()))
            return QByteArray();
        return proxyForScheme(view(proxy), url.scheme());
    }

private:
    std::mutex mutex_;
    HINTERNET session_;
    bool failed_ = false;
};

} // namespace

std::optional<QByteArray> userProxyFor(const QByteArray& url) {
    // Nothing here leaves the choice to libcurl's own variables.
    if (proxyVariableSet())
        return std::nullopt;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings{};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&settings))
        return std::nullopt;
    const OwnedText autoConfigUrl(settings.lpszAutoConfigUrl);
    const OwnedText proxy(settings.lpszProxy);
    const OwnedText bypass(settings.lpszProxyBypass);
    const QUrl parsed(QString::fromUtf8(url));
    // The fixed proxy below applies only when automatic configuration is off or has answered
    // nothing.
    if (settings.fAutoDetect || autoConfigUrl) {
        // Created at the first URL that needs automatic configuration and kept for the process, so
        // its failure mark outlives each call.
        static AutomaticProxy automatic;
        if (std::optional<QByteArray> scripted = automatic.proxyFor(parsed, autoConfigUrl.get()))
            return scripted;
    }
    if (!proxy)
        return std::nullopt;
    if (bypassesProxy(view(bypass), parsed.host()))
        return QByteArray();
    return proxyForScheme(view(proxy), parsed.scheme());
}
#else
std::optional<QByteArray> userProxyFor(const QByteArray&) {
    return std::nullopt;
}
#endif

} // namespace wc::http
