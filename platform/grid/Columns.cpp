#include "grid/Columns.h"

#include <QHeaderView>
#include <algorithm>

namespace wc::grid {

int shownColumnFrom(const QHeaderView& header, int visual, int step) {
    for (; visual >= 0 && visual < header.count(); visual += step) {
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            return header.logicalIndex(visual);
    }
    return -1;
}

int offsetShowingColumn(const QHeaderView& header, int column, int offset) {
    const int left = header.sectionPosition(column);
    const int width = header.sectionSize(column);
    const int shown = header.viewport()->width();
    if (left < offset || width > shown)
        return left;
    if (left + width > offset + shown)
        return left + width - shown;
    return offset;
}

double designScale(const QWidget& widget) {
    return std::max(1.0, widget.logicalDpiX() / 96.0 / widget.devicePixelRatioF());
}

} // namespace wc::grid
