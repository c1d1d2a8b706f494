#include "grid/GridModel.h"

#include "core/Utf8Columns.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace wc::grid {

struct GridModel::GroupNode {
    GroupNode* parent = nullptr;
    int rowInParent = 0;
    int level = -1; // index into groupColumns_; -1 for the root
    int begin = 0;  // range of positions in order_ this node holds
    int end = 0;
    std::vector<std::unique_ptr<GroupNode>> children;
};

// One column's values as read from the source, by source row. The shown texts themselves are
// read from the source when drawn: only the rows on screen need them.
struct GridModel::ColumnCache {
    // The shown texts case-folded, one after another in one block: no allocation per cell, and
    // a filter or a sort walks memory in order.
    std::vector<char16_t> text;
    std::vector<quint32> start; // row r is text[start[r], start[r + 1])
    std::vector<qint64> keys;   // typed sort keys of number and date columns
    std::vector<int> ranks;     // dense sort ranks, equal values equal ranks; built on first use
    bool built = false;         // false once the source changed: the blocks wait to be refilled

    void clear() {
        text.clear();
        start.clear();
        keys.clear();
        ranks.clear();
        built = false;
    }

    QStringView folded(int row) const {
        return QStringView(text.data() + start[size_t(row)],
                           qsizetype(start[size_t(row) + 1] - start[size_t(row)]));
    }
    void append(QStringView shown) {
        const size_t at = text.size();
        text.resize(at + size_t(shown.size())); // folding keeps the length in UTF-16 units
        char16_t* out = text.data() + at;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const char16_t c = shown[i].unicode();
            if (c < 0x80) {
                out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
            } else if (QChar::isHighSurrogate(c) && i + 1 < shown.size() && shown[i + 1].isLowSurrogate()) {
                const char32_t folded =
                    QChar::toCaseFolded(QChar::surrogateToUcs4(c, shown[i + 1].unicode()));
                out[i] = QChar::highSurrogate(folded);
                out[++i] = QChar::lowSurrogate(folded);
            } else {
                out[i] = QChar::toCaseFolded(c);
            }
        }
        start.push_back(quint32(text.size()));
    }
    // The same from UTF-8, decoded here so that no string is made per cell; bytes that are not
    // valid UTF-8 go through QString::fromUtf8, which replaces them as everywhere else.
    void append(QByteArrayView utf8) {
        const size_t at = text.size();
        text.resize(at + size_t(utf8.size())); // never more UTF-16 units than UTF-8 bytes
        char16_t* out = text.data() + at;
        const auto* in = reinterpret_cast<const uchar*>(utf8.data());
        const auto* const end = in + utf8.size();
        if (utf8.startsWith("\xEF\xBB\xBF")) // a leading byte-order mark, dropped as QString::fromUtf8 does
            in += 3;
        while (in < end) {
            const uchar lead = *in;
            if (lead < 0x80) {
                *out++ = lead >= 'A' && lead <= 'Z' ? char16_t(lead + 0x20) : char16_t(lead);
                ++in;
                continue;
            }
            const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            char32_t code = lead & (0x3F >> extra);
            bool valid = lead >= 0xC2 && lead <= 0xF4 && end - in > extra;
            for (int k = 1; valid && k <= extra; ++k) {
                valid = (in[k] & 0xC0) == 0x80;
                code = code << 6 | (in[k] & 0x3F);
            }
            const char32_t lowest = extra == 3 ? 0x10000 : extra == 2 ? 0x800 : 0x80;
            if (!valid || code < lowest || code > 0x10FFFF || QChar::isSurrogate(code)) {
                text.resize(at);
                append(QString::fromUtf8(utf8));
                return;
            }
            in += extra + 1;
            const char32_t folded = QChar::toCaseFolded(code);
            if (QChar::requiresSurrogates(folded)) {
                *out++ = QChar::highSurrogate(folded);
                *out++ = QChar::lowSurrogate(folded);
            } else {
                *out++ = char16_t(folded);
            }
        }
        text.resize(size_t(out - text.data()));
        start.push_back(quint32(text.size()));
    }
};

