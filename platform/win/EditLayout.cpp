/*
 * Splits an edit control's text into lines once, in the constructor, and answers later questions
 * from that result: which line holds a byte offset, where the offset stands in pixels, and which
 * offset lies nearest a point. Painting uses the same lines and widths, so the drawn caret and the
 * hit test agree. Widths are measured on a private memory device context that holds the font from
 * construction to destruction. The text is held by reference, so the caller's string must outlive
 * the layout and stay unchanged.
 */
#include "platform/win/EditLayout.h"

#include <algorithm>
#include <cstdlib>

#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform::win {

namespace {

// A byte that continues a UTF-8 character is no boundary.
bool IsBoundary(const std::string& text, size_t pos) {
  // In UTF-8 "é" is C3 A9; A9 & C0 gives 80, so offset 1 falls inside the character. The end of
  // the text counts as a boundary.
  return pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}

}  // namespace

EditLayout::EditLayout(HWND hwnd, HFONT font, const std::string& shown, const EditView& view) : shown_(shown) {
  GetClientRect(hwnd, &client_);
  dc_ = CreateCompatibleDC(nullptr);
  oldFont_ = SelectObject(dc_, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc_, &tm);
  lineHeight_ = std::max(1, static_cast<int>(tm.tmHeight));
  const int width = client_.right - client_.left;

  // Hard lines end at "\n" (a "\r" before it is not shown); wrapped lines
  // break at a space, which belongs to neither line.
  std::vector<std::pair<size_t, size_t>> spans;
  if (!view.multiline) {
    spans.emplace_back(0, shown.size());
  } else {
    size_t start = 0;
    // Each pass stores at least one line, so empty text still has one, which XOf and
    // PositionOnLine rely on when they index.
    while (true) {
      size_t newline = shown.find('\n', start);
      size_t end = newline == std::string::npos ? shown.size() : newline;
      size_t shownEnd = end > start && shown[end - 1] == '\r' ? end - 1 : end;
      if (!view.wrap) {
        spans.emplace_back(start, shownEnd);
      } else {
        size_t lineStart = start, lineEnd = start;
        bool empty = true;
        // With "aa bb cc" and room for "aa bb", the third word makes Width(0, 8) too wide, so (0,
        // 5) is stored and the next line starts at 6. The word that opens a line is taken
        // unmeasured, so one wider than the area stays whole.
        for (size_t word = start;;) {
          size_t space = std::min(shown.find(' ', word), shownEnd);
          if (!empty && Width(lineStart, space) > width) {
            spans.emplace_back(lineStart, lineEnd);
            lineStart = word;
          }
          lineEnd = space;
          empty = false;
          if (space >= shownEnd) break;
          word = space + 1;
        }
        spans.emplace_back(lineStart, lineEnd);
      }
      if (newline == std::string::npos) break;
      start = newline + 1;
    }
  }

  int top = view.multiline ? client_.top - static_cast<int>(view.topLine) * lineHeight_
                           : client_.top + (client_.bottom - client_.top - lineHeight_) / 2;
  bool first = true;
  for (const auto& [start, end] : spans) {
    int w = Width(start, end);
    int left = view.align == ES_CENTER ? client_.left + (width - w) / 2
               : view.align == ES_RIGHT ? client_.right - w
                                        : client_.left;
    textLeft_ = first ? left : std::min(textLeft_, left);
    textRight_ = first ? left + w : std::max(textRight_, left + w);
    first = false;
    lines_.push_back(EditLine{start, end, left - view.scrollX, top});
    top += lineHeight_;
  }
}

EditLayout::~EditLayout() {
  // The caller's font must be out of the context before the context goes, or it could not be
  // deleted properly.
  SelectObject(dc_, oldFont_);
  DeleteDC(dc_);
}

int EditLayout::Width(size_t from, size_t to) const {
  // Also keeps the unsigned subtraction below from wrapping.
  if (to <= from) return 0;
  SIZE size{};
  GetTextExtentPoint32A(dc_, shown_.data() + from, static_cast<int>(to - from), &size);
  return size.cx;
}

size_t EditLayout::LineOf(size_t pos) const {
  size_t line = 0;
  // Starts ascend, so the last match wins. With lines (0, 5) and (6, 8), offset 5 is the end of
  // the first and 6 the start of the second.
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].start <= pos) line = i;
  return line;
}

int EditLayout::XOf(size_t pos) const {
  const EditLine& line = lines_[LineOf(pos)];
  // An offset inside a hidden break is drawn at the line's right end.
  return line.x + Width(line.start, std::clamp(pos, line.start, line.end));
}

size_t EditLayout::PositionOnLine(size_t index, int x) const {
  const EditLine& line = lines_[std::min(index, lines_.size() - 1)];
  size_t best = line.start;
  int bestDistance = std::abs(line.x - x);
  for (size_t pos = line.start + 1; pos <= line.end; ++pos) {
    if (!IsBoundary(shown_, pos)) continue;
    int distance = std::abs(line.x + Width(line.start, pos) - x);
    // On a tie the earlier boundary stays.
    if (distance < bestDistance) best = pos, bestDistance = distance;
  }
  return best;
}

size_t EditLayout::PositionAt(POINT point) const {
  // Above the first line or below the last one counts as on it.
  size_t index = 0;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (point.y >= lines_[i].y) index = i;
  return PositionOnLine(index, point.x);
}

void EditLayout::Paint(HDC hdc, size_t selA, size_t selB, bool showSelection, bool caret, size_t caretPos) const {
  UINT savedAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  SetBkMode(hdc, TRANSPARENT);
  const COLORREF text = GetTextColor(hdc);
  for (const EditLine& line : lines_) {
    if (line.y + lineHeight_ <= client_.top || line.y >= client_.bottom) continue;
    const char* bytes = shown_.data() + line.start;
    const UINT length = static_cast<UINT>(line.end - line.start);
    ExtTextOutA(hdc, line.x, line.y, ETO_CLIPPED, &client_, bytes, length, nullptr);
    // The part of the selection on this line: [4, 7) over lines (0, 5) and (6, 8) gives [4, 5) and
    // [6, 7).
    size_t a = std::max(selA, line.start), b = std::min(selB, line.end);
    if (!showSelection || a >= b) continue;
    // The selected characters: the highlight under them and the same glyphs
    // again in the highlight's text colour, clipped to it.
    RECT band{line.x + Width(line.start, a), line.y, line.x + Width(line.start, b), line.y + lineHeight_};
    if (!IntersectRect(&band, &band, &client_)) continue;
    FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The whole line is drawn again from its own left edge, so the glyphs land on the same pixels
    // as before.
    ExtTextOutA(hdc, line.x, line.y, ETO_CLIPPED, &band, bytes, length, nullptr);
    SetTextColor(hdc, text);
  }
  if (caret && !lines_.empty()) {
    const EditLine& line = lines_[LineOf(caretPos)];
    // Kept inside the area, so a caret after text that fills the width still shows: with edges 0
    // and 100, x 100 becomes 99.
    int x = std::clamp(XOf(caretPos), static_cast<int>(client_.left), static_cast<int>(client_.right) - 1);
    RECT bar{x, line.y, x + 1, line.y + lineHeight_};
    if (IntersectRect(&bar, &bar, &client_)) {
      HBRUSH brush = CreateSolidBrush(text);
      FillRect(hdc, &bar, brush);
      DeleteObject(brush);
    }
  }
  SetTextAlign(hdc, savedAlign);
}

}  // namespace yrel::platform::win
