#include "grid/ColumnCache.h"

#include "core/FreedMemory.h"
#include "core/Utf8Columns.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <algorithm>
#include <limits>

namespace wc::grid {
namespace {

constexpr qint64 kNullKey = std::numeric_limits<qint64>::min();

qint64 typedKey(const QVariant& value, ColumnKind kind) {
    if (!value.isValid() || value.isNull())
        return kNullKey;
    switch (kind) {
    case ColumnKind::Number:
        return value.toLongLong();
    case ColumnKind::Date:
        return value.toDate().toJulianDay();
    case ColumnKind::DateTime:
        return value.toDateTime().toMSecsSinceEpoch();
    case ColumnKind::Text:
    case ColumnKind::MultiLineText:
        break;
    }
    return 0;
}

// A source that hands a text column over as UTF-8 spares a string and a model index per cell.
const Utf8Columns* utf8Source(const QAbstractItemModel* source, ColumnKind kind) {
    return isTextKind(kind) ? dynamic_cast<const Utf8Columns*>(source) : nullptr;
}

} // namespace

ColumnCache::ColumnCache() : collator_(QLocale()) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

void ColumnCache::reset(const QAbstractItemModel* source, int rows) {
    source_ = source;
    rows_ = rows;
    for (auto& r : ranks_)
        r = {};
}

void ColumnCache::readTexts(int sourceColumn, ColumnKind kind, const std::vector<int>* rows,
                            const std::function<void(int, FoldedText&)>& cell) const {
    const size_t count = rows ? rows->size() : size_t(rows_);
    const auto rowAt = [rows](size_t i) { return rows ? (*rows)[i] : int(i); };
    FoldedText text;
    size_t next = 0;
    const Utf8Columns* utf8 = sourceColumn < 0 ? nullptr : utf8Source(source_, kind);
    if (utf8 && utf8->readUtf8Column(sourceColumn, rows, [&](QByteArrayView bytes) {
            text.reset(bytes);
            cell(rowAt(next++), text);
        }))
        return;
    for (size_t i = 0; i < count; ++i) {
        const int r = rowAt(i);
        const QString shown =
            sourceColumn < 0 ? QString() : cellText(source_->data(source_->index(r, sourceColumn)), kind);
        text.reset(shown);
        cell(r, text);
    }
}

const Ranks& ColumnCache::ranks(int column, int sourceColumn, ColumnKind kind,
                                const std::vector<int>* shown) {
    ColumnRanks& c = ranks_.at(size_t(column));
    const auto ranked = [&c](int row) { return c.ranks[size_t(row)] >= 0; };
    if (rows_ == 0 || c.whole ||
        (!c.ranks.empty() && shown && std::all_of(shown->begin(), shown->end(), ranked)))
        return c.ranks;
    // Only a first ranking is of the rows shown: one asked again for more rows ranks them all.
    const bool part = c.ranks.empty() && shown && shown->size() < size_t(rows_) &&
                      std::is_sorted(shown->begin(), shown->end());
    const std::vector<int>* rows = part ? shown : nullptr;
    c.ranks = bySourceRow(isTextKind(kind) ? textRanksOf(sourceColumn, kind, rows)
                                           : keyRanksOf(sourceColumn, kind, rows),
                          rows);
    c.whole = !part;
    // Ranking took and freed blocks as long as the column in turn (the texts, their folded copies,
    // the sort's scratch), more than the heap would hand out again soon.
    giveBackFreedMemory();
    return c.ranks;
}

Ranks ColumnCache::bySourceRow(const Ranks& ranks, const std::vector<int>* rows) const {
    if (!rows)
        return ranks;
    Ranks all(size_t(rows_), -1);
    for (size_t i = 0; i < rows->size(); ++i)
        all[size_t((*rows)[i])] = ranks[i];
    return all;
}

Ranks ColumnCache::textRanksOf(int sourceColumn, ColumnKind kind, const std::vector<int>* rows) const {
    const size_t count = rows ? rows->size() : size_t(rows_);
    std::vector<QByteArrayView> texts;
    texts.reserve(count);
    std::vector<QByteArray> made; // the texts of a source that does not hand UTF-8 over
    const Utf8Columns* utf8 = utf8Source(source_, kind);
    if (sourceColumn < 0) {
        texts.resize(count);
    } else if (!utf8 || !utf8->readUtf8Column(sourceColumn, rows,
                                              [&](QByteArrayView bytes) { texts.push_back(bytes); })) {
        made.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const int r = rows ? (*rows)[i] : int(i);
            made.push_back(cellText(source_->data(source_->index(r, sourceColumn)), kind).toUtf8());
            texts.emplace_back(made.back());
        }
    }
    return textRanks(std::move(texts), collator_);
}

Ranks ColumnCache::keyRanksOf(int sourceColumn, ColumnKind kind, const std::vector<int>* rows) const {
    const size_t count = rows ? rows->size() : size_t(rows_);
    std::vector<qint64> keys(count, kNullKey);
    for (size_t i = 0; sourceColumn >= 0 && i < count; ++i) {
        const int r = rows ? (*rows)[i] : int(i);
        keys[i] = typedKey(source_->data(source_->index(r, sourceColumn)), kind);
    }
    return keyRanks(keys);
}

} // namespace wc::grid
