#include "grid/Ranking.h"

#include "grid/FoldedText.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wc::grid {
namespace {

#ifdef Q_OS_WIN
// The collator's order, compared and as keys that compare as bytes. Qt's sort keys on Windows
// hold the system's key bytes as UTF-16 units, half of them never written, and so order neither
// as the bytes nor as the collator compares. Both are taken from the system here, alike: the
// collator's language, case and punctuation settings.
class Collation {
public:
    explicit Collation(const QCollator& collator)
        : locale_(collator.locale().bcp47Name()),
          flags_((collator.caseSensitivity() == Qt::CaseInsensitive ? NORM_IGNORECASE : 0u) |
                 (collator.ignorePunctuation() ? NORM_IGNORESYMBOLS : 0u) |
                 (collator.numericMode() ? DWORD(SORT_DIGITSASNUMBERS) : 0u)) {}

    // As QCollator compares: an empty text first; a failed comparison as equal.
    int compare(QStringView a, QStringView b) const {
        if (a.isEmpty() || b.isEmpty())
            return int(!a.isEmpty()) - int(!b.isEmpty());
        const int result = CompareStringEx(name(), flags_, units(a), int(a.size()), units(b), int(b.size()),
                                           nullptr, nullptr, 0);
        return result == 0 ? 0 : result - CSTR_EQUAL;
    }

    // Empty for an empty text (which so comes first) and where the system cannot map it.
    QByteArray key(QStringView text) const {
        QByteArray key;
        if (!text.isEmpty())
            key.resize(map(text, nullptr, 0)); // LCMAP_SORTKEY counts bytes
        if (!key.isEmpty())
            key.resize(map(text, reinterpret_cast<LPWSTR>(key.data()), int(key.size())));
        return key;
    }

private:
    LPCWSTR name() const { return reinterpret_cast<LPCWSTR>(locale_.utf16()); }
    static LPCWSTR units(QStringView text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }
    int map(QStringView text, LPWSTR into, int room) const {
        return LCMapStringEx(name(), LCMAP_SORTKEY | flags_, units(text), int(text.size()), into, room,
                             nullptr, nullptr, 0);
    }

