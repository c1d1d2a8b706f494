#pragma once

#include "grid/FilterHeader.h"

#include <QImage>

namespace wc::test {

// Whether the header draws the caption of `column`, shown in its viewport, whole at the column's
// width: left of its marks, it looks as it does with room to spare.
inline bool captionDrawnWhole(wc::grid::FilterHeader& header, int column) {
    const int width = header.sectionSize(column);
    const int left = header.sectionViewportPosition(column);
    const QRect caption(left, 0, header.dropDownRect(column).left() - left, header.captionHeight());
    const QImage drawn = header.viewport()->grab(caption).toImage();
    header.resizeSection(column, width + 200);
    const bool whole = header.viewport()->grab(caption).toImage() == drawn;
    header.resizeSection(column, width);
    return whole;
}

} // namespace wc::test
