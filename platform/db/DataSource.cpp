/*
 * Adapts a Query to a Qt table model by following the query's signals rather than copying its
 * rows. rowsAboutToBeReplaced starts a model reset and rowsReplaced ends it after recounting the
 * columns, rowChanged repaints one row, and currentRowChanged is passed on. Each cell is read from
 * the query's fields when a view asks for it.
 */
#include "db/DataSource.h"

#include <cstring>

namespace wc::db {

DataSource::DataSource(Query& query, QObject* parent) : QAbstractTableModel(parent), query_(query) {
    // This begin must pair with the endResetModel in takeNewRows; views treat everything between
    // them as unreadable.
    connect(&query_, &Query::rowsAboutToBeReplaced, this, &DataSource::beginResetModel);
    connect(&query_, &Query::rowsReplaced, this, &DataSource::takeNewRows);
    connect(&query_, &Query::rowChanged, this, [this](int row) {
        // A negative row has no model row to repaint, so nothing is emitted.
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columns_ - 1));
    });
    connect(&query_, &Query::currentRowChanged, this, &DataSource::currentRowChanged);
    columns_ = int(query_.fields().size());
}

void DataSource::takeNewRows() {
    // Recounted only once the new rows are in, so the column count that views read after the reset
    // matches the fields the query now declares.
    columns_ = int(query_.fields().size());
    endResetModel();
}

int DataSource::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : query_.recordCount();
}

int DataSource::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant DataSource::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // While a re-read brings new rows (views may repaint meanwhile), fields may be fewer.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || size_t(index.column()) >= query_.fields().size())
        return {};
    // The model column indexes the field list, and valueAt turns the row's text into a value of
    // the field's kind.
    return query_.fields()[size_t(index.column())]->valueAt(index.row());
}

bool DataSource::readUtf8Column(int column, const std::vector<int>* rows,
                                const std::function<void(QByteArrayView)>& cell) const {
    if (column < 0 || column >= columns_)
        return false;
    const Field& field = *query_.fields()[size_t(column)];
    // Non-text fields return false before any row is read, so `cell` is never called for them.
    if (!isTextKind(field.kind()))
        return false;
    const auto read = [&](int row) {
        // field.column() is the field's column in the result, which may differ from its model
        // column; a null pointer (NULL) becomes an empty view.
        const char* text = query_.rawValue(row, field.column());
        cell(text ? QByteArrayView(text, qsizetype(std::strlen(text))) : QByteArrayView());
    };
    if (rows) {
        for (const int row : *rows)
            read(row);
    } else {
        for (int row = 0, count = query_.recordCount(); row < count; ++row)
            read(row);
    }
    return true;
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns_)
        return QAbstractTableModel::headerData(section, orientation, role);
    return query_.fields()[size_t(section)]->name();
}

void DataSource::setCurrentRow(int row) {
    // Calling setRecNo only on a real change keeps a view that echoes currentRowChanged back from
    // moving the query a second time.
    if (row != query_.recNo())
        query_.setRecNo(row);
}

} // namespace wc::db
