#include "core/Failure.h"
#include "memtable/MemTable.h"

#include <QDir>
#include <QSaveFile>
#include <cstring>

namespace wc::mem {

namespace {

// A JSON string in the storage file's encoding: UTF-16 code units written one at a time (so a
// character beyond the BMP becomes two three-byte sequences); code unit 0 ends the string.
QByteArray jsonString(QStringView text) {
    static constexpr char kEscaped[] = "\b\t\n\f\r\"\\/";
    static constexpr char kEscapeLetters[] = "btnfr\"\\/";
    QByteArray out("\"");
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit == 0)
            break;
        const char* escaped = unit < 0x80 ? std::strchr(kEscaped, char(unit)) : nullptr;
        if (escaped != nullptr)
            out.append('\\').append(kEscapeLetters[escaped - kEscaped]);
        else if (unit < 0x20)
            out.append("\\u").append(QByteArray::number(unit, 16).toUpper().rightJustified(4, '0'));
        else if (unit < 0x80)
            out.append(char(unit));
        else if (unit < 0x800)
            out.append(char(0xC0 | (unit >> 6))).append(char(0x80 | (unit & 0x3F)));
        else
            out.append(char(0xE0 | (unit >> 12)))
                .append(char(0x80 | ((unit >> 6) & 0x3F)))
                .append(char(0x80 | (unit & 0x3F)));
    }
    return out.append('"');
}

} // namespace

// Members are written in their fixed order, and only those that differ from their defaults.
QByteArray MemTable::storageBytes() const {
    QByteArrayList columns;
    for (int field = 0; field < fields_.size(); ++field) {
        const FieldDef& def = fields_.at(field);
        // The attribute and option flags that are on, each in its fixed place among the others.
        columns.append(
            R"({"class":"Column","Name":)" + jsonString(def.name) + R"(,"SourceID":)" +
            QByteArray::number(field + 1) + R"(,"DataType":"WideString","Size":)" +
            QByteArray::number(def.size) +
            R"(,"Searchable":true,"AllowNull":true,"Base":true,"OAllowNull":true,"OInUpdate":true,)"
            R"("OInWhere":true})");
    }
    QByteArrayList rows;
    for (int row = 0; row < rowCount(); ++row) {
        QByteArrayList values;
        for (int field = 0; field < fields_.size(); ++field) {
            if (const Value value = storedValue(row, field)) // a null value is left out
                values.append(jsonString(fields_.at(field).name) + ':' + jsonString(*value));
        }
        rows.append(R"({"RowID":)" + QByteArray::number(row) + R"(,"Original":{)" + values.join(',') + "}}");
    }
    const QByteArray savePoint =
        savePoint_ == 0 ? QByteArray() : R"("SavePoint":)" + QByteArray::number(savePoint_) + ',';
    return "\xEF\xBB\xBF"
           R"({"FDBS":{"Version":16,"Manager":{"UpdatesRegistry":true,"TableList":[{"class":"Table",)"
           R"("Name":)" +
           jsonString(name_) +
           R"(,"TabID":0,"EnforceConstraints":false,"MinimumCapacity":50,"CheckNotNull":false,"ColumnList":[)" +
           columns.join(',') + R"(],"ConstraintList":[],"ViewList":[],"RowList":[)" + rows.join(',') +
           R"(]}],"RelationList":[],"UpdatesJournal":{)" + savePoint + R"("Changes":[]}}}})";
}

void MemTable::saveToFile(const QString& path) const {
    const QByteArray bytes = storageBytes();
    QSaveFile file(path);
    const auto failed = [&](const char* verb) {
        return Failure(QStringLiteral("Cannot %1 file \"%2\". %3")
                           .arg(QLatin1String(verb), QDir::toNativeSeparators(path), file.errorString()));
    };
    // Unbuffered: a buffered short write would surface only in commit()'s flush, which ignores it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failed("create");
    // A short write reports no error by itself (the disk or the size limit is full): writing the
    // rest brings out the reason. An uncommitted file is discarded, leaving the earlier one.
    for (qint64 written = 0, count = 0; written < bytes.size(); written += count) {
        count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            throw failed("write");
    }
    if (!file.commit())
        throw failed("write");
}

} // namespace wc::mem
