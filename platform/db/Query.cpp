/*
 * Runs a parameterized statement on its connection, keeps the rows it returns, and tracks a
 * current row through browse and edit states. open and refresh call fetch, which streams the
 * result: the first description replaces the column shape and binds the fields, then each row goes
 * into a RowStore. Values are read through rawValue, which lays pending edits of the current row
 * over values already posted, over the rows as read. A query may follow a master: its parameters
 * take values from the master's current row, and each move or re-read of the master re-reads its
 * details.
 */
#include "db/Query.h"

#include "core/Failure.h"
#include "db/LibPq.h"
#include "db/RowUpdate.h"

namespace wc::db {

Query::Query(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

Connection& Query::connection() const {
    if (!connection_)
        throw Failure(name_ + QStringLiteral(": Connection not defined"));
    return *connection_;
}

// Unlinks in both directions, so neither a master nor its details keeps a pointer to a destroyed
// query.
Query::~Query() {
    if (master_)
        std::erase(master_->details_, this);
    for (Query* detail : details_)
        detail->master_ = nullptr;
}

void Query::setSql(const QStringList& lines) {
    sql_ = lines.join(QLatin1Char('\n'));
    parsed_ = parseSql(sql_);
    params_.reset(parsed_.names);
}

void Query::setKeyFields(const QString& semicolonList) {
    keyFields_ = semicolonList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Leaves any previous master's detail list first, so a query is listed under at most one master; a
// null master only unlinks.
void Query::setMaster(Query* master, const QString& masterFields, const QString& detailFields) {
    Q_UNUSED(detailFields) // the statement itself selects the detail rows
    if (master_)
        std::erase(master_->details_, this);
    master_ = master;
    masterFields_ = masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (master_)
        master_->details_.push_back(this);
}

void Query::requireOpen() const {
    if (!isOpen())
        throw Failure(name_ + QStringLiteral(": Cannot perform this operation on a closed dataset"));
}

void Query::requireEdit() const {
    if (state_ != State::Edit)
        throw Failure(name_ + QStringLiteral(": Dataset not in edit or insert mode"));
}

// For each parameter named in the master fields, copies the master's current value as text, typed
// from the field's kind. A closed master or a missing field leaves the parameter as it was; a
// master with no current row gives null.
void Query::takeMasterValues() {
    if (!master_)
        return;
    for (int i = 0; i < params_.count(); ++i) {
        Param& param = params_.at(i);
        if (!masterFields_.contains(param.name(), Qt::CaseInsensitive))
            continue;
        const Field* source = master_->isOpen() ? master_->findField(param.name()) : nullptr;
        if (!source)
            continue;
        const bool null = master_->current_ < 0 || source->isNull();
        param.setWire(paramTypeFor(source->kind()), null,
                      null ? QString()
                           : QString::fromUtf8(master_->rawValue(master_->current_, source->column())));
    }
}

void Query::bindFields() {
    const LibPq& pq = libpq();
    const PGresult* result = result_.get();
    // Fields are built from the result when none were declared, and rebuilt on every read after
    // that; declared fields are kept and only checked.
    const bool dynamic = fields_.empty() || !ownFields_.empty();
    if (dynamic) {
        fields_.clear();
        ownFields_.clear();
        for (int c = 0; c < pq.PQnfields(result); ++c)
            ownFields_.push_back(std::make_unique<Field>(*this, QString::fromUtf8(pq.PQfname(result, c)),
                                                         kindForType(pq.PQftype(result, c))));
    }
    std::vector<int> columns;
    for (const Field* field : fields_) {
        // The name is quoted so the column matches exactly as written, case included, since libpq
        // folds unquoted names to lower case.
        const int column = pq.PQfnumber(result, ('"' + field->name() + '"').toUtf8().constData());
        if (column < 0)
            throw Failure(name_ + QStringLiteral(": Field '%1' not found").arg(field->name()));
        const unsigned type = pq.PQftype(result, column);
        if (!kindAccepts(field->kind(), type))
            throw Failure(name_ + QStringLiteral(": Type mismatch for field '%1', expecting: %2 actual: %3")
                                      .arg(field->name(), kindName(field->kind()), typeKindName(type)));
        columns.push_back(column);
    }
    // Columns are assigned only after every field has matched, so a failure leaves each field's
    // previous column in place.
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->column_ = columns[i];
}

void Query::fetch() {
    RowStore rows;
    // Set once the old rows are gone, so a failure after that point closes the query rather than
    // leaving it open with no rows.
    bool replacing = false;
    try {
        Connection::Hold hold(connection());
        connection().stream(
            parsed_.text, params_.wire(), name_,
            [&](const PGresult* described) {
                replaceShape(described);
                replacing = true;
            },
            [&rows](const PGresult* result, int row) { rows.append(result, row); });
    } catch (...) {
        if (replacing)
            abandonRows();
        throw;
    }
    rows.shrink();
    rows_ = std::move(rows);
    // A read with rows starts on the first one; an empty read leaves no current row.
    current_ = recordCount() > 0 ? 0 : -1;
    emit rowsReplaced();
}

// The old rows go before the new ones come, so that a re-read never holds the log twice: the
// allocator hands their room to the new rows.
void Query::replaceShape(const PGresult* described) {
    // Only the column descriptions are copied; the rows themselves go into the RowStore.
    SharedResult shape(libpq().PQcopyResult(described, PG_COPYRES_ATTRS), PgResultClearer());
    if (!shape)
        throw std::bad_alloc();
    emit rowsAboutToBeReplaced();
    SharedResult previous = std::exchange(result_, shape);
    try {
        bindFields();
    } catch (...) {
        // The previous shape comes back, and rowsReplaced closes the rowsAboutToBeReplaced already
        // sent.
        result_ = previous;
        emit rowsReplaced();
        throw;
    }
    // The key used for updates goes with the old shape and is loaded again at the next post.
    tableKey_.reset();
    clearRows();
}

// Rows read up to a failure are not the statement's result: the query ends closed.
void Query::abandonRows() {
    // replaceShape has already sent rowsAboutToBeReplaced, so only its pair is sent here;
    // afterClose follows only if the query had been open.
    const bool wasOpen = isOpen();
    dropRows();
    emit rowsReplaced();
    if (wasOpen) {
        emit afterClose();
        emit currentRowChanged(-1);
    }
}

void Query::dropRows() {
    state_ = State::Inactive;
    result_.reset();
    clearRows();
    eof_ = true;
}

void Query::clearRows() {
    rows_ = RowStore();
    posted_.clear();
    pending_.clear();
    current_ = -1;
}

// The master's values are taken before the read, and the state becomes Browse only once fetch has
// succeeded.
void Query::open() {
    if (isOpen())
        return;
    takeMasterValues();
    fetch();
    state_ = State::Browse;
    eof_ = current_ < 0;
    emit afterOpen();
    emit currentRowChanged(current_);
}

void Query::close() {
    if (!isOpen())
        return;
    emit rowsAboutToBeReplaced();
    dropRows();
    emit rowsReplaced();
    emit afterClose();
    emit currentRowChanged(-1);
}

// One entry per key field, in order; a missing field, a NULL value or no current row gives a null
// string.
QStringList Query::currentKey() const {
    QStringList key;
    for (const QString& name : keyFields_) {
        const Field* field = findField(name);
        const char* v = field && current_ >= 0 ? rawValue(current_, field->column()) : nullptr;
        key << (v ? QString::fromUtf8(v) : QString());
    }
    return key;
}

void Query::finishPendingEdit() {
    if (state_ == State::Edit)
        post();
}

void Query::refresh() {
    requireOpen();
    finishPendingEdit();
    const QStringList key = currentKey();
    const int oldRow = current_;
    fetchAgain();
    // The re-read is announced once, below, with the row it ends on.
    if (oldRow >= 0 && !keyFields_.isEmpty()) {
        // With key fields, the row with the same key is sought, and when none is found the read's
        // own position stands. Without them the old index is kept, clamped: row 7 of a re-read
        // with 5 rows becomes row 4.
        if (const int row = findRow(keyFields_, key); row >= 0)
            current_ = row;
    } else if (oldRow >= 0 && recordCount() > 0)
        current_ = std::min(oldRow, recordCount() - 1);
    announceReRead();
    // Details re-read only after the master has settled on its row.
    for (Query* detail : details_)
        detail->masterMoved();
}

void Query::fetchAgain() {
    finishPendingEdit();
    takeMasterValues();
    fetch();
}

void Query::announceReRead() {
    eof_ = current_ < 0;
    emit afterRefresh();
    emit currentRowChanged(current_);
}

int Query::recordCount() const {
    return rows_.rows();
}

// Clamps the target: with 3 rows, 5 becomes row 2 with eof set, and -1 becomes row 0. A pending
// edit is posted before leaving the row, and details follow the move.
void Query::moveTo(int row) {
    requireOpen();
    eof_ = false;
    if (row >= recordCount()) {
        row = recordCount() - 1;
        eof_ = true;
    }
    if (row < 0)
        row = recordCount() > 0 ? 0 : -1;
    // Staying on the same row neither posts an edit nor signals, though eof is still updated.
    if (row == current_)
        return;
    finishPendingEdit();
    current_ = row;
    emit currentRowChanged(current_);
    for (Query* detail : details_)
        detail->masterMoved();
}

void Query::setRecNo(int row) {
    moveTo(row);
}
void Query::first() {
    moveTo(0);
}
void Query::next() {
    moveTo(current_ + 1);
}
void Query::prior() {
    // Stops at the first row and does not set eof there.
    moveTo(std::max(current_ - 1, 0));
}
void Query::last() {
    moveTo(recordCount() - 1);
}

// Returns the first row whose listed fields all equal the given text byte for byte. NULL never
// matches, a field given no value compares with an empty string, and an unknown field throws.
int Query::findRow(const QStringList& fields, const QStringList& values) {
    requireOpen();
    std::vector<std::pair<int, QByteArray>> wanted;
    for (int i = 0; i < fields.size(); ++i)
        wanted.emplace_back(fieldByName(fields[i]).column(), values.value(i).toUtf8());
    for (int row = 0; row < recordCount(); ++row) {
        bool match = true;
        for (const auto& [column, value] : wanted) {
            const char* v = rawValue(row, column);
            if (!v || value != v) {
                match = false;
                break;
            }
        }
        if (match)
            return row;
    }
    return -1;
}

bool Query::locate(const QStringList& fields, const QStringList& values) {
    const int row = findRow(fields, values);
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

void Query::masterMoved() {
    if (!isOpen())
        return;
    fetchAgain();
    announceReRead();
}

Field* Query::findField(const QString& name) const {
    for (Field* field : fields_)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

Field& Query::fieldByName(const QString& name) {
    if (Field* field = findField(name))
        return *field;
    throw Failure(name_ + QStringLiteral(": Field '%1' not found").arg(name));
}

// Out-of-range rows or columns, and a closed query, read as null.
const char* Query::rawValue(int row, int column) const {
    if (!result_ || row < 0 || column < 0 || row >= rows_.rows() || column >= rows_.columns())
        return nullptr;
    // Pending edits apply only to the current row while editing; an entry holding no value reads
    // as NULL.
    if (state_ == State::Edit && row == current_) {
        const auto pending = pending_.find(column);
        if (pending != pending_.end())
            return pending->second ? pending->second->constData() : nullptr;
    }
    if (!posted_.empty()) {
        const auto posted = posted_.find({row, column});
        if (posted != posted_.end())
            return posted->second ? posted->second->constData() : nullptr;
    }
    return rows_.value(row, column);
}

// Needs a current row; entering Edit starts with no pending changes.
void Query::edit() {
    requireOpen();
    if (state_ == State::Edit)
        return;
    if (current_ < 0)
        throw Failure(name_ + QStringLiteral(": Cannot perform this operation on an empty dataset"));
    state_ = State::Edit;
    pending_.clear();
}

void Query::setEditValue(int column, std::optional<QByteArray> value) {
    requireEdit();
    pending_[column] = std::move(value);
}

void Query::post() {
    requireEdit();
    if (!pending_.empty()) {
        Connection::Hold hold(connection());
        // The table key is loaded once per shape, from the table of the first edited column.
        if (!tableKey_)
            tableKey_ = std::make_unique<TableKey>(
                loadTableKey(connection(), name_, result_.get(), pending_.begin()->first));
        const int touched = updateRow(connection(), name_, result_.get(), *tableKey_, pending_,
                                      [this](int column) -> std::optional<QByteArray> {
                                          const auto posted = posted_.find({current_, column});
                                          if (posted != posted_.end())
                                              return posted->second;
                                          const char* read = rows_.value(current_, column);
                                          return read ? std::optional<QByteArray>(read) : std::nullopt;
                                      });
        // Exactly one row must change; otherwise the changes stay pending and the query stays in
        // Edit.
        if (touched != 1)
            throw Failure(QStringLiteral("Update failed. Found %1 records").arg(touched));
        // Posted values then cover the read row in rawValue until the next read clears them.
        for (auto& [column, value] : pending_)
            posted_[{current_, column}] = std::move(value);
    }
    pending_.clear();
    state_ = State::Browse;
    emit rowChanged(current_);
}

// Drops the pending changes without writing them; does nothing outside Edit.
void Query::cancel() {
    if (state_ != State::Edit)
        return;
    pending_.clear();
    state_ = State::Browse;
    emit rowChanged(current_);
}

} // namespace wc::db
