/*
 * Lays out two button groups below a title and keeps them fitted to the bar. The groups are filled
 * from the two tables by CreateToolButtons, and Create then gives each toolbar its window inside
 * the bar. CalcLayout measures both and stores their rectangles in members, which WM_SIZE uses to
 * move the toolbars and WM_PAINT uses for the title.
 */
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"

#include <algorithm>

#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CDialogBarSelectDialogBar, CDialogBarWithPipes)

namespace {

struct ButtonRow {
  const char* caption;
  int id, style, picture;  // picture: the bitmap resource
};

// The toggle rows are those whose down state the class reads and sets by command id; rows with
// style 0 have no such state.
const ButtonRow kToolGroup[] = {
    {"Chan", kCmdShowChannelsBar, kButtonToggle, 5100},  {"Zoom", kCmdShowZoomBar, kButtonToggle, 5101},
    {"Slice", kCmdShowSliceBar, kButtonToggle, 5102},    {"Overlay", kCmdShowOverlayBar, kButtonToggle, 5103},
    {"Contr", kCmdContrastDialog, 0, 5104},              {"Palette", kCmdPaletteDialog, 0, 5105},
    {"Anim", kCmdAnimationDialog, 0, 5106},
};
const ButtonRow kFileGroup[] = {
    {"Reuse", kCmdReuseParameters, 0, 5107}, {"Crop", kCmdCropScanArea, kButtonToggle, 5108},
    {"Copy", kCmdCopyToClipboard, 0, 5109},  {"Save", kCmdSaveToDatabase, 0, 5110},
    {"SaveAs", kCmdSaveAsToDatabase, 0, 5111},
};

template <size_t N>
BOOL AddRows(CKqvToolbarControl& control, const ButtonRow (&rows)[N]) {
  // A picture the module lacks leaves the button its caption alone.
  for (const ButtonRow& r : rows) {
    if (!control.AddButtonFromHandle(r.id, nullptr, r.caption, r.style, kButtonEnabled)) return FALSE;
    control.SetButtonBitmapFromResource(r.id, r.picture);
  }
  return TRUE;
}

}  // namespace

CDialogBarSelectDialogBar::~CDialogBarSelectDialogBar() {
  m_tools.DestroyWindow();
  m_files.DestroyWindow();
}

BOOL CDialogBarSelectDialogBar::CreateToolButtons() {
  // Emptying both groups first lets this run again without doubling the buttons. If a tool button
  // cannot be added, the file group stays empty and the result is FALSE.
  m_tools.RemoveAllButtons();
  m_files.RemoveAllButtons();
  return AddRows(m_tools, kToolGroup) && AddRows(m_files, kFileGroup);
}

BOOL CDialogBarSelectDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_tools.CreateInWindow(this, nullptr, 0, nullptr) || !m_files.CreateInWindow(this, nullptr, 0, nullptr))
    return FALSE;
  return m_title.Measure(this);
}

CSize CDialogBarSelectDialogBar::CalcLayout(int minWidth, int minHeight) {
  RECT need{};
  // Sizes are taken anew on each pass, since the Show operations can hide or show buttons between
  // layouts.
  m_tools.CalcSize(&need);
  m_toolsSize = SIZE{need.right, need.bottom};
  m_files.CalcSize(&need);
  m_filesSize = SIZE{need.right, need.bottom};
  CTitledBarLayout layout(minWidth, {m_title.GetSize(), m_toolsSize, m_filesSize});
  m_title.m_rect = layout.Title();
  m_toolsRect = layout.Next(m_toolsSize, 4);
  m_filesRect = layout.Next(m_filesSize, 8);
  return layout.Finish(minHeight);
}

LRESULT CDialogBarSelectDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // CalcLayout overwrites the stored rectangles whoever calls it, so they are worked out again
    // for the actual client size before the toolbars move.
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_tools.MoveTo(m_toolsRect, TRUE);
    m_files.MoveTo(m_filesRect, TRUE);
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    // The title comes after the base class's painting, which could otherwise cover it.
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
