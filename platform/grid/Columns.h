#pragma once

class QHeaderView;
class QWidget;

namespace wc::grid {

// The logical index of the first column shown from the visual index `visual` on, stepping by
// `step` (+1 rightwards, -1 leftwards); -1 past either end.
int shownColumnFrom(const QHeaderView& header, int visual, int step);

// The horizontal scroll offset that brings `column` into the header's sight from `offset`: kept
// while the column is in sight, its left edge first when it is wider than the view.
int offsetShowingColumn(const QHeaderView& header, int column, int offset);

// Pixels of `widget` per pixel of a design made at 96 dpi. Qt's own scaling already turns a
// pixel into as many device pixels as the screen needs, so the logical dpi counts only where Qt
// leaves the screen's resolution to the application: the width is scaled once, never twice.
double designScale(const QWidget& widget);

} // namespace wc::grid
