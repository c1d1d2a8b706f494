#include "memtable/StorageReader.h"

#include "core/Failure.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <rapidjson/reader.h>

namespace wc::mem {

namespace {

// Deeper nesting than any storage file has is refused rather than risking the stack.
constexpr size_t kMaxDepth = 200;
constexpr char kBlanks[] = " \t\r\n";

[[noreturn]] void formatError(qsizetype position, const QString& detail) {
    throw Failure(QStringLiteral("Invalid JSON storage format at position %1: %2").arg(position).arg(detail));
}

// A parsed value and the byte position at which it starts. Its kind is a letter: s string,
// n number, b true or false, a array, o object, z null. An object's member values are its
// items, with their names alongside.
struct Node {
    char kind = 'z';
    qsizetype position = 0;
    QString text; // a string's text; a number as written
    std::vector<Node> items;
    QStringList names;

    // The first member of that name, compared without regard to letter case; null if absent.
    const Node* member(QStringView name) const {
        const auto found = std::find_if(names.begin(), names.end(), [&](const QString& each) {
            return name.compare(each, Qt::CaseInsensitive) == 0;
        });
        return found == names.end() ? nullptr : &items.at(size_t(found - names.begin()));
    }
    QString textOf(QStringView name) const { return member(name) ? member(name)->text : QString(); }
};

// The bytes as RapidJSON's reader takes them (Peek to Tell), the characters of each string as it
// hands them over (PutBegin to PutEnd), and the tree built from its events (Null to EndArray).
//
// Strings are read "in place": RapidJSON hands their characters to this stream instead of its
// own stack, which it would start by offsetting a null pointer. The stream gathers them as UTF-16
// code units, where a lone surrogate half (from an escape, or three UTF-8 bytes as the writer
// writes each half) stays one unit. The text read is never written to.
class TreeReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeReader> {
public:
    using Ch = char;

    explicit TreeReader(const QByteArray& bytes)
        : bytes_(bytes), pos_(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0), mark_(pos_) {}

    Ch Peek() const { return at(pos_); }
    Ch Take() { return at(pos_ < size() ? pos_++ : pos_); }
    size_t Tell() const { return size_t(pos_); }
    Ch* PutBegin() {
        string_.clear();
        return nullptr;
    }
    // An escaped character, or the zero that ends the string.
    void Put(Ch c) { string_.push_back(char16_t(uchar(c))); }
    void putCodePoint(unsigned code) {
        if (code > 0xFFFF)
            string_.push_back(QChar::highSurrogate(code));
        string_.push_back(char16_t(code > 0xFFFF ? QChar::lowSurrogate(code) : code));
    }
    size_t PutEnd(Ch*) { return string_.size(); }

