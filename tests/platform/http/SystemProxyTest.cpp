/*
 * Tests how the client picks a proxy: proxyForScheme takes an entry from a proxy list, and
 * bypassesProxy matches a host against a bypass list. On Windows, userProxyFor reads the user's
 * stored settings. The Windows fixture writes a settings record into the current user's registry
 * for one test and puts the earlier value back. It also clears the proxy environment variables so
 * that only the record decides. The last test sends a real client request through a local server
 * acting as the proxy.
 */
#include "http/SystemProxy.h"

#include "ClientFixture.h"

#include <QString>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <vector>
#endif

namespace wc::http::testing {
namespace {

// Each case gives a proxy list, the scheme asked for and the expected proxy, where an empty string
// means no proxy applies. name becomes the test's suffix.
struct SchemeCase {
    const char* name;
    const char* list;
    const char* scheme;
    const char* proxy;
};

class ProxyForScheme : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ProxyForScheme, takesTheSchemesEntryElseTheGeneralOne) {
    EXPECT_EQ(proxyForScheme(QString::fromUtf8(GetParam().list), QString::fromUtf8(GetParam().scheme)),
              QByteArray(GetParam().proxy));
}

// Entries are split on semicolons or blanks, and empty ones are skipped. A scheme=proxy entry
// serves only its scheme, matched without case, and beats a bare entry wherever it stands. A bare
// entry serves any scheme that has no entry of its own.
INSTANTIATE_TEST_SUITE_P(
    SystemProxy, ProxyForScheme,
    ::testing::Values(
        SchemeCase{"onlyOne", "proxy.corp:8080", "https", "proxy.corp:8080"},
        SchemeCase{"perScheme", "http=web.corp:80;https=tls.corp:443", "https", "tls.corp:443"},
        SchemeCase{"schemeWithoutCase", "HTTPS=tls.corp:443", "https", "tls.corp:443"},
        SchemeCase{"noEntryForTheScheme", "http=web.corp:80;ftp=f.corp:21", "https", ""},
        SchemeCase{"generalAfterOthers", "ftp=f.corp:21 any.corp:3128", "https", "any.corp:3128"},
        SchemeCase{"schemeBeatsGeneral", "any.corp:3128;https=tls.corp:443", "https", "tls.corp:443"},
        SchemeCase{"blanksAndEmptyEntries", " ; web.corp:80 ;; ", "http", "web.corp:80"},
        SchemeCase{"empty", "", "https", ""}),
    [](const auto& info) { return info.param.name; });

// direct is true when the host must skip the proxy.
struct BypassCase {
    const char* name;
    const char* bypass;
    const char* host;
    bool direct;
};

class BypassesProxy : public ::testing::TestWithParam<BypassCase> {};

TEST_P(BypassesProxy, matchesWholeHostsWithWildcards) {
    EXPECT_EQ(bypassesProxy(QString::fromUtf8(GetParam().bypass), QString::fromUtf8(GetParam().host)),
              GetParam().direct);
}

// Patterns match the whole host. <local> covers any name without a dot, and * is a wildcard, so
// *.corp.ro needs a label before the domain and 10.* covers an address prefix. Case is ignored,
// and patterns are separated by semicolons or blanks.
INSTANTIATE_TEST_SUITE_P(
    SystemProxy, BypassesProxy,
    ::testing::Values(BypassCase{"localNameWithoutDot", "<local>", "intranet", true},
                      BypassCase{"localNotForDottedName", "<local>", "shop.example", false},
                      BypassCase{"wildcardDomain", "<local>;*.corp.ro", "erp.corp.ro", true},
                      BypassCase{"wildcardNotTheDomainItself", "*.corp.ro", "corp.ro", false},
                      BypassCase{"wholeHostOnly", "corp.ro", "shop.corp.ro.example", false},
                      BypassCase{"withoutCase", "SHOP.Example", "shop.example", true},
                      BypassCase{"addressPrefix", "10.*;192.168.*", "192.168.1.20", true},
                      BypassCase{"blankSeparated", "a.example b.example", "b.example", true},
                      BypassCase{"emptyList", "", "shop.example", false}),
    [](const auto& info) { return info.param.name; });

#ifdef Q_OS_WIN
// The user's proxy settings as Windows keeps them (the record Internet Options writes), set for
// one test and put back after it, with libcurl's proxy variables out of the way meanwhile.
class UserProxySettings : public ::testing::Test {
protected:
    // The fixture replaces this value; the key is created if it is absent and opened for both
    // reading and writing.
    static constexpr const wchar_t* kKey =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
    static constexpr const wchar_t* kValue = L"DefaultConnectionSettings";