namespace {
constexpr qint64 kNullKey = std::numeric_limits<qint64>::min();
constexpr int kSampleRows = 1024;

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

// Four UTF-16 units of a text from `at` on as one number that orders like the text itself.
quint64 unitsKey(QStringView text, qsizetype at) {
    quint64 key = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        key = key << 16 | (i < text.size() ? text[i].unicode() : 0u);
    return key;
}

using KeyedText = std::pair<quint64, int>; // units as a number, the text's index
using KeyedTexts = std::vector<KeyedText>::iterator;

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
// four units from where they differ, then each run that ties on them by the units after.
template <typename TextOf> void sortTexts(KeyedTexts first, KeyedTexts last, TextOf textOf, qsizetype at) {
    at = differFrom(first, last, textOf, at);
    for (auto it = first; it != last; ++it)
        it->first = unitsKey(textOf(it->second), at);
    std::sort(first, last);
    for (auto run = first; run != last;) {
        const auto end = std::find_if(run, last, [&](const KeyedText& k) { return k.first != run->first; });
        if (end - run > 1) {
            const QStringView text = textOf(run->second);
            if (std::any_of(run, end, [&](const KeyedText& k) { return textOf(k.second).size() > at + 4; }))
                sortTexts(run, end, textOf, at + 4);
            else if (std::any_of(run, end, [&](const KeyedText& k) { return textOf(k.second) != text; }))
                std::sort(run, end, [&](const KeyedText& a, const KeyedText& b) { // zero units inside
                    return textOf(a.second).compare(textOf(b.second)) < 0;
                });
        }
        run = end;
    }
}

// The ids 0 .. count - 1 in the order of their texts.
template <typename TextOf> std::vector<KeyedText> sortedTexts(int count, TextOf textOf) {
    std::vector<KeyedText> order(size_t(count), {0, 0});
    for (int id = 0; id < count; ++id)
        order[size_t(id)].second = id;
    if (count > 0)
        sortTexts(order.begin(), order.end(), textOf, 0);
    return order;
}

// Whether nearly every row of a column holds a text of its own, judged on rows spread over it:
// ranking by hashing costs most then, while a few thousand distinct texts hash at little cost.
template <typename TextOf> bool nearlyAllDistinct(int rows, TextOf textOf) {
    constexpr int kSample = 4096;
    QSet<QStringView> seen;
    const int step = std::max(1, rows / kSample);
    int sampled = 0;
    for (int r = 0; r < rows; r += step, ++sampled)
        seen.insert(textOf(r));
    return seen.size() * 100 >= sampled * 99;
}

// Dense ranks of texts. Where nearly all are distinct, all rows are sorted and equal neighbours
// share a rank; otherwise equal texts are found by hashing and only the distinct ones sorted.
template <typename TextOf> std::vector<int> textRanks(int rows, TextOf textOf) {
    std::vector<int> rankOf(static_cast<size_t>(rows));
    if (nearlyAllDistinct(rows, textOf)) {
        const std::vector<KeyedText> order = sortedTexts(rows, textOf);
        int rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && textOf(order[i].second) != textOf(order[i - 1].second))
                ++rank;
            rankOf[size_t(order[i].second)] = rank;
        }
        return rankOf;
    }
    QHash<QStringView, int> ids;
    std::vector<QStringView> distinct;
    for (int r = 0; r < rows; ++r) {
        const QStringView text = textOf(r);
        auto it = ids.constFind(text);
        if (it == ids.constEnd()) {
            it = ids.insert(text, int(distinct.size()));
            distinct.push_back(text);
        }
        rankOf[size_t(r)] = it.value();
    }
    const std::vector<KeyedText> order =
        sortedTexts(int(distinct.size()), [&distinct](int id) { return distinct[size_t(id)]; });
    std::vector<int> rankOfId(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        rankOfId[size_t(order[i].second)] = int(i);
    for (int& id : rankOf)
        id = rankOfId[size_t(id)];
    return rankOf;
}

