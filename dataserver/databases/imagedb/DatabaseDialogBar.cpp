#include "dataserver/databases/imagedb/DatabaseDialogBar.h"

#include "dataserver/toolbars/controls/ToolbarButton.h"

IMPLEMENT_DYNCREATE(CDatabaseDialogBar, CExtendedDialogBar)

namespace {

struct CommandButton {
  UINT id;
  const char* text;
  int style, state;
};

const CommandButton kButtons[] = {
    {kCmdDatabaseForm, "Form", kButtonRadio, kButtonEnabled | kButtonDown},
    {kCmdDatabaseGallery, "Gallery", kButtonRadio, kButtonEnabled},
    {kCmdDatabaseTable, "Table", kButtonRadio, kButtonEnabled},
    {0, nullptr, kButtonSeparator, kButtonEnabled},
    {kCmdDatabaseLoad, "Load", 0, 0},
    {kCmdDatabaseSubset, "Subset", 0, 0},
    {kCmdDatabaseReuse, "Reuse", 0, 0},
    {kCmdDatabaseRefresh, "Refresh", 0, kButtonEnabled},
    {0, nullptr, kButtonSeparator, kButtonEnabled},
    {kCmdDatabaseCopy, "Copy", 0, 0},
    {kCmdDatabasePaste, "Paste", 0, 0},
    {0, nullptr, kButtonSeparator, kButtonEnabled},
    {kCmdDatabaseFilter, "Filter", 0, kButtonEnabled},
    {kCmdDatabaseFilterToggle, "Filter", kButtonToggle, 0},
    {0, nullptr, kButtonSeparator, kButtonEnabled},
    {kCmdDatabaseDelete, "Delete", 0, 0},
};

constexpr int kOffset = 4, kMargin = 4;

}  // namespace

CDatabaseDialogBar::~CDatabaseDialogBar() { m_toolbar.DestroyWindow(); }

BOOL CDatabaseDialogBar::CreateBar(CWnd* frame) {
  m_toolbar.RemoveAllButtons();
  for (const CommandButton& b : kButtons)
    if (!m_toolbar.AddButtonFromHandle(static_cast<int>(b.id), nullptr, b.text, b.style, b.state)) return FALSE;
  // One column of buttons down the right edge.
  m_toolbar.SetLayout(0, 1, TRUE);
  const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY |
                      CBRS_SIZE_DYNAMIC;
  if (!CExtendedDialogBar::Create(frame, style, kBarId)) return FALSE;
  if (!m_toolbar.CreateInWindow(this, nullptr, 0, nullptr)) {
    DestroyWindow();
    return FALSE;
  }
  EnableDocking(CBRS_ALIGN_RIGHT);
  return TRUE;
}

void CDatabaseDialogBar::PressViewButton(int mode) {
  static const UINT kByMode[] = {kCmdDatabaseForm, kCmdDatabaseTable, kCmdDatabaseGallery};
  if (mode >= 0 && mode < 3) m_toolbar.PressButton(static_cast<int>(kByMode[mode]), TRUE);
}

BOOL CDatabaseDialogBar::IsFilterOn() const {
  return m_toolbar.GetButtonCount() > 0 && m_toolbar.IsButtonDown(kCmdDatabaseFilterToggle) &&
         m_toolbar.IsButtonEnabled(kCmdDatabaseFilterToggle);
}

CSize CDatabaseDialogBar::CalcLayout(int, int) {
  RECT need{};
  m_toolbar.CalcSize(&need);
  m_toolbarRect = RECT{kOffset, kOffset, kOffset + need.right - need.left, kOffset + need.bottom - need.top};
  return CSize(m_toolbarRect.right + kMargin, m_toolbarRect.bottom + kMargin);
}

LRESULT CDatabaseDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CExtendedDialogBar::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    m_toolbar.MoveTo(m_toolbarRect, TRUE);
    Invalidate(TRUE);
    return result;
  }
  return CExtendedDialogBar::WindowProc(message, wParam, lParam);
}