    bool Null() { return add('z'); }
    bool Bool(bool) { return add('b'); }
    // Every number, kept as written: an integer member is checked on its text.
    bool Default() { return add('n', QString::fromLatin1(bytes_.sliced(start(), pos_ - start()))); }
    // The text is the string gathered by Put; RapidJSON passes no pointer of its own in place.
    bool String(const Ch*, rapidjson::SizeType length, bool) { return add('s', gathered(length)); }
    bool Key(const Ch*, rapidjson::SizeType length, bool) {
        open_.back()->names.append(gathered(length));
        mark_ = pos_;
        // A value nested too deeply is refused where it starts, before anything in it is read.
        return open_.size() <= kMaxDepth || at(next()) != ':' || tooDeep(skip(next() + 1, kBlanks));
    }
    bool StartObject() { return add('o') && open(); }
    bool StartArray() {
        return add('a') && open() && (open_.size() <= kMaxDepth || at(next()) == ']' || tooDeep(next()));
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    // One character of a string, a UTF-8 sequence, as a code point; RapidJSON itself would refuse
    // three bytes that carry a surrogate half, as the writer writes them.
    bool decode(unsigned* code) {
        const qsizetype start = pos_;
        const uchar lead = uchar(at(pos_++));
        const int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        *code = lead < 0x80 ? lead : lead & (0x3F >> continuation);
        if (lead < 0x80)
            return true;
        if (lead < 0xC2 || lead > 0xF4)
            return fail(start, QStringLiteral("invalid UTF-8 byte"));
        for (int i = 0; i < continuation; ++i, ++pos_) {
            if ((uchar(at(pos_)) & 0xC0) != 0x80)
                return fail(start, QStringLiteral("incomplete UTF-8 sequence"));
            *code = (*code << 6) | (uchar(at(pos_)) & 0x3F);
        }
        const unsigned lowest = continuation == 3 ? 0x10000 : continuation == 2 ? 0x800 : 0x80;
        return (*code >= lowest && *code <= 0x10FFFF) ||
               fail(start, QStringLiteral("invalid UTF-8 sequence"));
    }

    Node parse();

private:
    QString gathered(rapidjson::SizeType length) const {
        return QStringView(string_.data(), qsizetype(length)).toString();
    }
    qsizetype size() const { return bytes_.size(); }
    char at(qsizetype pos) const { return pos >= 0 && pos < size() ? bytes_.at(pos) : '\0'; }
    // The first position from `pos` on whose byte is not one of `chars`.
    qsizetype skip(qsizetype pos, const char* chars) const {
        while (at(pos) != '\0' && std::strchr(chars, at(pos)))
            ++pos;
        return pos;
    }
    qsizetype next() const { return skip(mark_, kBlanks); }
    // The value just read starts after the blanks, colon or comma that follow the last token.
    qsizetype start() const { return skip(mark_, " \t\r\n:,"); }

    bool add(char kind, const QString& text = {}) {
        Node& node = open_.empty() ? root_ : open_.back()->items.emplace_back();
        node = Node{kind, start(), text, {}, {}};
        mark_ = pos_;
        return true;
    }
    // A container's items do not move while one of them is open: nothing is added meanwhile.
    bool open() {
        open_.push_back(open_.empty() ? &root_ : &open_.back()->items.back());
        return true;
    }
    bool close() {
        open_.pop_back();
        mark_ = pos_;
        return true;
    }
    // False, so that RapidJSON stops; parse() then reports the failure.
    bool fail(qsizetype position, const QString& detail) {
        failure_ = {position, detail};
        return false;
    }
    bool tooDeep(qsizetype position) { return fail(position, QStringLiteral("values nested too deeply")); }
    [[noreturn]] void refuse(rapidjson::ParseErrorCode code, qsizetype position) const;

    const QByteArray& bytes_;
    qsizetype pos_;
    qsizetype mark_; // just after the last token read
    std::pair<qsizetype, QString> failure_{-1, {}};
    Node root_;
    std::vector<Node*> open_; // the containers being read, outermost first
    std::u16string string_;   // the string being read
};

// RapidJSON's encoding of the text: each character of a string is decoded by TreeReader and
// handed back to it, and so is the code point of a \u escape.
struct StorageEncoding {
    using Ch = char;
    static void Encode(TreeReader& reader, unsigned code) { reader.putCodePoint(code); }
    static bool Validate(TreeReader& in, TreeReader& out) {
        unsigned code = 0;
        if (!in.decode(&code))
            return false;
        out.putCodePoint(code);
        return true;
    }
    // RapidJSON compiles its path through its own stack too, which parsing in place never takes.
    template <typename Stack> static void Encode(Stack&, unsigned) {}
    template <typename Stack> static bool Validate(TreeReader&, Stack&) { return false; }
};

Node TreeReader::parse() {
    // Recursive descent is safe: the events refuse deep nesting before the reader descends.
    rapidjson::GenericReader<StorageEncoding, StorageEncoding> reader;
    // Validating hands every character of a string to StorageEncoding, which decodes it.
    constexpr unsigned kFlags = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseInsituFlag |
                                rapidjson::kParseValidateEncodingFlag;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(*this, *this);
    if (failure_.first >= 0)
        formatError(failure_.first, failure_.second);
    if (result.IsError())
        refuse(result.Code(), qsizetype(result.Offset()));
    // RapidJSON takes a zero byte for the end of the text: what follows the value is checked here.
    if (skip(pos_, kBlanks) < size())
        formatError(skip(pos_, kBlanks), QStringLiteral("unexpected text after the end of the JSON value"));
    return std::move(root_);
}

// RapidJSON's refusal in this reader's own words.
void TreeReader::refuse(rapidjson::ParseErrorCode code, qsizetype position) const {
    using namespace rapidjson;
    static const QHash<int, QString> missing{
        {kParseErrorObjectMissName, "a member name"},
        {kParseErrorObjectMissColon, "\":\""},
        {kParseErrorObjectMissCommaOrCurlyBracket, "\",\" or \"}\""},
        {kParseErrorArrayMissCommaOrSquareBracket, "\",\" or \"]\""},
        {kParseErrorStringUnicodeEscapeInvalidHex, "a hexadecimal digit"},
        {kParseErrorNumberMissFraction, "a digit"},
        {kParseErrorNumberMissExponent, "a digit"}};
    if (code == kParseErrorNumberTooBig || code == kParseErrorStringUnicodeSurrogateInvalid)
        formatError(position, code == kParseErrorNumberTooBig ? QStringLiteral("number too large")
                                                              : QStringLiteral("invalid surrogate pair"));
    if (code == kParseErrorStringEscapeInvalid && at(position) == '\\')
        formatError(position, QStringLiteral("unknown escape sequence"));
    // The other string errors: a raw control character, or the end of the text.
    if (code >= kParseErrorStringEscapeInvalid && code <= kParseErrorStringInvalidEncoding)
        formatError(position, position < size() ? QStringLiteral("control character inside a string")
                                                : QStringLiteral("the text ends inside a string"));
    // RapidJSON names the escape with the bad digit, and a misspelt literal where it goes wrong;
    // this reader names the digit, and the literal where it starts.
    position = code == kParseErrorStringUnicodeEscapeInvalidHex ? pos_ : position;
    while (code == kParseErrorValueInvalid && at(position - 1) >= 'a' && at(position - 1) <= 'z')
        --position;
    const char* value = code == kParseErrorValueInvalid && at(position - 1) == '-' ? "a digit" : "a value";
    formatError(position, missing.value(code, value) +
                              (position < size() ? " expected" : " expected, but the text ends"));
}

// Each object's known members in the order they are checked, each after the letter of the kind
// it must have (as in Node, and i for an integer); then, after "*", the arrays whose elements
// must be objects.
constexpr char kSetMembers[] = "i:Version o:Manager";
constexpr char kManagerMembers[] =
    "s:Name b:CaseSensitive b:EnforceConstraints i:Locale b:UpdatesRegistry b:Round2Scale b:CheckPrecision "
    "b:StrsTrim2Len b:CheckNotNull b:CheckReadOnly a:TableList a:RelationList o:UpdatesJournal "
    "*:RelationList *:TableList";
constexpr char kTableMembers[] =
    "s:class s:Name s:SourceName i:SourceID i:TabID b:CaseSensitive b:EnforceConstraints i:Locale "
    "i:MinimumCapacity b:Nested b:Round2Scale b:CheckPrecision b:StrsTrim2Len b:CheckNotNull "
    "b:CheckReadOnly i:InlineDataSize a:ColumnList a:ConstraintList a:ViewList a:RowList *:ConstraintList "
    "*:ViewList";
constexpr char kColumnMembers[] =
    "s:class s:Name s:SourceName i:SourceID s:DataType i:Precision i:Scale i:Size b:Searchable b:AllowNull "
    "b:FixedLen b:BlobData b:ReadOnly b:AutoInc b:ROWID b:Default b:RowVersion b:Internal b:Calculated "
    "b:Volatile b:Unnamed b:Virtual b:Base b:Expr b:AutoIncrement i:AutoIncrementSeed i:AutoIncrementStep "
    "s:Caption s:Expression b:OAllowNull b:OUnique b:OReadOnly b:OInUpdate b:OInWhere b:OInKey "
    "b:OAfterInsChanged b:OAfterUpdChanged s:OriginTabName s:OriginColName s:SourceDataType "
    "i:SourcePrecision i:SourceScale i:SourceSize s:SourceDataTypeName s:SourceDirectory s:SourceGenerator";
constexpr char kRowMembers[] =
    "i:RowID s:RowState s:RowPriorState o:Exception o:Original o:Current o:Proposed";
constexpr char kJournalMembers[] = "i:SavePoint a:Changes *:Changes";

void require(const Node& value, char kind, const QString& what) {
    static const QStringList kinds{"a string", "an integer", "true or false", "an array", "an object"};
    bool integer = kind != 'i';
    if (!integer)
        value.text.toLongLong(&integer);
    if (value.kind != (kind == 'i' ? 'n' : kind) || !integer)
        formatError(
            value.position,
            QStringLiteral("%1 must be %2").arg(what, kinds.at(QByteArrayView("sibao").indexOf(kind))));
}

// The elements of an array member, each required to be an object; none when it is absent.
const std::vector<Node>& objectsOf(const Node& object, QStringView name) {
    static const std::vector<Node> none;
    const Node* array = object.member(name);
    for (const Node& item : array ? array->items : none)
        require(item, 'o', QStringLiteral("each element of \"%1\"").arg(name));
    return array ? array->items : none;
}

// Every known member that is present must be of its kind; absent ones take their defaults and
// unknown ones are passed over.
void checkMembers(const Node& object, const char* members) {
    for (const QString& member : QString::fromLatin1(members).split(QLatin1Char(' '))) {
        const QString name = member.sliced(2);
        if (member.front() == QLatin1Char('*'))
            objectsOf(object, name);
        else if (const Node* value = object.member(name))
            require(*value, member.front().toLatin1(), QStringLiteral("\"%1\"").arg(name));
    }
}

// The name of the file's column bound to each field, in field order.
QStringList bindColumns(const Node& table, const QList<FieldDef>& fields) {
    static const QStringList textTypes{"String",   "WideString", "AnsiString", "Memo",
                                       "WideMemo", "HMemo",      "WideHMemo"};
    const std::vector<Node>& columns = objectsOf(table, u"ColumnList");
    for (const Node& column : columns)
        checkMembers(column, kColumnMembers);
    QStringList bound;
    for (const FieldDef& field : fields) {
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const Node& column) {
            return column.textOf(u"Name").compare(field.name, Qt::CaseInsensitive) == 0;
        });
        if (found == columns.end())
            throw Failure(QStringLiteral("Table \"%1\" of the JSON storage has no column \"%2\"")
                              .arg(table.textOf(u"Name"), field.name));
        if (!textTypes.contains(found->textOf(u"DataType"), Qt::CaseInsensitive))
            throw Failure(
                QStringLiteral("Column \"%1\" of table \"%2\" of the JSON storage is of type \"%3\", "
                               "not of a text type")
                    .arg(field.name, table.textOf(u"Name"), found->textOf(u"DataType")));
        bound.append(found->textOf(u"Name"));
    }
    return bound;
}

QList<Row> readRows(const Node& table, const QStringList& columns) {
    QList<Row> rows;
    for (const Node& row : objectsOf(table, u"RowList")) {
        checkMembers(row, kRowMembers);
        // A row deleted but not yet applied is no longer part of the table's content.
        if (row.textOf(u"RowState").compare(u"Deleted", Qt::CaseInsensitive) == 0)
            continue;
        const Node* values = row.member(u"Current") ? row.member(u"Current") : row.member(u"Original");
        Row& read = rows.emplace_back();
        for (const QString& column : columns) {
            const Node* value = values ? values->member(column) : nullptr;
            if (value && value->kind != 'z')
                require(*value, 's', QStringLiteral("the value of \"%1\"").arg(column));
            read.append(value && value->kind == 's' ? Value(value->text) : std::nullopt);
        }
    }
    return rows;
}

} // namespace