// Dense ranks of typed keys.
std::vector<int> keyRanks(const std::vector<qint64>& keys) {
    std::vector<std::pair<qint64, int>> order(keys.size());
    for (size_t r = 0; r < keys.size(); ++r)
        order[r] = {keys[r], int(r)};
    std::sort(order.begin(), order.end());
    std::vector<int> ranks(keys.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && order[i - 1].first != order[i].first)
            ++rank;
        ranks[size_t(order[i].second)] = rank;
    }
    return ranks;
}
} // namespace

GridModel::GridModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<GroupNode>()) {}

GridModel::~GridModel() = default;

void GridModel::setSourceModel(QAbstractItemModel* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    beginResetModel();
    source_ = source;
    if (source_) {
        // Views may ask for data between a source's "about to" and "done" signals, when our
        // row numbers no longer hold: keep a reset open across the whole change.
        auto open = [this] {
            if (!resetOpen_) {
                resetOpen_ = true;
                beginResetModel();
            }
        };
        auto close = [this] { onSourceChanged(); };
        const auto* s = source_.data();
        connect(s, &QAbstractItemModel::modelAboutToBeReset, this, open);
        connect(s, &QAbstractItemModel::modelReset, this, close);
        connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, open);
        connect(s, &QAbstractItemModel::layoutChanged, this, close);
        connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this, open);
        connect(s, &QAbstractItemModel::rowsInserted, this, close);
        connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, open);
        connect(s, &QAbstractItemModel::rowsRemoved, this, close);
        connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, open);
        connect(s, &QAbstractItemModel::rowsMoved, this, close);
        connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, open);
        connect(s, &QAbstractItemModel::columnsInserted, this, close);
        connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, open);
        connect(s, &QAbstractItemModel::columnsRemoved, this, close);
        connect(s, &QAbstractItemModel::dataChanged, this, &GridModel::onSourceDataChanged);
        connect(s, &QAbstractItemModel::headerDataChanged, this, close);
        connect(s, &QObject::destroyed, this, [this] {
            source_ = nullptr;
            onSourceChanged();
        });
    }
    takeNewRows();
    endResetModel();
}

void GridModel::onSourceChanged() {
    if (!resetOpen_)
        beginResetModel();
    resetOpen_ = false;
    takeNewRows();
    endResetModel();
}

// Changed values are passed on row by row while every row changed keeps its place: its values
// in the columns filtered, sorted or grouped by are the same as read. Otherwise the rows are
// built anew. The cached texts of the other changed columns are read again when next needed.
void GridModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (resetOpen_ || !topLeft.isValid() || !bottomRight.isValid()) {
        onSourceChanged();
        return;
    }
    std::vector<int> changed;
    for (int c = 0; c < int(columns_.size()); ++c) {
        if (sourceColumns_[c] >= topLeft.column() && sourceColumns_[c] <= bottomRight.column())
            changed.push_back(c);
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int c : changed) {
            if (!keepsItsPlace(row, c)) {
                onSourceChanged();
                return;
            }
        }
    }
    for (int c : changed) {
        if (!isInForce(c))
            caches_[c].reset();
    }
    if (changed.empty())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const int position = positionOfSourceRow(row);
        if (position >= 0)
            emit dataChanged(indexAtPosition(position, changed.front()),
                             indexAtPosition(position, changed.back()));
    }
}

bool GridModel::isInForce(int column) const {
    return filters_[column].isActive() || column == sortColumn_ || groupColumns_.contains(column);
}

bool GridModel::keepsItsPlace(int sourceRow, int column) {
    if (!isInForce(column))
        return true;
    if (sourceRow >= sourceRows_ || !caches_[column] || !caches_[column]->built)
        return false;
    const ColumnCache& cached = *caches_[column];
    const QVariant value = source_->data(source_->index(sourceRow, sourceColumns_[column]), Qt::DisplayRole);
    if (!cached.keys.empty())
        return cached.keys[size_t(sourceRow)] == typedKey(value, columns_[column].kind);
    ColumnCache now;
    now.start.push_back(0);
    now.append(cellText(value, columns_[column].kind));
    return now.folded(0) == cached.folded(sourceRow);
}

