#include "http/BodyText.h"

#include <QList>
#include <QStringDecoder>
#include <array>
#include <optional>

#ifdef Q_OS_WIN
#include <memory>
#include <mlang.h>
#include <windows.h>
#endif

namespace wc::http {
namespace {

struct ContentType {
    QByteArray mediaType;
    QByteArray charset;
};

QByteArray unquoted(QByteArrayView value) {
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        return value.sliced(1, value.size() - 2).toByteArray();
    return value.toByteArray();
}

ContentType parseContentType(QByteArrayView value) {
    ContentType result;
    const QList<QByteArray> parts = value.toByteArray().split(';');
    result.mediaType = parts.front().trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray param = parts[i].trimmed();
        const qsizetype equals = param.indexOf('=');
        if (equals > 0 && param.first(equals).trimmed().compare("charset", Qt::CaseInsensitive) == 0)
            result.charset = unquoted(param.sliced(equals + 1).trimmed());
    }
    return result;
}

// A charset Qt converts by name, its own or through ICU where Qt has it, but never the local
// 8-bit one: a server's charset never means this machine's.
std::optional<QStringDecoder> qtDecoderFor(const QByteArray& charset) {
    if (charset.isEmpty() ||
        QStringConverter::encodingForName(charset.constData()) == QStringConverter::System)
        return std::nullopt;
    QStringDecoder named(charset.constData());
    if (!named.isValid())
        return std::nullopt;
    return named;
}

#ifdef Q_OS_WIN
// COM for this thread while it is held, when the thread has not set it up already.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialised_)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
struct BstrFree {
    void operator()(BSTR text) const { SysFreeString(text); }
};

// IMultiLanguage's interface id, which MinGW-w64's import libraries leave out.
constexpr IID kMultiLanguageId = {
    0x275c23e1, 0x3747, 0x11d0, {0x9f, 0xea, 0x00, 0xaa, 0x00, 0x3f, 0x86, 0x46}};

// The code page of a charset named in Windows' own list of Internet charsets, the one its
// browsers and mail readers use; 0 when it names none.
UINT listedCodePage(const QByteArray& charset) {
    const ComApartment apartment;
    IMultiLanguage* found = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, kMultiLanguageId,
                                reinterpret_cast<void**>(&found))))
        return 0;
    const std::unique_ptr<IMultiLanguage, ComRelease> languages(found);
    const QString wide = QString::fromLatin1(charset);
    const std::unique_ptr<OLECHAR, BstrFree> name(
        SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.utf16()), UINT(wide.size())));
    MIMECSETINFO info{};
    if (!name || FAILED(languages->GetCharsetInfo(name.get(), &info)))
        return 0;
    return info.uiInternetEncoding;
}

// The code page a charset names: by Windows' list, or as "cp" and the code page's number (cp1250),
// a name that list leaves out but servers send.
UINT systemCodePage(const QByteArray& charset) {
    if (charset.size() > 2 && charset.first(2).compare("cp", Qt::CaseInsensitive) == 0) {
        bool number = false;
        const uint codePage = charset.sliced(2).toUInt(&number);
        if (number)
            return codePage;
    }
    return listedCodePage(charset);
}

// Without ICU, Qt on Windows converts only the Unicode encodings and Latin-1; the legacy charsets
// that shops still send (windows-1250, ISO-8859-2, ...) go through the system's code pages.
std::optional<QString> systemDecoded(const QByteArray& charset, const QByteArray& body) {
    const UINT codePage = charset.isEmpty() ? 0 : systemCodePage(charset);
    // The pseudo code pages (cp0 to cp3) stand for this machine's own, never a server's.
    if (codePage <= CP_THREAD_ACP || !IsValidCodePage(codePage))
        return std::nullopt;
    if (body.isEmpty())
        return QString();
    const int length = MultiByteToWideChar(codePage, 0, body.constData(), int(body.size()), nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, body.constData(), int(body.size()),
                        reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}
#endif

} // namespace

bool isBinaryMediaType(QByteArrayView mediaType) {
    static constexpr std::array binaryTypes{
        "application/octet-stream",    "application/zip", "application/gzip",
        "application/x-gzip",          "application/pdf", "application/x-tar",
        "application/x-7z-compressed",
    };
    for (const char* type : binaryTypes) {
        if (mediaType == type)
            return true;
    }
    for (const char* family : {"image/", "audio/", "video/", "font/"}) {
        if (mediaType.startsWith(family))
            return true;
    }
    return false;
}

QString bodyText(const QByteArray& body, QByteArrayView contentType) {
    const ContentType type = parseContentType(contentType);
    if (isBinaryMediaType(type.mediaType))
        return {};
    // A leading byte order mark is the decoder's: it names the encoding, is no part of the text,
    // and so never reaches the page that is stored.
    if (std::optional<QStringDecoder> decoder = qtDecoderFor(type.charset))
        return decoder->decode(body);
#ifdef Q_OS_WIN
    if (std::optional<QString> text = systemDecoded(type.charset, body))
        return *std::move(text);
#endif
    return QStringDecoder(QStringConverter::Utf8).decode(body);
}

} // namespace wc::http