StoredTable readStorage(const QByteArray& bytes, const QString& tableName, const QList<FieldDef>& fields) {
    const Node root = TreeReader(bytes).parse();
    require(root, 'o', QStringLiteral("the storage"));
    const Node* set = root.member(u"FDBS") ? root.member(u"FDBS") : &root;
    if (set != &root)
        require(*set, 'o', QStringLiteral("\"FDBS\""));
    checkMembers(*set, kSetMembers);
    const Node* manager = set->member(u"Manager");
    if (manager == nullptr)
        formatError(set->position, QStringLiteral("member \"Manager\" is missing"));
    checkMembers(*manager, kManagerMembers);
    const std::vector<Node>& tables = objectsOf(*manager, u"TableList");
    if (tables.empty())
        formatError(manager->position, QStringLiteral("the storage holds no table"));
    for (const Node& table : tables)
        checkMembers(table, kTableMembers);
    // The table named like the wanted one, or else the first.
    const auto named = std::find_if(tables.begin(), tables.end(), [&](const Node& table) {
        return table.textOf(u"Name").compare(tableName, Qt::CaseInsensitive) == 0;
    });
    const Node& table = named != tables.end() ? *named : tables.front();
    QList<Row> rows = readRows(table, bindColumns(table, fields));
    const Node* journal = manager->member(u"UpdatesJournal");
    if (journal != nullptr)
        checkMembers(*journal, kJournalMembers);
    return StoredTable{std::move(rows), journal ? journal->textOf(u"SavePoint").toLongLong() : 0};
}

} // namespace wc::mem