// The columns read before are read again into the blocks they had, so that a re-read with a
// filter or a sort in force neither frees nor newly touches their memory; what the new rows
// do not need goes.
void GridModel::takeNewRows() {
    for (auto& c : caches_) {
        if (c)
            c->clear();
    }
    sourceRows_ = source_ ? source_->rowCount() : 0;
    bindColumns();
    rebuild();
    for (auto& c : caches_) {
        if (c && !c->built)
            c.reset();
    }
}

int GridModel::addColumn(ColumnDef def) {
    const int column = int(columns_.size());
    beginInsertColumns({}, column, column);
    columns_.push_back(std::move(def));
    filters_.emplace_back();
    caches_.emplace_back();
    sourceColumns_.push_back(-1);
    bindColumns();
    endInsertColumns();
    return column;
}

void GridModel::bindColumns() {
    const int sourceColumns = source_ ? source_->columnCount() : 0;
    for (size_t c = 0; c < columns_.size(); ++c) {
        sourceColumns_[c] = -1;
        for (int s = 0; s < sourceColumns; ++s) {
            if (source_->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString() == columns_[c].fieldName) {
                sourceColumns_[c] = s;
                break;
            }
        }
    }
}

const GridModel::ColumnCache& GridModel::cache(int column) {
    auto& slot = caches_[column];
    if (!slot)
        slot = std::make_unique<ColumnCache>();
    ColumnCache& c = *slot;
    if (c.built)
        return c;
    const int sourceColumn = sourceColumns_[column];
    const ColumnKind kind = columns_[column].kind;
    const bool typed = !isTextKind(kind);
    c.start.reserve(size_t(sourceRows_) + 1);
    c.start.push_back(0);
    if (typed)
        c.keys.resize(sourceRows_, kNullKey);
    const auto added = [&c, rows = size_t(sourceRows_)] {
        const size_t row = c.start.size() - 2;
        if (row == kSampleRows) // room for the rest as the first rows suggest, without regrowing
            c.text.reserve(size_t(double(c.text.size()) / kSampleRows * double(rows) * 1.1));
        if (c.text.size() > std::numeric_limits<quint32>::max())
            throw std::length_error("column text over 4 GiB");
    };
    // A source that hands its texts over as UTF-8 spares a string and a model index per cell.
    const auto* utf8 = dynamic_cast<const Utf8Columns*>(source_.data());
    if (sourceColumn < 0) {
        c.start.resize(size_t(sourceRows_) + 1, 0);
    } else if (typed || !utf8 || !utf8->readUtf8Column(sourceColumn, [&](QByteArrayView text) {
                   c.append(text);
                   added();
               })) {
        for (int r = 0; r < sourceRows_; ++r) {
            const QVariant value = source_->data(source_->index(r, sourceColumn), Qt::DisplayRole);
            if (typed)
                c.keys[r] = typedKey(value, kind);
            // Texts are folded straight from the value the source made, without a copy.
            if (!typed && value.userType() == QMetaType::QString)
                c.append(*static_cast<const QString*>(value.constData()));
            else
                c.append(cellText(value, kind));
            added();
        }
    }
    if (c.text.capacity() > c.text.size() / 4 * 5)
        c.text.shrink_to_fit();
    c.built = true;
    return c;
}

const std::vector<int>& GridModel::ranks(int column) {
    cache(column);
    ColumnCache& c = *caches_[column];
    if (c.ranks.empty() && sourceRows_ > 0)
        c.ranks = c.keys.empty() ? textRanks(sourceRows_, [&c](int row) { return c.folded(row); })
                                 : keyRanks(c.keys);
    return c.ranks;
}

void GridModel::setFilter(int column, const FilterCondition& condition) {
    beginResetModel();
    filters_.at(column) = condition;
    rebuild();
    endResetModel();
}

