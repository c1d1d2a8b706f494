#include "http/Transfer.h"

#include "core/Idle.h"
#include "http/BodyText.h"
#include "http/HttpError.h"
#include "http/SystemProxy.h"

#include <new>

namespace wc::http {
namespace {

// A count other than the one given makes libcurl end the transfer.
size_t collectBody(char* data, size_t size, size_t count, void* transfer) {
    return static_cast<Transfer*>(transfer)->takeBody(QByteArrayView(data, qsizetype(size * count)))
               ? size * count
               : 0;
}

size_t collectHeadLine(char* data, size_t size, size_t count, void* transfer) {
    return static_cast<Transfer*>(transfer)->takeHeadLine(QByteArrayView(data, qsizetype(size * count)))
               ? size * count
               : 0;
}

// An empty value needs libcurl's "Name;" form: "Name:" would remove the field instead.
HeaderList headerList(const QList<HeaderField>& headers) {
    HeaderList list;
    for (const HeaderField& field : headers) {
        const QByteArray line = field.value.isEmpty() ? field.name + ';' : field.name + ": " + field.value;
        curl_slist* extended = libcurl().curl_slist_append(list.get(), line.constData());
        if (!extended)
            throw std::bad_alloc();
        (void)list.release();
        list.reset(extended);
    }
    return list;
}

// Keeps the easy handle on the multi handle for one transfer, also when waiting is cut short.
class Attachment {
public:
    Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        libcurl().curl_multi_add_handle(multi_, easy_);
    }
    ~Attachment() { libcurl().curl_multi_remove_handle(multi_, easy_); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

private:
    CURLM* multi_;
    CURL* easy_;
};

} // namespace

Transfer::Transfer(Limits limits, const char* userAgent) : limits_(limits) {
    const LibCurl& curl = libcurl();
    easy_.reset(curl.curl_easy_init());
    multi_.reset(curl.curl_multi_init());
    if (!easy_ || !multi_)
        throw std::bad_alloc();
    CURL* easy = easy_.get();
    // An empty cookie file name switches the in-memory cookie engine on without reading a file.
    curl.curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl.curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent);
    curl.curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The proxy is chosen for each URL (get): libcurl's standard variables (https_proxy,
    // no_proxy, ...), else on Windows the user's Internet settings.
    curl.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connect.count()));
    curl.curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(limits.stall.count()));
#ifdef _WIN32
    // Verify against the Windows certificate store rather than a bundle file.
    curl.curl_easy_setopt(easy, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_.data());
    curl.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectBody);
    curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl.curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, collectHeadLine);
    curl.curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
}

Response Transfer::get(const QByteArray& url, const QList<HeaderField>& headers) {
    const LibCurl& curl = libcurl();
    headers_ = headerList(headers);
    curl.curl_easy_setopt(easy_.get(), CURLOPT_URL, url.constData());
    curl.curl_easy_setopt(easy_.get(), CURLOPT_HTTPGET, 1L);
    const std::optional<QByteArray> proxy = userProxyFor(url);
    curl.curl_easy_setopt(easy_.get(), CURLOPT_PROXY, proxy ? proxy->constData() : nullptr);
    curl.curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, headers_.get());
    received_ = Response();
    arrived_ = 0;
    announced_ = -1;
    tooLarge_ = false;
    outOfMemory_ = false;
    errorText_[0] = '\0';
    const CURLcode result = perform();
    if (outOfMemory_)
        throw std::bad_alloc();
    if (tooLarge_)
        throw HttpError::responseTooLarge(limits_.responseBytes, arrived_, announced_);
    if (result != CURLE_OK)
        fail(result);
    received_.text = bodyText(received_.body, received_.header("Content-Type"));
    return std::move(received_);
}

bool Transfer::takeHeadLine(QByteArrayView line) {
    if (!admit(line.size()))
        return false;
    try {
        addHeadLine(received_, line);
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        return false;
    }
    // A body announced larger than the limit is refused before any of it is read. Only the field
    // just taken is looked at: a head of endless lines costs no more than its size.
    if (received_.headers.isEmpty() ||
        received_.headers.last().name.compare("Content-Length", Qt::CaseInsensitive) != 0)
        return true;
    bool announced = false;
    const qint64 length = received_.headers.last().value.toLongLong(&announced);
    if (announced && length > limits_.responseBytes) {
        announced_ = length;
        tooLarge_ = true;
        return false;
    }
    return true;
}

bool Transfer::takeBody(QByteArrayView data) {
    if (!admit(data.size()))
        return false;
    try {
        received_.body.append(data);
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        return false;
    }
    return true;
}

bool Transfer::admit(qsizetype bytes) {
    arrived_ += bytes;
    tooLarge_ = arrived_ > limits_.responseBytes;
    return !tooLarge_;
}

CURLcode Transfer::perform() {
    const Attachment attachment(multi_.get(), easy_.get());
    const auto started = std::chrono::steady_clock::now();
    auto lastIdle = started;
    for (;;) {
        int running = 0;
        const CURLMcode multiResult = libcurl().curl_multi_perform(multi_.get(), &running);
        if (multiResult != CURLM_OK)
            throw HttpError::transport(HttpError::Kind::Sending, multiResult,
                                       QString::fromUtf8(libcurl().curl_multi_strerror(multiResult)));
        if (running == 0)
            break;
        // A response that keeps arriving, however slowly, is cut off as a whole; leaving the
        // multi handle closes its connection.
        if (std::chrono::steady_clock::now() - started >= limits_.responseTime)
            throw HttpError::responseTooLong(limits_.responseTime, arrived_);
        libcurl().curl_multi_poll(multi_.get(), nullptr, 0, wc::kIdleSliceMs, nullptr);
        const auto now = std::chrono::steady_clock::now();
        if (now - lastIdle >= std::chrono::milliseconds(wc::kIdleSliceMs)) {
            lastIdle = now;
            wc::idle();
        }
    }
    int queued = 0;
    while (const CURLMsg* message = libcurl().curl_multi_info_read(multi_.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_.get())
            return message->data.result;
    }
    return CURLE_OK;
}

void Transfer::fail(CURLcode code) const {
    // Whatever fails once the request is out is a failure to receive the answer.
    long requestBytes = 0;
    libcurl().curl_easy_getinfo(easy_.get(), CURLINFO_REQUEST_SIZE, &requestBytes);
    const auto kind = requestBytes > 0 ? HttpError::Kind::Receiving : HttpError::Kind::Sending;
    const QString text =
        QString::fromUtf8(errorText_[0] != '\0' ? errorText_.data() : libcurl().curl_easy_strerror(code));
    throw HttpError::transport(kind, code, text);
}

} // namespace wc::http
