#include "grid/FoldedText.h"

#include <algorithm>
#include <limits>

namespace wc::grid {
namespace {
// ASCII is folded this far ahead of what is read: a few units more cost less than a call each.
constexpr qsizetype kAsciiStep = 8;
} // namespace

void FoldedText::reset(QByteArrayView utf8) {
    clearUnits();
    utf16_ = {};
    utf8_ = true;
    in_ = reinterpret_cast<const uchar*>(utf8.data());
    end_ = in_ + utf8.size();
    // A leading byte-order mark is dropped, as QString::fromUtf8 drops it.
    if (end_ - in_ >= 3 && in_[0] == 0xEF && in_[1] == 0xBB && in_[2] == 0xBF)
        in_ += 3;
}

void FoldedText::reset(QStringView text) {
    clearUnits();
    in_ = end_ = nullptr;
    utf8_ = false;
    utf16_ = text;
}

QStringView FoldedText::whole() {
    foldUpTo(std::numeric_limits<qsizetype>::max() - 1);
    return QStringView(units_.constData(), units_.size());
}

bool FoldedText::foldUpTo(qsizetype i) {
    while (units_.size() <= i) {
        if (in_ < end_) {
            if (*in_ < 0x80) {
                foldAscii(std::max(i + 1 - units_.size(), kAsciiStep));
            } else if (!foldNextUtf8()) {
                // The rest is read as everywhere else, with what is not UTF-8 replaced; what came
                // before was valid, so the whole reads as QString::fromUtf8 would read it.
                fallback_ = QString::fromUtf8(reinterpret_cast<const char*>(in_), qsizetype(end_ - in_));
                in_ = end_ = nullptr;
                utf8_ = false;
                utf16_ = fallback_;
            }
        } else if (!utf16_.isEmpty()) {
            foldNextUtf16();
        } else {
            return false;
        }
    }
    return true;
}

// Most texts are mostly ASCII: a run of it is folded without decoding, at most `count` units.
void FoldedText::foldAscii(qsizetype count) {
    const uchar* stop = in_ + std::min(count, qsizetype(end_ - in_));
    const uchar* run = in_;
    while (run < stop && *run < 0x80)
        ++run;
    const qsizetype at = units_.size();
    units_.resize(at + qsizetype(run - in_));
    char16_t* out = units_.data() + at;
    for (; in_ < run; ++in_)
        *out++ = foldedAscii(*in_);
}

void FoldedText::push(char32_t code) {
    const char32_t folded = QChar::toCaseFolded(code);
    if (QChar::requiresSurrogates(folded)) {
        units_.append(QChar::highSurrogate(folded));
        units_.append(QChar::lowSurrogate(folded));
    } else {
        units_.append(char16_t(folded));
    }
}

bool FoldedText::foldNextUtf8() {
    const uchar lead = *in_;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> extra);
    bool valid = lead >= 0xC2 && lead <= 0xF4 && end_ - in_ > extra;
    for (int k = 1; valid && k <= extra; ++k) {
        valid = (in_[k] & 0xC0) == 0x80;
        code = code << 6 | (in_[k] & 0x3F);
    }
    const char32_t lowest = extra == 3 ? 0x10000 : extra == 2 ? 0x800 : 0x80;
    if (!valid || code < lowest || code > 0x10FFFF || QChar::isSurrogate(code))
        return false;
    in_ += extra + 1;
    push(code);
    return true;
}

void FoldedText::foldNextUtf16() {
    const char16_t c = utf16_.front().unicode();
    if (c < 0x80) {
        units_.append(foldedAscii(uchar(c)));
        utf16_ = utf16_.sliced(1);
    } else if (QChar::isHighSurrogate(c) && utf16_.size() > 1 && utf16_[1].isLowSurrogate()) {
        push(QChar::surrogateToUcs4(c, utf16_[1].unicode()));
        utf16_ = utf16_.sliced(2);
    } else {
        units_.append(QChar::toCaseFolded(c));
        utf16_ = utf16_.sliced(1);
    }
}

} // namespace wc::grid