void GridModel::clearFilters() {
    beginResetModel();
    std::fill(filters_.begin(), filters_.end(), FilterCondition{});
    rebuild();
    endResetModel();
}

bool GridModel::hasFilter() const {
    return std::any_of(filters_.begin(), filters_.end(), [](const auto& f) { return f.isActive(); });
}

QString GridModel::filterDescription() const {
    QStringList parts;
    for (size_t c = 0; c < filters_.size(); ++c) {
        if (filters_[c].isActive())
            parts << filters_[c].describe(columns_[c].fieldName);
    }
    return parts.join(QStringLiteral(" AND "));
}

void GridModel::sort(int column, Qt::SortOrder order) {
    beginResetModel();
    sortColumn_ = column;
    sortOrder_ = order;
    rebuild();
    endResetModel();
}

void GridModel::setGroupColumns(const QList<int>& columns) {
    beginResetModel();
    groupColumns_ = columns;
    rebuild();
    endResetModel();
}

void GridModel::rebuild() {
    filterRows();
    sortRows();
    positionOfSource_.assign(sourceRows_, -1);
    for (int p = 0; p < int(order_.size()); ++p)
        positionOfSource_[order_[p]] = p;
    buildGroups();
}

void GridModel::filterRows() {
    order_.resize(sourceRows_);
    std::iota(order_.begin(), order_.end(), 0);
    for (size_t c = 0; c < filters_.size(); ++c) {
        if (!filters_[c].isActive())
            continue;
        const ColumnCache& values = cache(int(c));
        const FilterCondition& condition = filters_[c];
        std::erase_if(order_, [&](int row) { return !condition.matches(values.folded(row)); });
    }
}

void GridModel::sortRows() {
    // Group columns first (their groups in ascending order, or in the sort order when the group
    // column is the sorted one), then the sorted column; ties keep the source's order.
    std::vector<std::pair<const std::vector<int>*, bool>> keys; // ranks, descending
    for (int column : groupColumns_)
        keys.emplace_back(&ranks(column), column == sortColumn_ && sortOrder_ == Qt::DescendingOrder);
    if (sortColumn_ >= 0)
        keys.emplace_back(&ranks(sortColumn_), sortOrder_ == Qt::DescendingOrder);
    if (keys.empty() || order_.empty())
        return;
    // Ranks are dense, so each key is one stable counting sort, the least significant first.
    std::vector<int> sorted(order_.size());
    std::vector<int> next;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const std::vector<int>& r = *key->first;
        const int top = *std::max_element(r.begin(), r.end());
        const auto slot = [&r, top, descending = key->second](int row) {
            return size_t(descending ? top - r[size_t(row)] : r[size_t(row)]);
        };
        next.assign(size_t(top) + 2, 0);
        for (int row : order_)
            ++next[slot(row) + 1];
        std::partial_sum(next.begin(), next.end(), next.begin());
        for (int row : order_)
            sorted[size_t(next[slot(row)]++)] = row;
        order_.swap(sorted);
    }
}

void GridModel::buildGroups() {
    root_ = std::make_unique<GroupNode>();
    root_->end = int(order_.size());
    buildLevel(root_.get(), 0);
}

void GridModel::buildLevel(GroupNode* node, int level) {
    if (level >= groupColumns_.size())
        return;
    const auto& r = ranks(groupColumns_[level]);
    for (int p = node->begin; p < node->end;) {
        int q = p + 1;
        while (q < node->end && r[order_[q]] == r[order_[p]])
            ++q;
        auto child = std::make_unique<GroupNode>();
        child->parent = node;
        child->rowInParent = int(node->children.size());
        child->level = level;
        child->begin = p;
        child->end = q;
        buildLevel(child.get(), level + 1);
        node->children.push_back(std::move(child));
        p = q;
    }
}

bool GridModel::isLeaf(const GroupNode* node) const {
    return node->level + 1 == groupColumns_.size();
}

GridModel::GroupNode* GridModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid())
        return root_.get();
    auto* parentNode = static_cast<GroupNode*>(index.internalPointer());
    return parentNode->children[index.row()].get();
}