    QString locale_;
    DWORD flags_;
};
#else
// The collator's order, compared and as keys that compare as bytes.
class Collation {
public:
    explicit Collation(const QCollator& collator) : collator_(collator) {}
    int compare(QStringView a, QStringView b) const { return collator_.compare(a, b); }
    QCollatorSortKey key(QStringView text) const { return collator_.sortKey(text.toString()); }

private:
    const QCollator& collator_;
};
#endif

// How many UTF-16 units one number holds: four, or eight when every unit is below 256 (texts in
// Latin letters, digits and signs) and so fits in a byte.
int unitsPerKey(bool narrow) {
    return narrow ? 8 : 4;
}

// The units of a text from `at` on as one number that orders like the text itself.
quint64 unitsKey(QStringView text, qsizetype at, int units) {
    const int bits = 64 / units;
    quint64 key = 0;
    for (qsizetype i = at; i < at + units; ++i)
        key = key << bits | (i < text.size() ? text[i].unicode() : 0u);
    return key;
}

using KeyedText = std::pair<quint64, int>; // units as a number, the text's index
using KeyedTexts = std::vector<KeyedText>::iterator;

// Sorts by the numbers, equal ones staying in the order they came (which is by index): a counting
// pass for each of the numbers' bytes that differs among them, the least significant first. Many
// texts are numbered alike (CMD-1, CMD-4, ...), an order comparison sorts handle badly.
void sortByKey(KeyedTexts first, KeyedTexts last) {
    const size_t n = size_t(last - first);
    if (n < 256) {
        std::sort(first, last);
        return;
    }
    std::array<std::array<size_t, 256>, 8> counts{};
    for (auto it = first; it != last; ++it)
        for (size_t b = 0; b < 8; ++b)
            ++counts[b][(it->first >> (8 * b)) & 0xff];
    std::vector<KeyedText> scratch(n);
    KeyedText* from = &*first;
    KeyedText* to = scratch.data();
    for (size_t b = 0; b < 8; ++b) {
        std::array<size_t, 256>& next = counts[b];
        if (next[(from->first >> (8 * b)) & 0xff] == n)
            continue; // every number holds the same byte here
        size_t sum = 0;
        for (size_t& count : next)
            sum += std::exchange(count, sum);
        for (const KeyedText* it = from; it != from + n; ++it)
            to[next[(it->first >> (8 * b)) & 0xff]++] = *it;
        std::swap(from, to);
    }
    if (from != &*first)
        std::copy(from, from + n, first);
}

// Where texts that are alike up to `at` start to differ (CMD-1, CMD-2, ... after "CMD-").
template <typename TextOf>
qsizetype differFrom(KeyedTexts first, KeyedTexts last, TextOf textOf, qsizetype at) {
    const QStringView head = textOf(first->second);
    qsizetype shared = head.size();
    for (auto it = std::next(first); it != last && shared > at; ++it) {
        const QStringView text = textOf(it->second);
        qsizetype same = at;
        while (same < shared && same < text.size() && text[same] == head[same])
            ++same;
        shared = same;
    }
    return std::max(shared, at);
}

// Sorts texts as QStringView::compare orders them, comparing numbers rather than texts: all by
// the `units` from where they differ, then each run that ties on them by the units after.
template <typename TextOf>
void sortTexts(KeyedTexts first, KeyedTexts last, TextOf textOf, qsizetype at, int units) {
    at = differFrom(first, last, textOf, at);
    for (auto it = first; it != last; ++it)
        it->first = unitsKey(textOf(it->second), at, units);
    sortByKey(first, last);
    for (auto run = first; run != last;) {
        const auto end = std::find_if(run, last, [&](const KeyedText& k) { return k.first != run->first; });
        if (end - run > 1) {
            const QStringView text = textOf(run->second);
            if (std::any_of(run, end,
                            [&](const KeyedText& k) { return textOf(k.second).size() > at + units; }))
                sortTexts(run, end, textOf, at + units, units);
            else if (std::any_of(run, end, [&](const KeyedText& k) { return textOf(k.second) != text; }))
                std::sort(run, end, [&](const KeyedText& a, const KeyedText& b) { // zero units inside
                    return textOf(a.second).compare(textOf(b.second)) < 0;
                });
        }
        run = end;
    }
}

// The share of distinct texts among rows spread over the column. The sample is sorted rather than
// hashed: a seeded hash of each short text costs more than the comparisons.
double distinctShare(const std::vector<QByteArrayView>& texts) {
    constexpr size_t kSample = 1024;
    const size_t step = std::max<size_t>(1, (texts.size() + kSample - 1) / kSample);
    std::vector<std::string_view> sample;
    sample.reserve(texts.size() / step + 1);
    for (size_t r = 0; r < texts.size(); r += step)
        sample.emplace_back(texts[r].data(), size_t(texts[r].size()));
    std::sort(sample.begin(), sample.end());
    const size_t distinct = size_t(std::unique(sample.begin(), sample.end()) - sample.begin());
    return sample.empty() ? 1.0 : double(distinct) / double(sample.size());
}

// Whether `a` comes before `b` in every collation, told without collating: where they first
// differ, a digit stands against a greater digit, or `a` has ended and `b` goes on with a digit.
// The units before are the same, and digits sort from 0 to 9 in every language and join no
// other character into one, so the first difference in the collation's terms is that one.
// Order numbers of shops mostly differ so.
bool orderedByDigit(QStringView a, QStringView b) {
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (differ.second == b.end())
        return false;
    return differ.first == a.end()
               ? isDigit(*differ.second)
               : isDigit(*differ.first) && isDigit(*differ.second) && *differ.first < *differ.second;
}

// The distinct texts case-folded, one after another in one block, held while ranking only.
class FoldedBlock {
public:
    // Room for `texts` texts of `bytes` UTF-8 bytes in all: a text folds to at most as many units
    // as it has bytes, and fewer in other scripts than Latin.
    void reserve(size_t texts, size_t bytes) {
        start_.reserve(texts + 1);
        units_.reserve(bytes);
    }
    void add(QByteArrayView utf8) {
        if (!addAscii(utf8)) {
            folding_.reset(utf8);
            const QStringView folded = folding_.whole();
            units_.insert(units_.end(), folded.utf16(), folded.utf16() + folded.size());
            narrow_ = narrow_ &&
                      std::all_of(folded.begin(), folded.end(), [](QChar c) { return c.unicode() < 0x100; });
        }
        if (units_.size() > std::numeric_limits<quint32>::max())
            throw std::length_error("column text over 4 GiB");
        start_.push_back(quint32(units_.size()));
    }
    QStringView at(int id) const {
        return QStringView(units_.data() + start_[size_t(id)],
                           qsizetype(start_[size_t(id) + 1] - start_[size_t(id)]));
    }
    int count() const { return int(start_.size()) - 1; }
    // Whether every unit is below 256.
    bool narrow() const { return narrow_; }

private:
    // Most texts are ASCII, folded here without decoding; false, adding nothing, for others.
    bool addAscii(QByteArrayView utf8) {
        const size_t from = units_.size();
        units_.resize(from + size_t(utf8.size()));
        char16_t* out = units_.data() + from;
        for (const char c : utf8) {
            if (uchar(c) >= 0x80) {
                units_.resize(from);
                return false;
            }
            *out++ = FoldedText::foldedAscii(uchar(c));
        }
        return true;
    }

