#include "http/SystemProxy.h"

#include <QString>
#include <gtest/gtest.h>

namespace wc::http {
namespace {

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

} // namespace
} // namespace wc::http
