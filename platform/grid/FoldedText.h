#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <optional>

namespace wc::grid {

// A cell's text case-folded, in UTF-16 units, folded only as far as a test reads it: a prefix
// test of a long text touches its first units alone. Made once and pointed at cell after cell,
// so that no allocation is made per cell.
class FoldedText {
public:
    // From stored UTF-8; bytes that are not valid UTF-8 are read as QString::fromUtf8 reads them.
    void reset(QByteArrayView utf8);
    void reset(QStringView text);

    // Whether there is a unit at `i`, folding up to it.
    bool has(qsizetype i) { return i < units_.size() || foldUpTo(i); }
    // The unit at `i`, once has(i) said there is one.
    char16_t at(qsizetype i) const { return units_[i]; }
    // Folds the rest and gives the whole.
    QStringView whole();
    // How many units have been folded so far.
    qsizetype foldedSoFar() const { return units_.size(); }
    // The text's UTF-8 bytes (after a byte-order mark), while it came as UTF-8 and nothing of it
    // has been folded.
    std::optional<QByteArrayView> unfoldedUtf8() const {
        if (!utf8_ || !units_.isEmpty())
            return std::nullopt;
        return QByteArrayView(in_, end_);
    }

    // An ASCII character folded: its lower case.
    static char16_t foldedAscii(uchar c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 0x20) : char16_t(c); }

private:
    // Run for every cell: a clear of what is already empty costs a call.
    void clearUnits() {
        if (!units_.isEmpty())
            units_.clear();
    }
    bool foldUpTo(qsizetype i);
    void foldAscii(qsizetype count);
    bool foldNextUtf8();
    void foldNextUtf16();
    void push(char32_t code);

    QVarLengthArray<char16_t, 256> units_;
    const uchar* in_ = nullptr; // UTF-8 still to fold
    const uchar* end_ = nullptr;
    bool utf8_ = false; // reset from UTF-8 and read as such so far
    QStringView utf16_; // UTF-16 still to fold
    QString fallback_;  // invalid UTF-8 as QString::fromUtf8 reads it
};

} // namespace wc::grid
