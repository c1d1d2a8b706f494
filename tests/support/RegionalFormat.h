#pragma once

#include <QLocale>

namespace wc::test {

// Sets the operators' regional format for the length of a test and restores the previous one.
class RegionalFormat {
public:
    explicit RegionalFormat(const QLocale& locale) { QLocale::setDefault(locale); }
    ~RegionalFormat() { QLocale::setDefault(previous_); }
    RegionalFormat(const RegionalFormat&) = delete;
    RegionalFormat& operator=(const RegionalFormat&) = delete;

private:
    QLocale previous_;
};

} // namespace wc::test
