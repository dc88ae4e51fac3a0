/*
 * Builds a bar of two toolbar blocks from two static button tables and keeps the buttons in step
 * with the command route. Create has to run first: it fills the blocks, registers their commands
 * for forwarding and measures both. CalcLayout turns the stored sizes into two rectangles, and
 * WindowProc moves the blocks there at each WM_SIZE. OnUpdateCmdUI asks the target about each
 * button that carries a command.
 */
#include "dataserver/session/MainDialogBar.h"

#include <algorithm>
#include <iterator>

#include "dataserver/session/MainFrameCommands.h"
#include "platform/afx/CmdUI.h"
#include "platform/afx/FrameWnd.h"
#include "platform/base/Module.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNCREATE(CMainDialogBar, CExtendedDialogBar)

namespace {

constexpr int kPlain = 0;
constexpr int kStyle4 = 4;
constexpr int kRadio = kButtonRadio | kStyle4;
constexpr int kSeparatorStyle = kButtonSeparator;

// A button's state asked through the command route.
class CBlockButtonCmdUI : public CCmdUI {
 public:
  explicit CBlockButtonCmdUI(CKqvToolbarControl& block) : m_block(block) {}
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    m_block.EnableButton(static_cast<int>(m_nID), on);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    // Any non-zero check shows as pressed, so an indeterminate 2 looks the same as a 1.
    m_block.PressButton(static_cast<int>(m_nID), check != 0);
  }

 private:
  CKqvToolbarControl& m_block;
};

BOOL Fill(CKqvToolbarControl& block, const CMainDialogBar::Button* first, const CMainDialogBar::Button* last) {
  for (const CMainDialogBar::Button* b = first; b != last; ++b) {
    if (b->command == 0) {
      if (!block.AddButtonFromHandle(0, nullptr, "", kSeparatorStyle, kButtonEnabled)) return FALSE;
      continue;
    }
    HBITMAP picture = LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(b->picture));  // taken over by the button
    // The picture is null when the module has no such bitmap; the button is still added, with its
    // caption. The first button that cannot be added ends the filling, and Create fails with it.
    if (!block.AddButtonFromHandle(b->command, picture, b->caption, b->style, kButtonEnabled)) return FALSE;
  }
  return TRUE;
}

SIZE NeededSize(CKqvToolbarControl& block) {
  RECT need{};
  block.CalcSize(&need);
  return SIZE{need.right - need.left, need.bottom - need.top};
}

void UpdateBlock(CKqvToolbarControl& block, CFrameWnd* target, BOOL disableIfNoHandler) {
  for (int i = 0; i < block.GetButtonCount(); ++i) {
    CToolbarButton* button = block.GetButton(i);
    if (!button || button->IsSeparator() || button->m_commandId == 0) continue;
    CBlockButtonCmdUI ui(block);
    // Both overrides find their button by m_nID, so it has to be set before DoUpdate calls them.
    ui.m_nID = static_cast<UINT>(button->m_commandId);
    // DoUpdate offers the target an update handler first. If none answers and disableIfNoHandler
    // is set, it asks whether the command has a handler and enables or greys the button
    // accordingly; CMainFrame::OnCmdMsg answers that question for its table commands.
    ui.DoUpdate(target, disableIfNoHandler);
  }
}

}  // namespace

const CMainDialogBar::Button CMainDialogBar::kFirstBlock[] = {
    {kCmdNewDatabase, 1120, "New", kStyle4},     {kCmdOpenDatabase, 1121, "Open", kStyle4},
    {kCmdSave, 1125, "Save", kPlain},            {kCmdSaveAs, 1126, "Save As", kPlain},
    {kCmdImport, 1114, "Import", kStyle4},       {kCmdExport, 1111, "Export", kPlain},
    {kCmdFullScreen, 1113, "Full Screen", kPlain}, {kCmdPrint, 1119, "Multi Print", kPlain},
    {0, 0, nullptr, 0},                          {kCmdUseRam, 1118, "RAM", kRadio},
    {kCmdUseDisk, 1117, "Disk", kRadio},         {0, 0, nullptr, 0},
    {kCmdExit, 1110, "Exit", kStyle4},
};
// The class declares the array without a length, so code elsewhere needs this count. std::size
// works only here, after the initializer has completed the array type.
const int CMainDialogBar::kFirstBlockCount = static_cast<int>(std::size(kFirstBlock));

