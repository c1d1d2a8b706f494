#pragma once

#include <QStringView>
#include <string_view>

namespace wc {

// What a reader of one JSON text meets, in text order. Scalars come as written: nothing here
// converts a value, so no value can be out of a machine's range.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;

    virtual void startObject() = 0;
    virtual void endObject() = 0;
    virtual void startArray() = 0;
    virtual void endArray() = 0;
    // A member's name with its escapes resolved; an escaped lone surrogate stays one code unit.
    virtual void key(std::u16string_view name) = 0;
    // A string (with its quotes, escapes unresolved), number, true, false or null, as written.
    virtual void scalar(QStringView written) = 0;
};

// Whether the text is exactly one JSON value (RFC 8259) with only blanks (space, tab, line feed,
// carriage return) around it. Every form the grammar allows is valid, a number beyond the range
// of a double and a lone surrogate escape included. Nesting is limited only by memory, never by
// the stack. Events come as the text is read, so some may have come when the answer is false.
bool readJson(QStringView text, JsonEvents& events);

} // namespace wc
