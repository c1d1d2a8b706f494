#include "db/ConnectParams.h"

#include <QProcessEnvironment>

namespace wc::db {
namespace {

// A name below a device, which no file system lets exist; libpq treats it as a missing file.
#ifdef _WIN32
constexpr char kNoFile[] = "NUL\\none";
#else
constexpr char kNoFile[] = "/dev/null/none";
#endif

} // namespace

ConnectParams::ConnectParams() {
    // The key and the revocation list are read only along with these two certificates.
    for (const char* keyword : {"sslrootcert", "sslcert", "passfile"})
        set(keyword, kNoFile);
}

ConnectParams::~ConnectParams() {
    for (QByteArray& value : values_)
        value.fill('\0');
}

void ConnectParams::set(const char* keyword, QByteArray value) {
    keywords_.push_back(keyword);
    values_.push_back(std::move(value));
}

const char* const* ConnectParams::keywords() {
    keywordList_ = keywords_;
    keywordList_.push_back(nullptr);
    return keywordList_.data();
}

const char* const* ConnectParams::values() {
    valueList_.clear();
    for (const QByteArray& value : values_)
        valueList_.push_back(value.constData());
    valueList_.push_back(nullptr);
    return valueList_.data();
}

void forgetLibpqEnvironment() {
    // Windows matches variable names without regard to case.
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (name.startsWith(QLatin1String("PG"), Qt::CaseInsensitive))
            qunsetenv(name.toLocal8Bit().constData());
}

} // namespace wc::db