    // The proxy variables are saved and unset first because proxyVariableDecidesInstead shows that
    // one of them overrides the stored settings. Only variables that were set are remembered, so
    // TearDown knows which ones to put back.
    void SetUp() override {
        for (const char* name : kVariables) {
            if (qEnvironmentVariableIsSet(name))
                variables_.push_back({name, qgetenv(name)});
            qunsetenv(name);
        }
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                  &key_, nullptr),
                  ERROR_SUCCESS);
        // The first query, with a null buffer, only learns the size; the second reads the bytes
        // into a buffer of that size. An absent value leaves saved_ empty, so TearDown deletes the
        // value rather than writing one.
        DWORD size = 0;
        if (RegQueryValueExW(key_, kValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
            saved_.emplace(size);
            RegQueryValueExW(key_, kValue, nullptr, nullptr, saved_->data(), &size);
        }
    }

    // Every listed variable is unset before the restore, which removes any variable a test set,
    // such as https_proxy, and then puts back exactly those that existed before.
    void TearDown() override {
        if (saved_)
            RegSetValueExW(key_, kValue, 0, REG_BINARY, saved_->data(), DWORD(saved_->size()));
        else
            RegDeleteValueW(key_, kValue);
        RegCloseKey(key_);
        for (const char* name : kVariables)
            qunsetenv(name);
        for (const auto& [name, value] : variables_)
            qputenv(name, value);
    }

    // A fixed proxy with its bypass list, no script and no detection.
    void setProxy(const QByteArray& proxy, const QByteArray& bypass) {
        QByteArray record;
        // Appends value as four bytes, low byte first: 0x46 becomes the bytes 46 00 00 00.
        const auto number = [&record](quint32 value) {
            for (int i = 0; i < 4; ++i)
                record.append(char((value >> (8 * i)) & 0xff));
        };
        number(0x46); // the record's version
        number(1);    // how often it was changed
        number(0x3);  // direct, and through the fixed proxy
        // Each text is preceded by its length in bytes, so proxy.corp.ro:3128 is written as the
        // number 18 followed by its 18 characters.
        number(quint32(proxy.size()));
        record.append(proxy);
        number(quint32(bypass.size()));
        record.append(bypass);
        number(0); // no automatic-configuration script
        record.append(QByteArray(32, '\0'));
        ASSERT_EQ(RegSetValueExW(key_, kValue, 0, REG_BINARY,
                                 reinterpret_cast<const BYTE*>(record.constData()), DWORD(record.size())),
                  ERROR_SUCCESS);
    }

private:
    // These environment variables are cleared for each test and restored afterwards.
    static constexpr const char* kVariables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                                 "ALL_PROXY"};
    HKEY key_ = nullptr;
    // Empty when the value did not exist before the test, which TearDown takes as a cue to delete
    // it.
    std::optional<std::vector<BYTE>> saved_;
    std::vector<std::pair<const char*, QByteArray>> variables_;
};

// shop.example is outside the bypass list, so it gets the proxy. erp.corp.ro matches *.corp.ro and
// intranet has no dot, so it matches <local>; both go direct, which shows as an empty result.
TEST_F(UserProxySettings, fixedProxyServesTheShopsAndItsBypassListGoesDirect) {
    setProxy("proxy.corp.ro:3128", "<local>;*.corp.ro");
    EXPECT_EQ(userProxyFor("https://shop.example/api/orders"), QByteArray("proxy.corp.ro:3128"));
    EXPECT_EQ(userProxyFor("http://erp.corp.ro/api"), QByteArray());
    EXPECT_EQ(userProxyFor("http://intranet/api"), QByteArray());
}

// With a proxy variable set, userProxyFor gives no answer at all (nullopt), which differs from the
// empty result that means go direct.
TEST_F(UserProxySettings, proxyVariableDecidesInstead) {
    setProxy("proxy.corp.ro:3128", "");
    qputenv("https_proxy", "http://other.corp.ro:8080");
    EXPECT_EQ(userProxyFor("https://shop.example/api/orders"), std::nullopt);
}

// The .invalid host cannot be resolved, so the request can only succeed through the proxy. The
// proxy receives the full absolute URL as the request target.
TEST_F(UserProxySettings, shopIsFetchedThroughTheProxy) {
    test::HttpServer proxy;
    proxy.enqueue(test::Reply::json("{}"));
    setProxy("127.0.0.1:" + QByteArray::number(proxy.port()), "");
    Client client{shortLimits()};
    client.setBaseUrl(QStringLiteral("http://shop.invalid/api"));
    client.get(ordersRequest());
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests().front().target, QByteArray("http://shop.invalid") + kOrdersTarget);
}
#endif

} // namespace
} // namespace wc::http::testing
