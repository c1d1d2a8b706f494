#pragma once

namespace wc::ui {

// The windows are designed in Segoe UI, Tahoma and MS Sans Serif. Windows 10 and 11 have Segoe
// UI and Tahoma, and the windows are drawn in them there. Where a system lacks one, and for MS
// Sans Serif everywhere (asked for in outlines: it has only bitmap faces), Tahoma is drawn:
// - away from Windows, Tahoma taken from Wine's faces when the system does not know it, as
//   Tahoma is Wine's metric twin of the design face;
// - Segoe UI has no free metric twin, and Wine has none; Tahoma's average character width is
//   within 2% of it, where the usual fallback face is 16% wider and cuts captions (Qt's fallback
//   on Windows, the first face the system lists, is a bitmap one under Wine);
// - MS Sans Serif's bitmaps cannot be drawn bold by Qt away from Windows (the grid's captions are
//   bold), and Qt draws them a size too large on Windows; Tahoma, its outline relative, is as
//   wide at 11 pixels.
// Wine's Tahoma Bold is left out away from Windows: it carries regular-weight outlines, so bold
// is drawn from the regular face. Call before the first window is made.
void useDesignFonts();

} // namespace wc::ui