const CMainDialogBar::Button CMainDialogBar::kSecondBlock[] = {
    {kCmdProjection, 1123, "Projection", kStyle4}, {kCmdDepthCoding, 1108, "DepthCod", kStyle4},
    {kCmdStereo, 1127, "Stereo", kStyle4},         {0, 0, nullptr, 0},
    {kCmdRatio, 1124, "Ratio", kStyle4},           {kCmdCopy, 1107, "Copy", kStyle4},
    {kCmdFilter, 1112, "Filter", kStyle4},         {kCmdInterpolate, 1115, "Interpolate", kStyle4},
    {kCmdChannelShift, 1122, "Shift", kStyle4},    {kCmdLinearUnmixing, 1116, "Unmix", kStyle4},
    {0, 0, nullptr, 0},                            {kCmdDuplicate, 1109, "Duplicate", kStyle4},
    {kCmdWriteBrightnessContrast, 1106, "Contrast", kStyle4},
};
const int CMainDialogBar::kSecondBlockCount = static_cast<int>(std::size(kSecondBlock));

// Create can fail before a block has its window, hence the test of m_hWnd.
CMainDialogBar::~CMainDialogBar() {
  for (CKqvToolbarControl* block : {&m_first, &m_second})
    if (block->m_hWnd) block->DestroyWindow();
}

BOOL CMainDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CExtendedDialogBar::Create(parent, style, id)) return FALSE;
  for (CKqvToolbarControl* block : {&m_first, &m_second})
    if (!block->CreateInWindow(this, nullptr, 0, nullptr)) return FALSE;
  if (!Fill(m_first, kFirstBlock, kFirstBlock + kFirstBlockCount) ||
      !Fill(m_second, kSecondBlock, kSecondBlock + kSecondBlockCount))
    return FALSE;
  // The frame hears of every button's click.
  for (const Button* list : {kFirstBlock, kSecondBlock})
    for (int i = 0; i < (list == kFirstBlock ? kFirstBlockCount : kSecondBlockCount); ++i)
      if (list[i].command != 0 && !m_helper.IsForwardId(list[i].command) && !m_helper.AddForwardId(list[i].command))
        return FALSE;
  for (CKqvToolbarControl* block : {&m_first, &m_second})
    if (!block->SetLayout(10, 1, TRUE)) return FALSE;
  // Measured once, after the buttons and the column layout are set. CalcLayout uses these stored
  // sizes from then on, so changing the buttons later means measuring again.
  m_firstSize = NeededSize(m_first);
  m_secondSize = NeededSize(m_second);
  return TRUE;
}

// With blocks of 60 x 200 and 70 x 180 both get width 70: the first spans (4, 4) to (74, 204), the
// second (4, 211) to (74, 391). The result is then at least 74 x 395, or the given width and
// height where these are larger.
CSize CMainDialogBar::CalcLayout(int width, int height) {
  const int blockWidth = std::max(m_firstSize.cx, m_secondSize.cx);
  m_firstRect = RECT{4, 4, 4 + blockWidth, 4 + m_firstSize.cy};
  m_secondRect = RECT{4, m_firstRect.bottom + 7, 4 + blockWidth, m_firstRect.bottom + 7 + m_secondSize.cy};
  return CSize(std::max(width, blockWidth + 4), std::max(height, static_cast<int>(m_secondRect.bottom) + 4));
}

void CMainDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  UpdateBlock(m_first, target, disableIfNoHandler);
  UpdateBlock(m_second, target, disableIfNoHandler);
}

LRESULT CMainDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_SIZE) return CExtendedDialogBar::WindowProc(message, wParam, lParam);
  const LRESULT result = CExtendedDialogBar::WindowProc(message, wParam, lParam);
  // Called for the two rectangles it stores; the returned size is not needed here.
  CalcLayout(LOWORD(lParam), HIWORD(lParam));
  m_first.MoveTo(m_firstRect, TRUE);
  m_second.MoveTo(m_secondRect, TRUE);
  Invalidate(TRUE);
  return result;
}
