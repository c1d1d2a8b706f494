#include "grid/FilterCondition.h"

#include <algorithm>

namespace wc::grid {
namespace {

// Whether the text of `utf8` folded equals `folded`, an ASCII text, told from the bytes alone
// while they are ASCII: each is then one unit, and folding never makes more units than bytes.
// Nothing when a byte past ASCII comes first (a sign such as KELVIN may fold to a letter).
std::optional<bool> equalsAscii(QByteArrayView utf8, QStringView folded) {
    if (utf8.size() < folded.size())
        return false;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar c = uchar(utf8[i]);
        if (c >= 0x80)
            return std::nullopt;
        if (i == folded.size() || FoldedText::foldedAscii(c) != folded[i])
            return false;
    }
    return true;
}

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool likeMatch(FoldedText& text, QStringView pattern) {
    // Greedy matching that backtracks only to the last "%": linear for the usual patterns and
    // free of allocations, since it runs once per row on every keystroke.
    const qsizetype n = pattern.size();
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    for (;;) {
        if (p < n && pattern[p] == u'%') {
            while (p < n && pattern[p] == u'%')
                ++p;
            if (p == n)
                return true; // whatever follows matches
            starP = p - 1;
            starT = t;
        }
        if (!text.has(t))
            break;
        if (p < n && (pattern[p] == u'_' || pattern[p] == text.at(t))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    return p == n; // a "%" left in the pattern was taken at the top
}

FilterCondition::FilterCondition(Kind kind, QString text)
    : kind_(kind), text_(std::move(text)), folded_(text_.toCaseFolded()), asciiFolded_(isAscii(folded_)) {}

FilterCondition FilterCondition::fromText(const QString& text) {
    if (text.isEmpty())
        return {};
    const bool pattern = text.contains(u'%') || text.contains(u'_');
    return {pattern ? Kind::Pattern : Kind::Equal, text};
}

FilterCondition FilterCondition::equalTo(const QString& value) {
    return {Kind::Equal, value};
}

bool FilterCondition::matches(FoldedText& value) const {
    switch (kind_) {
    case Kind::None:
        return true;
    case Kind::Equal: {
        if (const std::optional<QByteArrayView> utf8 = value.unfoldedUtf8(); utf8 && asciiFolded_)
            if (const std::optional<bool> equal = equalsAscii(*utf8, folded_))
                return *equal;
        const qsizetype n = folded_.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (!value.has(i) || value.at(i) != folded_[i])
                return false;
        }
        return !value.has(n);
    }
    case Kind::Pattern:
        return likeMatch(value, folded_);
    }
    return true;
}

bool FilterCondition::matches(QStringView value) const {
    FoldedText folded;
    folded.reset(value);
    return matches(folded);
}

QString FilterCondition::describe(const QString& fieldName) const {
    if (kind_ == Kind::None)
        return {};
    QString quoted = text_;
    quoted.replace(u'\'', QStringLiteral("''"));
    const auto op = kind_ == Kind::Pattern ? QStringLiteral(" LIKE '") : QStringLiteral(" = '");
    return fieldName + op + quoted + u'\'';
}

} // namespace wc::grid
