#pragma once
// The colocalisation table as a user sees it on a desktop: on a screen grab
// each title and each value of every column in view is drawn whole inside
// its column (its extent, measured in the table's fonts, lies inside the
// column, and the grab's ink in the column spans what the text's own ink
// spans); the column scroll bar, clicked and dragged as a user does, brings
// every column into view, the last one at the pane's right edge. Then the
// mouse as a user uses it: a click selects a row, a double click on a
// border fits its column, a title dragged sideways moves its column under
// the column-move cursor.
class CHistogramScatterTableView;

namespace demo {

// Null when everything holds, else what failed (printed as it goes).
const char* CheckColocalisationTableOnScreen(CHistogramScatterTableView* table);
// The mouse checks, on a table scrolled to its first column.
const char* CheckColocalisationTableMouse(CHistogramScatterTableView* table);

}  // namespace demo
