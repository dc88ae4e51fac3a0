/*
 * Supplies the dialog bars with their controls and arranges them. A derived bar makes its windows
 * with AddText and AddCheckBox, lists them in m_stack and calls LayOutStack from its CalcBarSize.
 * CalcLayout runs through that override, so asking such a bar for its size also moves its
 * controls. The rows are measured anew on each pass.
 */
#include "fcs/display/ui/FcsDialogBarWithPipes.h"

#include <algorithm>
#include <cstring>

#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CFcsDialogBarWithPipes, CExtendedDialogBar)

void CFcsDialogBarWithPipes::CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) {
  size.cx = proposedWidth;
  size.cy = proposedHeight;
}

BOOL CFcsDialogBarWithPipes::CreateBar(CWnd* parentFrame, DWORD style, UINT id) {
  return CExtendedDialogBar::Create(parentFrame, style, id);
}

CSize CFcsDialogBarWithPipes::CalcLayout(int width, int height) {
  SIZE size{0, 0};
  CalcBarSize(size, width, height);
  return CSize(size.cx, size.cy);
}

HWND CFcsDialogBarWithPipes::AddText(UINT stringId) {
  CSafeString text;
  text.LoadString(stringId);
  // The 10 x 10 size is provisional until LayOutStack sets the real one, so the caller has to test
  // for null and add the window to m_stack.
  HWND window = ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0, 10, 10, m_hWnd, nullptr,
                                  nullptr, nullptr);
  if (window) ::SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_helper.Font())), FALSE);
  return window;
}

HWND CFcsDialogBarWithPipes::AddCheckBox(const char* caption, UINT command, BOOL checked) {
  // For a child window the menu argument is the control id, which comes back in the low word of
  // WM_COMMAND's wParam.
  HWND window = ::CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 10,
                                  10, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(command)), nullptr, nullptr);
  if (!window) return nullptr;
  ::SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_helper.Font())), FALSE);
  ::SendMessageA(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  return window;
}

bool CFcsDialogBarWithPipes::IsCheckBox(HWND window) {
  if (!window) return false;
  char kind[16] = {};
  ::GetClassNameA(window, kind, sizeof kind);
  if (std::strcmp(kind, "Button") != 0 && std::strcmp(kind, "BUTTON") != 0) return false;
  // The low four bits hold the button type, so a push button or group box does not pass as a check
  // box.
  const LONG style = GetWindowLong(window, GWL_STYLE) & 0x0F;
  return style == BS_CHECKBOX || style == BS_AUTOCHECKBOX;
}

SIZE CFcsDialogBarWithPipes::NeededSize(HWND window) const {
  SIZE size{0, 0};
  if (!window) return size;
  // The permanent map knows just windows attached to a lasting CWnd, so a plain text or check box
  // gives null here and is measured by its caption below.
  if (auto* toolbar = dynamic_cast<CKqvToolbarControl*>(CWnd::FromHandlePermanent(window))) {
    RECT r{};
    toolbar->CalcSize(&r);
    size.cx = r.right - r.left;
    size.cy = r.bottom - r.top;
    return size;
  }
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  HDC dc = ::GetDC(window);
  if (!dc) return size;
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(const_cast<CFcsDialogBarWithPipes*>(this)->m_helper.Font()));
  // An empty caption is measured as one blank, which keeps the height of a text line.
  GetTextExtentPoint32A(dc, text[0] ? text : " ", text[0] ? static_cast<int>(std::strlen(text)) : 1, &size);
  if (old) SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  char kind[16] = {};
  ::GetClassNameA(window, kind, sizeof kind);
  if (std::strcmp(kind, "Button") == 0 || std::strcmp(kind, "BUTTON") == 0) size.cx += 18;
  return size;
}

void CFcsDialogBarWithPipes::LayOutStack(SIZE& size, int proposedWidth, int proposedHeight) {
  int width = 0, height = 4;
  std::vector<SIZE> sizes, besides;
  for (const StackRow& row : m_stack) {
    const SIZE a = NeededSize(row.window), b = NeededSize(row.beside);
    sizes.push_back(a);
    besides.push_back(b);
    // Windows of 100 and 40 side by side need 100 + 4 + 40 = 144, so the bar becomes at least 152
    // wide. A row 16 high with gap 2 and an empty row after it adds 36 to the height.
    width = std::max<int>(width, a.cx + (row.beside ? 4 + b.cx : 0));
    height += (std::max(a.cy, b.cy) + row.gapAfter) * (row.emptyRowAfter ? 2 : 1);
  }
  width = std::max(width + 8, proposedWidth);
  // Check boxes in a run of rows are centred as one column, their boxes
  // under one another; every other row is centred on its own.
  const size_t rows = m_stack.size();
  std::vector<int> columnWidth(rows, 0);
  // Boxes 78 and 120 wide in one run both count as 120, so in a bar of 160 both start at x = 20. A
  // column width of 0 marks a row outside such a run.
  for (size_t first = 0; first < rows;) {
    size_t end = first;
    int widest = 0;
    while (end < rows && !m_stack[end].beside && IsCheckBox(m_stack[end].window)) widest = std::max<int>(widest, sizes[end++].cx);
    for (size_t i = first; i < end; ++i) columnWidth[i] = widest;
    // A row that starts no run is stepped over singly, or the loop would not advance.
    first = end == first ? first + 1 : end;
  }
  const int spare = std::max(0, proposedHeight - height);
  int y = 4;
  for (size_t i = 0; i < rows; ++i) {
    const StackRow& row = m_stack[i];
    int rowHeight = std::max(sizes[i].cy, besides[i].cy);
    // A toolbar is stretched with its row, while other windows keep their measured height. The
    // empty row below leaves the spare height out.
    if (row.fillHeight) rowHeight += spare;
    const int rowWidth = columnWidth[i] > 0 ? columnWidth[i] : sizes[i].cx + (row.beside ? 4 + besides[i].cx : 0);
    const int x = (width - rowWidth) / 2;
    if (row.window) {
      if (auto* toolbar = dynamic_cast<CKqvToolbarControl*>(CWnd::FromHandlePermanent(row.window)))
        toolbar->MoveTo(RECT{x, y, x + sizes[i].cx, y + rowHeight}, TRUE);
      else
        ::MoveWindow(row.window, x, y, sizes[i].cx, sizes[i].cy, TRUE);
    }
    if (row.beside)
      ::MoveWindow(row.beside, x + sizes[i].cx + 4, y + (rowHeight - besides[i].cy) / 2, besides[i].cx, besides[i].cy,
                   TRUE);
    y += rowHeight + row.gapAfter;
    if (row.emptyRowAfter) y += std::max(sizes[i].cy, besides[i].cy) + row.gapAfter;
  }
  size.cx = width;
  size.cy = std::max(y, proposedHeight);
}
