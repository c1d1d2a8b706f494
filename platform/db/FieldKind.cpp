/*
 * Maps between the field kinds a query declares and the server's column type numbers in the oid
 * namespace. Query::bindFields uses kindForType to give a kind to each column of a query that
 * declared no fields, and kindAccepts to check declared fields against the columns the statement
 * returns. kindName and typeKindName build the two sides of its mismatch message. paramTypeFor
 * picks the parameter type under which a master field's value is sent.
 */
#include "db/FieldKind.h"

namespace wc::db {

// True when a column of server type t can be read into a field declared as kind. The sets overlap:
// an Int2 or Int4 column suits both Integer and LargeInt, and Date and DateTime accept the same
// four types.
bool kindAccepts(FieldKind kind, unsigned t) {
    switch (kind) {
    case FieldKind::ShortText:
        return t == oid::Varchar || t == oid::Bpchar;
    case FieldKind::LongText:
        return t == oid::Text || t == oid::Json || t == oid::Jsonb;
    case FieldKind::Boolean:
        return t == oid::Bool;
    case FieldKind::Date:
    case FieldKind::DateTime:
        return t == oid::Date || t == oid::Time || t == oid::Timestamp || t == oid::TimestampTz;
    case FieldKind::Integer:
        return t == oid::Int2 || t == oid::Int4;
    case FieldKind::LargeInt:
        return t == oid::Int2 || t == oid::Int4 || t == oid::Int8;
    case FieldKind::Float:
        return t == oid::Float4 || t == oid::Float8 || t == oid::Numeric;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// The kind given to a column when fields are built from the result. Any type not listed, such as
// text, json or bytea, becomes LongText.
FieldKind kindForType(unsigned t) {
    switch (t) {
    case oid::Varchar:
    case oid::Bpchar:
        return FieldKind::ShortText;
    case oid::Bool:
        return FieldKind::Boolean;
    case oid::Date:
        return FieldKind::Date;
    case oid::Time:
    case oid::Timestamp:
    case oid::TimestampTz:
        return FieldKind::DateTime;
    case oid::Int2:
    case oid::Int4:
        return FieldKind::Integer;
    case oid::Int8:
        return FieldKind::LargeInt;
    case oid::Float4:
    case oid::Float8:
    case oid::Numeric:
        return FieldKind::Float;
    default:
        return FieldKind::LongText;
    }
}

QString kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::ShortText:
        return QStringLiteral("WideString");
    case FieldKind::LongText:
        return QStringLiteral("WideMemo");
    case FieldKind::Boolean:
        return QStringLiteral("Boolean");
    case FieldKind::Date:
        return QStringLiteral("Date");
    case FieldKind::DateTime:
        return QStringLiteral("DateTime");
    case FieldKind::Integer:
        return QStringLiteral("Integer");
    case FieldKind::LargeInt:
        return QStringLiteral("LargeInt");
    case FieldKind::Float:
        return QStringLiteral("Float");
    }
    return {};
}

// Names the actual column type in a mismatch message. Some types get a finer name than their kind,
// so int2 gives SmallInt rather than Integer; the rest go through kindForType, so text gives
// WideMemo.
QString typeKindName(unsigned t) {
    switch (t) {
    case oid::Int2:
        return QStringLiteral("SmallInt");
    case oid::Int4:
        return QStringLiteral("Integer");
    case oid::Int8:
        return QStringLiteral("LargeInt");
    case oid::Time:
        return QStringLiteral("Time");
    case oid::Numeric:
        return QStringLiteral("FMTBcd");
    case oid::Bytea:
        return QStringLiteral("Blob");
    default:
        return kindName(kindForType(t));
    }
}

// Both text kinds are sent as Text; Unknown comes back only for a value outside the enumerators.
ParamType paramTypeFor(FieldKind kind) {
    switch (kind) {
    case FieldKind::ShortText:
    case FieldKind::LongText:
        return ParamType::Text;
    case FieldKind::Boolean:
        return ParamType::Boolean;
    case FieldKind::Date:
        return ParamType::Date;
    case FieldKind::DateTime:
        return ParamType::DateTime;
    case FieldKind::Integer:
        return ParamType::Integer;
    case FieldKind::LargeInt:
        return ParamType::LargeInt;
    case FieldKind::Float:
        return ParamType::Float;
    }
    return ParamType::Unknown;
}

bool isTextKind(FieldKind kind) {
    return kind == FieldKind::ShortText || kind == FieldKind::LongText;
}

} // namespace wc::db
