#pragma once

#include <QByteArrayView>
#include <functional>
#include <vector>

namespace wc {

// A table model that hands a text column over as its stored UTF-8, row after row, so that a
// reader of a whole column (a filter, a sort) makes no string and no model index per cell.
class Utf8Columns {
public:
    virtual ~Utf8Columns() = default;
    // Calls `cell` for each of `rows` (in ascending order), or for every row when null, with the
    // cell's bytes of `column` (empty for NULL), which stay valid until the model changes.
    // Returns false, calling nothing, when the column holds no text.
    virtual bool readUtf8Column(int column, const std::vector<int>* rows,
                                const std::function<void(QByteArrayView)>& cell) const = 0;

protected:
    Utf8Columns() = default;
    Utf8Columns(const Utf8Columns&) = default;
    Utf8Columns& operator=(const Utf8Columns&) = default;
};

} // namespace wc
