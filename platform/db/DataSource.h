#pragma once

#include "core/Utf8Columns.h"
#include "db/Query.h"

#include <QAbstractTableModel>

namespace wc::db {

// Shows a query's rows as a table model: one row per record, one column per declared
// field, headers named like the fields, values typed by the fields' kinds (text columns also as
// their stored UTF-8, for readers of whole columns). Its current row follows the query's in
// both directions.
class DataSource : public QAbstractTableModel, public Utf8Columns {
    Q_OBJECT
public:
    explicit DataSource(Query& query, QObject* parent = nullptr);

    Query& dataSet() { return query_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool readUtf8Column(int column, const std::vector<int>* rows,
                        const std::function<void(QByteArrayView)>& cell) const override;

    int currentRow() const { return query_.recNo(); }
    // Moves the query; its failures (e.g. a detail that cannot be re-read) reach the caller.
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    void takeNewRows();

    Query& query_;
    int columns_ = 0;
};

} // namespace wc::db
