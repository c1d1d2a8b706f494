#pragma once

#include "grid/ColumnKind.h"
#include "grid/FoldedText.h"
#include "grid/Ranking.h"

#include <QCollator>
#include <functional>
#include <vector>

class QAbstractItemModel;

namespace wc::grid {

// What the grid keeps of its columns between changes of the source: each column's sort ranks,
// made on first use. Texts are read from the source whenever a filter tests them, so a column
// costs four bytes a row once sorted or grouped, and nothing for a filter, whatever the length
// of its texts.
class ColumnCache {
public:
    // Texts rank in the order of the default locale's collation, without regard to case.
    ColumnCache();

    // The source's rows have changed: every rank goes.
    void reset(const QAbstractItemModel* source, int rows);
    void addColumn() { ranks_.emplace_back(); }
    // The column's values have changed: its ranks go.
    void forget(int column) { Ranks().swap(ranks_.at(size_t(column))); }

    // Calls `cell` for every source row in order with its shown text, folded as far as read.
    // `sourceColumn` -1 reads empty texts.
    void readTexts(int sourceColumn, ColumnKind kind,
                   const std::function<void(int, FoldedText&)>& cell) const;
    // The ranks of the grid's `column` by source row.
    const Ranks& ranks(int column, int sourceColumn, ColumnKind kind);

private:
    Ranks textRanksOf(int sourceColumn, ColumnKind kind) const;
    Ranks keyRanksOf(int sourceColumn, ColumnKind kind) const;

    const QAbstractItemModel* source_ = nullptr;
    int rows_ = 0;
    std::vector<Ranks> ranks_; // empty until used
    QCollator collator_;
};

} // namespace wc::grid
