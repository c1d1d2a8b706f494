#pragma once

namespace wc::ui {

// The windows are designed in Segoe UI, Tahoma and MS Sans Serif. Away from Windows they are all
// drawn in Tahoma, taken from Wine's faces when the system does not know it:
// - Tahoma is Wine's metric twin of the design face;
// - Segoe UI has no free metric twin; Tahoma's average character width is within 2% of it, where
//   the usual fallback face is 16% wider and cuts captions;
// - Wine's MS Sans Serif has the design's metrics but only bitmap sizes, which Qt cannot draw bold
//   (the grid's captions are bold); Tahoma, its outline relative, is as wide at 11 pixels.
// Wine's Tahoma Bold is left out: it carries regular-weight outlines, so bold is drawn from the
// regular face. Call before the first window is made.
void useDesignFonts();

} // namespace wc::ui
