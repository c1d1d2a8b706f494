#include "grid/ColumnCache.h"

#include "core/Utf8Columns.h"

#include <QAbstractItemModel>
#include <QDateTime>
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
        Ranks().swap(r);
}

void ColumnCache::readTexts(int sourceColumn, ColumnKind kind,
                            const std::function<void(int, FoldedText&)>& cell) const {
    FoldedText text;
    if (sourceColumn < 0) {
        for (int r = 0; r < rows_; ++r) {
            text.reset(QStringView());
            cell(r, text);
        }
        return;
    }
    int row = 0;
    const Utf8Columns* utf8 = utf8Source(source_, kind);
    if (utf8 && utf8->readUtf8Column(sourceColumn, [&](QByteArrayView bytes) {
            text.reset(bytes);
            cell(row++, text);
        }))
        return;
    for (int r = 0; r < rows_; ++r) {
        const QString shown = cellText(source_->data(source_->index(r, sourceColumn)), kind);
        text.reset(shown);
        cell(r, text);
    }
}

const Ranks& ColumnCache::ranks(int column, int sourceColumn, ColumnKind kind) {
    Ranks& r = ranks_.at(size_t(column));
    if (r.empty() && rows_ > 0)
        r = isTextKind(kind) ? textRanksOf(sourceColumn, kind) : keyRanksOf(sourceColumn, kind);
    return r;
}

Ranks ColumnCache::textRanksOf(int sourceColumn, ColumnKind kind) const {
    LargeVector<QByteArrayView> texts;
    texts.reserve(size_t(rows_));
    std::vector<QByteArray> made; // the texts of a source that does not hand UTF-8 over
    const Utf8Columns* utf8 = utf8Source(source_, kind);
    if (sourceColumn < 0) {
        texts.resize(size_t(rows_));
    } else if (!utf8 ||
               !utf8->readUtf8Column(sourceColumn, [&](QByteArrayView bytes) { texts.push_back(bytes); })) {
        made.reserve(size_t(rows_));
        for (int r = 0; r < rows_; ++r) {
            made.push_back(cellText(source_->data(source_->index(r, sourceColumn)), kind).toUtf8());
            texts.emplace_back(made.back());
        }
    }
    return textRanks(texts, collator_);
}

Ranks ColumnCache::keyRanksOf(int sourceColumn, ColumnKind kind) const {
    LargeVector<qint64> keys(size_t(rows_), kNullKey);
    for (int r = 0; sourceColumn >= 0 && r < rows_; ++r)
        keys[size_t(r)] = typedKey(source_->data(source_->index(r, sourceColumn)), kind);
    return keyRanks(keys);
}

} // namespace wc::grid
