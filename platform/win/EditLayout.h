#pragma once
// Where an edit's text stands in its client area: its lines (hard breaks and,
// when wrapped, breaks at spaces), the x of each character boundary in the
// control's font, the boundary nearest a point, and the painting of the
// text, the selection and the caret from that one layout. Internal.
//
// Positions are byte offsets into the shown text (the text itself, or as
// many asterisks for a password field).
#include <string>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::platform::win {

struct EditLine {
  size_t start = 0;  // first byte
  size_t end = 0;    // one past the last byte shown (the break is not)
  int x = 0;         // left edge of the line in client coordinates
  int y = 0;         // top edge
};

struct EditView {
  bool multiline = false;
  bool wrap = false;  // multi-line without horizontal scrolling
  UINT align = 0;     // ES_LEFT, ES_CENTER or ES_RIGHT
  int scrollX = 0;    // pixels the text is moved left
  size_t topLine = 0; // first line shown (multi-line)
};

class EditLayout {
 public:
  // Lays out with the font on a memory device context of its own.
  EditLayout(HWND hwnd, HFONT font, const std::string& shown, const EditView& view);
  ~EditLayout();
  EditLayout(const EditLayout&) = delete;
  EditLayout& operator=(const EditLayout&) = delete;

  const std::vector<EditLine>& Lines() const { return lines_; }
  int LineHeight() const { return lineHeight_; }
  // The line holding a position (the last one starting at or before it).
  size_t LineOf(size_t pos) const;
  // The x of the boundary before `pos` on its line.
  int XOf(size_t pos) const;
  // The boundary nearest a client point.
  size_t PositionAt(POINT point) const;
  // The boundary on a line nearest an x.
  size_t PositionOnLine(size_t line, int x) const;
  // The span of the widest line's text, before scrolling: for keeping the
  // caret in view.
  int TextLeft() const { return textLeft_; }
  int TextRight() const { return textRight_; }

  // Paints the text in the device context's text colour, the selection
  // [selA, selB) highlighted and, with `caret` true, a 1-pixel bar at the
  // caret's boundary.
  void Paint(HDC hdc, size_t selA, size_t selB, bool showSelection, bool caret, size_t caretPos) const;

 private:
  int Width(size_t from, size_t to) const;

  const std::string& shown_;
  RECT client_{};
  HDC dc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  int lineHeight_ = 0;
  int textLeft_ = 0, textRight_ = 0;
  std::vector<EditLine> lines_;
};

}  // namespace yrel::platform::win