bool GridModel::isGroupRow(const QModelIndex& index) const {
    return index.isValid() && !isLeaf(static_cast<const GroupNode*>(index.internalPointer()));
}

int GridModel::positionOf(const QModelIndex& index) const {
    if (!index.isValid() || isGroupRow(index))
        return -1;
    return static_cast<const GroupNode*>(index.internalPointer())->begin + index.row();
}

int GridModel::positionOfSourceRow(int sourceRow) const {
    return sourceRow >= 0 && sourceRow < int(positionOfSource_.size()) ? positionOfSource_[sourceRow] : -1;
}

int GridModel::leadingPosition(const QModelIndex& index) const {
    if (!index.isValid())
        return -1;
    return isGroupRow(index) ? nodeOf(index)->begin : positionOf(index);
}

QModelIndex GridModel::indexAtPosition(int position, int column) const {
    if (position < 0 || position >= int(order_.size()))
        return {};
    const GroupNode* node = root_.get();
    while (!isLeaf(node)) {
        auto it = std::upper_bound(node->children.begin(), node->children.end(), position,
                                   [](int p, const auto& child) { return p < child->begin; });
        node = std::prev(it)->get();
    }
    return createIndex(position - node->begin, column, const_cast<GroupNode*>(node));
}

QString GridModel::shownText(int sourceRow, int column) const {
    const int sourceColumn = sourceColumns_[column];
    if (sourceColumn < 0)
        return {};
    return cellText(source_->data(source_->index(sourceRow, sourceColumn), Qt::DisplayRole),
                    columns_[column].kind);
}

QStringList GridModel::distinctValues(int column) {
    const auto& r = ranks(column);
    std::vector<int> firstOfRank(sourceRows_ ? *std::max_element(r.begin(), r.end()) + 1 : 0, -1);
    for (int row = 0; row < sourceRows_; ++row) {
        if (firstOfRank[r[row]] < 0)
            firstOfRank[r[row]] = row;
    }
    QStringList values;
    values.reserve(int(firstOfRank.size()));
    for (int row : firstOfRank) {
        if (QString shown = shownText(row, column); !shown.isEmpty())
            values << shown;
    }
    return values;
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    return createIndex(row, column, nodeOf(parent));
}

QModelIndex GridModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    auto* node = static_cast<GroupNode*>(child.internalPointer());
    if (node == root_.get())
        return {};
    return createIndex(node->rowInParent, 0, node->parent);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && (parent.column() != 0 || !isGroupRow(parent)))
        return 0;
    const GroupNode* node = nodeOf(parent);
    return isLeaf(node) ? node->end - node->begin : int(node->children.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() && parent.column() != 0 ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (isGroupRow(index)) {
        const GroupNode* node = nodeOf(index);
        const int column = groupColumns_[node->level];
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() != 0)
                return {};
            return QStringLiteral("%1 : %2 (%3)")
                .arg(columns_[column].fieldName, shownText(order_[node->begin], column))
                .arg(node->end - node->begin);
        case GroupRowRole:
            return true;
        case GroupLevelRole:
            return node->level;
        case GroupKeyRole:
            return QString::number(column) + u'\x1f' + shownText(order_[node->begin], column);
        case SourceRowRole:
        case PositionRole:
            return -1;
        default:
            return {};
        }
    }
    const int position = positionOf(index);
    const int sourceRow = order_[position];
    const ColumnKind kind = columns_[index.column()].kind;
    switch (role) {
    case Qt::DisplayRole:
        return shownText(sourceRow, index.column());
    case Qt::ToolTipRole:
        if (kind == ColumnKind::MultiLineText) {
            const QString text = shownText(sourceRow, index.column());
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (kind == ColumnKind::Number ? Qt::AlignRight : Qt::AlignLeft));
    case SourceRowRole:
        return sourceRow;
    case PositionRole:
        return position;
    case GroupRowRole:
        return false;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(columns_.size()))
        return columns_[section].fieldName;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace wc::grid
