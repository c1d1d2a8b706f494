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
// of its texts. The first ranking after a change ranks only the rows a filter shows (after a
// re-read with a filter in force, those are what the operator waits for); rows shown later
// have the column ranked whole, once.
class ColumnCache {
public:
    // Texts rank in the order of the default locale's collation, without regard to case.
    ColumnCache();

    // The source's rows have changed: every rank goes.
    void reset(const QAbstractItemModel* source, int rows);
    void addColumn() { ranks_.emplace_back(); }
    // The column's values have changed: its ranks go.
    void forget(int column) { ranks_.at(size_t(column)) = {}; }

    // Calls `cell` for each of the source rows `rows` (ascending), or for every one when null,
    // with its shown text, folded as far as read. `sourceColumn` -1 reads empty texts.
    void readTexts(int sourceColumn, ColumnKind kind, const std::vector<int>* rows,
                   const std::function<void(int, FoldedText&)>& cell) const;
    // The ranks of the grid's `column` by source row: of every row, or, given the source rows
    // shown (in source order), at least of those; rows not ranked hold -1.
    const Ranks& ranks(int column, int sourceColumn, ColumnKind kind,
                       const std::vector<int>* shown = nullptr);

private:
    struct ColumnRanks {
        Ranks ranks; // empty until used
        bool whole = false;
    };
    // Of the source rows `rows` (in source order), or of all when null.
    Ranks textRanksOf(int sourceColumn, ColumnKind kind, const std::vector<int>* rows) const;
    Ranks keyRanksOf(int sourceColumn, ColumnKind kind, const std::vector<int>* rows) const;
    // Ranks of `rows` set by source row, -1 for the others.
    Ranks bySourceRow(const Ranks& ranks, const std::vector<int>* rows) const;

    const QAbstractItemModel* source_ = nullptr;
    int rows_ = 0;
    std::vector<ColumnRanks> ranks_;
    QCollator collator_;
};

} // namespace wc::grid
