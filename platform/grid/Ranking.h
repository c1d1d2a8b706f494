#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <vector>

class QCollator;

namespace wc::grid {

using Ranks = std::vector<int>;

// Dense sort ranks of a column's values, by row: equal values share a rank, and a smaller rank
// comes first.

// Texts given as UTF-8 (valid until the ranking is done) in the collation's order, without
// regard to case: texts that fold alike are equal. Collating costs far more than comparing
// numbers, so texts are ordered by their units first and collated only to confirm that order,
// which holds for most texts of most languages; where it fails they are collated in full.
// `texts` is taken: where every text is folded, the list is given back before the sort.
Ranks textRanks(std::vector<QByteArrayView> texts, const QCollator& collator);

// Typed keys (numbers, days, instants) by value.
Ranks keyRanks(const std::vector<qint64>& keys);

} // namespace wc::grid