    FoldedText folding_;
    std::vector<char16_t> units_;
    std::vector<quint32> start_{0};
    bool narrow_ = true;
};

// Ids of equal folded texts grouped and the groups in the collation's order: the group of each
// id, numbered in that order.
Ranks collatedGroups(const FoldedBlock& texts, const QCollator& collator) {
    const Collation collation(collator);
    const auto textOf = [&texts](int id) { return texts.at(id); };
    std::vector<KeyedText> order(size_t(texts.count()), {0, 0});
    for (int id = 0; id < texts.count(); ++id)
        order[size_t(id)].second = id;
    if (!order.empty())
        sortTexts(order.begin(), order.end(), textOf, 0, unitsPerKey(texts.narrow()));
    // One id for each group of equal texts, in the order of their units.
    std::vector<int> heads;
    heads.reserve(order.size());
    Ranks groupOf(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || textOf(order[i].second) != textOf(heads.back()))
            heads.push_back(order[i].second);
        groupOf[size_t(order[i].second)] = int(heads.size()) - 1;
    }
    bool collated = true;
    for (size_t g = 1; g < heads.size() && collated; ++g)
        collated = orderedByDigit(textOf(heads[g - 1]), textOf(heads[g])) ||
                   collation.compare(textOf(heads[g - 1]), textOf(heads[g])) <= 0;
    if (collated)
        return groupOf;
    // Sort keys compare as bytes: each text is collated once instead of at every comparison.
    std::vector<std::pair<decltype(collation.key({})), int>> keyed;
    keyed.reserve(heads.size());
    for (size_t g = 0; g < heads.size(); ++g)
        keyed.emplace_back(collation.key(textOf(heads[g])), int(g));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<int> placeOf(heads.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        placeOf[size_t(keyed[i].second)] = int(i);
    for (int& group : groupOf)
        group = placeOf[size_t(group)];
    return groupOf;
}

} // namespace

Ranks textRanks(std::vector<QByteArrayView> texts, const QCollator& collator) {
    FoldedBlock folded;
    const double distinct = distinctShare(texts);
    // Nearly every row holding a text of its own: finding the distinct texts by hashing costs most
    // then, and sorting all rows costs little more.
    if (distinct >= 0.99) {
        size_t bytes = 0;
        for (const QByteArrayView text : texts)
            bytes += size_t(text.size());
        folded.reserve(texts.size(), bytes);
        for (const QByteArrayView text : texts)
            folded.add(text);
        // Given back before the sort takes its room, which lowers the ranking's peak by as much.
        std::vector<QByteArrayView>().swap(texts);
        return collatedGroups(folded, collator);
    }
    // Few distinct texts: only they are folded and sorted.
    Ranks rankOf(texts.size());
    QHash<QByteArrayView, int> ids; // each text's id, from 1
    ids.reserve(qsizetype(distinct * double(texts.size())) + 1);
    for (size_t r = 0; r < texts.size(); ++r) {
        int& id = ids[texts[r]];
        if (id == 0) {
            folded.add(texts[r]);
            id = folded.count();
        }
        rankOf[r] = id - 1;
    }
    const Ranks groupOf = collatedGroups(folded, collator);
    for (int& id : rankOf)
        id = groupOf[size_t(id)];
    return rankOf;
}

Ranks keyRanks(const std::vector<qint64>& keys) {
    std::vector<std::pair<qint64, int>> order(keys.size());
    for (size_t r = 0; r < keys.size(); ++r)
        order[r] = {keys[r], int(r)};
    std::sort(order.begin(), order.end());
    Ranks ranks(keys.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && order[i - 1].first != order[i].first)
            ++rank;
        ranks[size_t(order[i].second)] = rank;
    }
    return ranks;
}

} // namespace wc::grid
