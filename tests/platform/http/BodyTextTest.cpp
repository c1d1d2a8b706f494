/*
 * Checks how bodyText turns response bytes into text using a Content-Type value. The charset
 * parameter picks the decoder, and types that are not text give a null string. Each BodyCase row
 * pairs a header and raw bytes with the expected string, and one parameterized test runs every
 * row.
 */
#include "http/BodyText.h"

#include <gtest/gtest.h>

namespace wc::http {
namespace {

struct BodyCase {
    const char* contentType;
    QByteArray body;
    QString expected;
};

class BodyTextTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyTextTest, decodesByCharsetOfContentType) {
    EXPECT_EQ(bodyText(GetParam().body, GetParam().contentType), GetParam().expected);
}

const QString kCafe = QStringLiteral("caf\u00e9 \u0218");
// The same bytes are read under three charset names, and the two names for one code page must give
// the same result.
const QByteArray kRomanianBytes = "\xAAtef\xE3ne\xBAti, \xDE"
                                  "ara \xFE"
                                  "ar\xE3 \xA9";
const QString kRomanian = QStringLiteral("\u015etef\u0103ne\u015fti, \u0162ara \u0163ar\u0103 ");

// The rows show that the charset parameter is found in any position, with any case of its name and
// with or without quotes. An unknown charset, the names locale and cp3, and a missing header all
// fall back to UTF-8. A leading UTF-8 byte order mark is dropped. Octet-stream, PDF, image and
// video bodies give a null QString even when a charset is named.
INSTANTIATE_TEST_SUITE_P(
    Types, BodyTextTest,
    ::testing::Values(
        BodyCase{"application/json; charset=utf-8", kCafe.toUtf8(), kCafe},
        BodyCase{"text/plain; charset=ISO-8859-1", "caf\xe9", QStringLiteral("caf\u00e9")},
        BodyCase{"text/plain;Charset=\"latin1\"", "caf\xe9", QStringLiteral("caf\u00e9")},
        BodyCase{"text/plain; format=flowed; charset=UTF-16LE", QByteArray("o\0k\0", 4),
                 QStringLiteral("ok")},
        // Charsets beyond Qt's own list, each with its own table: 0xA9 differs.
        BodyCase{"text/plain; charset=windows-1250", kRomanianBytes, kRomanian + QStringLiteral("\u00a9")},
        BodyCase{"text/plain; charset=\"ISO-8859-2\"", kRomanianBytes, kRomanian + QStringLiteral("\u0160")},
        BodyCase{"text/plain; charset=cp1250", kRomanianBytes, kRomanian + QStringLiteral("\u00a9")},
        BodyCase{"application/json; charset=x-no-such-charset", kCafe.toUtf8(), kCafe},
        BodyCase{"application/json; charset=locale", kCafe.toUtf8(), kCafe},
        // On Windows the code page of the reading thread, never the server's.
        BodyCase{"application/json; charset=cp3", kCafe.toUtf8(), kCafe},
        BodyCase{"text/html", kCafe.toUtf8(), kCafe}, BodyCase{"", kCafe.toUtf8(), kCafe},
        BodyCase{"application/json", "\xef\xbb\xbf{}", QStringLiteral("{}")},
        BodyCase{"application/octet-stream", "{}", QString()},
        BodyCase{"Application/PDF; charset=utf-8", "%PDF", QString()},
        BodyCase{"image/png", "\x89PNG", QString()}, BodyCase{"video/mp4", "....", QString()}));

// A byte that is invalid in the named charset becomes U+FFFD; it neither ends the text nor is
// dropped.
TEST(BodyText, replacesBytesInvalidInCharset) {
    EXPECT_EQ(bodyText("ok\xff", "text/plain; charset=utf-8"), QStringLiteral("ok\ufffd"));
}

} // namespace
} // namespace wc::http
