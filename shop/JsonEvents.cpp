#include "shop/JsonEvents.h"

#include <string>
#include <vector>

namespace wc {

namespace {

enum class Container : char { Object, Array };

// A reader that keeps the open containers in a list of its own rather than on the call stack.
// Strings are read as they are written: a \u escape is one code unit, paired or not.
class Reader {
public:
    Reader(QStringView text, JsonEvents& events) : text_(text), events_(events) {}

    bool read() {
        bool valueDue = true;
        for (;;) {
            skipBlanks();
            if (valueDue) {
                if (!value(valueDue))
                    return false;
            } else if (open_.empty()) {
                return position_ == text_.size();
            } else if (!afterMember(valueDue)) {
                return false;
            }
        }
    }

private:
    static constexpr int kEnd = -1;

    int peek() const { return position_ < text_.size() ? text_[position_].unicode() : kEnd; }
    bool take(char16_t expected) {
        if (peek() != expected)
            return false;
        ++position_;
        return true;
    }

    void skipBlanks() {
        while (peek() == u' ' || peek() == u'\t' || peek() == u'\n' || peek() == u'\r')
            ++position_;
    }

    // Reads a value, or opens a container; valueDue stays true while a container's first
    // value is still to come.
    bool value(bool& valueDue) {
        valueDue = false;
        const qsizetype start = position_;
        switch (peek()) {
        case u'{':
            ++position_;
            events_.startObject();
            skipBlanks();
            if (take(u'}')) {
                events_.endObject();
                return true;
            }
            open_.push_back(Container::Object);
            valueDue = true;
            return memberName();
        case u'[':
            ++position_;
            events_.startArray();
            skipBlanks();
            if (take(u']')) {
                events_.endArray();
                return true;
            }
            open_.push_back(Container::Array);
            valueDue = true;
            return true;
        case u'"':
            return scalar(string(nullptr), start);
        case u't':
            return scalar(literal(u"true"), start);
        case u'f':
            return scalar(literal(u"false"), start);
        case u'n':
            return scalar(literal(u"null"), start);
        default:
            return scalar(number(), start);
        }
    }

    bool scalar(bool wellFormed, qsizetype start) {
        if (wellFormed)
            events_.scalar(text_.sliced(start, position_ - start));
        return wellFormed;
    }

    // After a value inside a container: its end, or a comma and the next member or element.
    bool afterMember(bool& valueDue) {
        const bool inObject = open_.back() == Container::Object;
        if (take(inObject ? u'}' : u']')) {
            open_.pop_back();
            if (inObject)
                events_.endObject();
            else
                events_.endArray();
            return true;
        }
        if (!take(u','))
            return false;
        valueDue = true;
        if (!inObject)
            return true;
        skipBlanks();
        return memberName();
    }

    // A member's name and the colon after it.
    bool memberName() {
        name_.clear();
        if (!string(&name_))
            return false;
        events_.key(name_);
        skipBlanks();
        return take(u':');
    }

    bool string(std::u16string* resolved) {
        if (!take(u'"'))
            return false;
        for (;;) {
            const int c = peek();
            if (c == kEnd || c < 0x20)
                return false;
            ++position_;
            if (c == u'"')
                return true;
            int unit = c;
            if (c == u'\\') {
                unit = escaped();
                if (unit == kEnd)
                    return false;
            }
            if (resolved)
                resolved->push_back(char16_t(unit));
        }
    }

    // The code unit that the escape after a backslash stands for, or kEnd for none.
    int escaped() {
        const int c = peek();
        ++position_;
        switch (c) {
        case u'"':
        case u'\\':
        case u'/':
            return c;
        case u'b':
            return u'\b';
        case u'f':
            return u'\f';
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'u':
            return hexUnit();
        default:
            return kEnd;
        }
    }

    int hexUnit() {
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = peek();
            int digit = kEnd;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit == kEnd)
                return kEnd;
            ++position_;
            unit = unit * 16 + digit;
        }
        return unit;
    }

    bool literal(std::u16string_view word) {
        if (!text_.sliced(position_).startsWith(QStringView(word.data(), qsizetype(word.size()))))
            return false;
        position_ += qsizetype(word.size());
        return true;
    }

    bool digits() {
        const qsizetype start = position_;
        while (peek() >= u'0' && peek() <= u'9')
            ++position_;
        return position_ > start;
    }

    // Only the form is checked: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number() {
        take(u'-');
        if (!take(u'0') && !(peek() >= u'1' && peek() <= u'9' && digits()))
            return false;
        if (take(u'.') && !digits())
            return false;
        if (take(u'e') || take(u'E')) {
            if (!take(u'+'))
                take(u'-');
            return digits();
        }
        return true;
    }

    QStringView text_;
    qsizetype position_ = 0;
    JsonEvents& events_;
    std::vector<Container> open_;
    std::u16string name_;
};

} // namespace

bool readJson(QStringView text, JsonEvents& events) {
    return Reader(text, events).read();
}

} // namespace wc
