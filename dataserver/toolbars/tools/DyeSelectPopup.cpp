/*
 * Shows a popup with a dye tree, a spectrum diagram, an info text and two buttons, and sends its
 * owner a command when a dye is selected. Show makes or reuses the window and its children, places
 * it beside an anchor rectangle and loads the tree from the database. A change in the tree comes
 * back as WM_COMMAND to WindowProc, which refills m_record, from which the diagram, the info text
 * and GetResult are drawn. Closing just hides the window. A thread mouse hook, shared through a
 * static list, passes on clicks made in other windows so that WindowProc can close the popup.
 */
#include "dataserver/toolbars/tools/DyeSelectPopup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/databases/DyeDatabaseTexts.h"
#include "dataserver/databases/ExcitationText.h"
#include "dataserver/databases/SplineMenu.h"
#include "dataserver/dialogs/ActiveModelessWindow.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowsHooks.h"

IMPLEMENT_DYNCREATE(CDyeSelectPopup, CMiniFrameWnd)

namespace {

constexpr int kClientWidth = 500, kClientHeight = 270, kMargin = 10, kButtonSize = 45;
constexpr char kFontFace[] = "MS Sans Serif";
constexpr int kFontSize = 8;

// The client area less the margin on all sides: 10, 10, 490, 260. The buttons, tree, info text and
// diagram are laid out from it.
RECT Inner() { return RECT{kMargin, kMargin, kClientWidth - kMargin, kClientHeight - kMargin}; }

// The popups of the process, in creation order, and the thread's mouse hook
// that shows each of them the clicks meant for the thread's other windows.
// Only the window thread that made them touches this.
struct PopupList {
  // Not owned. A popup enters once its window is made and leaves in its destructor, so a hidden
  // one stays listed.
  std::vector<CDyeSelectPopup*> popups;
  // Set by the first AddPopup and cleared when the last popup leaves, so the hook does not run
  // with nothing to close.
  HHOOK hook = nullptr;
};

PopupList& Popups() {
  static PopupList list;
  return list;
}

// A left click anywhere in the thread reaches every visible popup it is not
// meant for, in that popup's client coordinates, so a click outside closes
// it. The click itself always goes on to its window.
LRESULT CALLBACK MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  PopupList& list = Popups();
  const auto* data = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  // A hook must pass a negative code on without handling it. Presses on a caption or border come
  // as WM_NCLBUTTONDOWN and are not forwarded.
  if (code >= 0 && wParam == WM_LBUTTONDOWN && data) {
    const std::vector<CDyeSelectPopup*> popups = list.popups;  // a handler may close or add one
    for (CDyeSelectPopup* popup : popups) {
      // A handler run earlier in this loop may have deleted this popup, so its pointer is looked
      // up in the live list before it is used.
      if (std::find(list.popups.begin(), list.popups.end(), popup) == list.popups.end()) continue;
      HWND window = popup->m_hWnd;
      // A click in a child such as the tree carries the child's window and is still forwarded; its
      // point lies inside the client area, so it closes nothing.
      if (!window || window == data->hwnd || !::IsWindowVisible(window)) continue;
      // The coordinates travel as 16-bit words and WindowProc reads them back as short: a click 5
      // pixels left of the popup is -5, is sent as 65531 and becomes -5 again.
      POINT client = data->pt;
      ::ScreenToClient(window, &client);
      ::SendMessageA(window, WM_LBUTTONDOWN, static_cast<WPARAM>(data->dwExtraInfo),
                     MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
    }
  }
  // The handle may be null by now if a handler removed the last popup; CallNextHookEx ignores this
  // argument.
  return CallNextHookEx(list.hook, code, wParam, lParam);
}

// Installs the hook before listing the popup, so when that fails the list is unchanged.
BOOL AddPopup(CDyeSelectPopup* popup) {
  PopupList& list = Popups();
  if (!list.hook) {
    // For this thread only (0: the calling thread).
    list.hook = ::SetWindowsHookExA(WH_MOUSE, &MouseHookProc, nullptr, 0);
    if (!list.hook) return FALSE;
  }
  list.popups.push_back(popup);
  return TRUE;
}

void RemovePopup(CDyeSelectPopup* popup) {
  PopupList& list = Popups();
  std::erase(list.popups, popup);
  if (list.popups.empty() && list.hook) {
    // The next popup installs it again.
    ::UnhookWindowsHookEx(list.hook);
    list.hook = nullptr;
  }
}

}  // namespace

CDyeSelectPopup::CDyeSelectPopup() = default;

// Leaves the list first, so the hook can send no more clicks while the window goes. The window is
// destroyed here because the child control members still exist at this point.
CDyeSelectPopup::~CDyeSelectPopup() {
  RemovePopup(this);
  if (m_hWnd) DestroyWindow();
}

// Top right corner: 445, 10, 490, 55. The other rectangles take their right limit from it.
RECT CDyeSelectPopup::SelectButtonRect() {
  const RECT r = Inner();
  return RECT{r.right - kButtonSize, r.top, r.right, r.top + kButtonSize};
}

RECT CDyeSelectPopup::DeleteButtonRect() {
  const RECT select = SelectButtonRect();
  return RECT{select.left, select.bottom + kMargin, select.right, select.bottom + kMargin + kButtonSize};
}

// Divides a coordinate, not a width, by three: (10 + 490 - 10) / 3 = 163, which leaves a tree 153
// pixels wide.
RECT CDyeSelectPopup::TreeRect() {
  const RECT r = Inner();
  return RECT{r.left, r.top, (r.left + SelectButtonRect().right - kMargin) / 3, r.bottom};
}

// Two text lines high, measured in the font Paint uses, hence not static. If "C" measures 13
// pixels, the box runs from 234 to 260 and DiagramRect ends at 224.
RECT CDyeSelectPopup::InfoRect() const {
  const RECT r = Inner();
  RECT c{};
  MeasureTextInWindow("C", nullptr, &c, kFontFace, kFontSize);
  const int height = 2 * (c.bottom - c.top);
  return RECT{TreeRect().right + kMargin, r.bottom - height, SelectButtonRect().left - kMargin, r.bottom};
}

RECT CDyeSelectPopup::DiagramRect() const {
  const RECT info = InfoRect();
  return RECT{info.left, Inner().top, info.right, info.top - kMargin};
}

BOOL CDyeSelectPopup::Show(IUnknown* database, CWnd* owner, UINT commandId, const RECT& anchor) {
  if (!database) return FALSE;
  m_pDatabase = database;
  m_pOwner = owner;
  m_commandId = commandId;
  // Read again on every Show, so a setting changed since the last one takes effect.
  m_spline = GetSplineDiagramSetting();
  if (!m_hWnd) {
    // The size is provisional; MoveWindow below sets the real one.
    if (!Create(nullptr, " ", WS_POPUP, RECT{0, 0, 10, 10}, owner)) return FALSE;
    if (!AddPopup(this)) return FALSE;
  }

  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT desktop{};
  if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &desktop, 0)) ::GetClientRect(::GetDesktopWindow(), &desktop);
  // The order matters: the top is corrected last, so a popup taller than the work area keeps its
  // top edge in view and loses its bottom.
  auto keepInside = [&](RECT& r) {
    if (r.bottom > desktop.bottom) ::OffsetRect(&r, 0, desktop.bottom - r.bottom);
    if (r.left < desktop.left) ::OffsetRect(&r, desktop.left - r.left, 0);
    if (r.top < desktop.top) ::OffsetRect(&r, 0, desktop.top - r.top);
  };
  RECT place{anchor.right, anchor.top, anchor.right + width, anchor.top + height};
  keepInside(place);
  // With a work area 1920 wide, a popup 500 wide and an anchor from 1450 to 1500, the right side
  // would reach 2000. The popup then goes under the anchor, where it would reach 1950, and is
  // moved 30 to the left.
  if (place.right > desktop.right) {
    place = RECT{anchor.left, anchor.bottom, anchor.left + width, anchor.bottom + height};
    if (place.right > desktop.right) ::OffsetRect(&place, desktop.right - place.right, 0);
    keepInside(place);
  }
  MoveWindow(&place, TRUE);

  if (!m_pTree) {
    m_pTree = std::make_unique<CKqvDyeTreeControl>();
    if (!m_pTree->Create(this, TreeRect(), kDyeTreeControlId)) {
      m_pTree.reset();
      return FALSE;
    }
  }
  // Each button a toolbar control of one button; its click comes as the
  // button's command.
  auto makeButton = [this](std::unique_ptr<CKqvToolbarControl>& bar, const RECT& place, int command, int textId) {
    // Kept from an earlier Show. A bar that fails halfway is reset below, so the next Show tries
    // again.
    if (bar) return true;
    bar = std::make_unique<CKqvToolbarControl>();
    CSafeString text;
    LoadDyeText(text, textId);
    if (bar->CreateInWindow(this, &place, 0, nullptr) &&
        bar->AddButtonFromHandle(command, nullptr, text, 0, kButtonEnabled))
      return true;
    bar.reset();
    return false;
  };
  if (!makeButton(m_selectButton, SelectButtonRect(), kPopupSelectCommand, kTextSelect) ||
      !makeButton(m_deleteButton, DeleteButtonRect(), kPopupDeleteCommand, kTextDelete))
    return FALSE;
  // Made anew because the database may differ from that of the last Show. It needs the tree before
  // it can load the dyes into it.
  m_access = std::make_unique<CSpectraDatabaseAccess>(m_pDatabase);
  m_access->SetTreeControl(m_pTree.get());
  m_access->LoadDyeTree();
  UpdateButtons();
  BuildSpectrumDiagram(m_diagram, m_record, m_spline, FALSE);
  Invalidate(FALSE);
  ShowWindow(SW_SHOW);
  SetFocus();
  return TRUE;
}

// Copies in order and stops at the first failure, so after FALSE some of the outputs may already
// be changed.
BOOL CDyeSelectPopup::GetResult(CSafeString& name, CSafeString& mbs, CSafeString& objective,
                                CDynArray<double>& intensities, CDynArray<double>& wavelengths,
                                CDynArray<double>& excitation) const {
  return name.Assign(m_record.name) && mbs.Assign(m_record.mbs) && objective.Assign(m_record.objective) &&
                 intensities.CopyFrom(m_record.intensities) && wavelengths.CopyFrom(m_record.wavelengths) &&
                 excitation.CopyFrom(m_record.excitationFrom)
             ? TRUE
             : FALSE;
}

BOOL CDyeSelectPopup::SelectEnabled() const {
  const CDyeTreeNode* current = m_pTree ? m_pTree->GetCurrentNode() : nullptr;
  return current && current->isDye;
}

// Unlike SelectEnabled this also accepts a folder, so whole folders can be deleted.
BOOL CDyeSelectPopup::DeleteEnabled() const { return m_pTree && m_pTree->GetCurrentNode(); }

void CDyeSelectPopup::UpdateButtons() {
  if (m_selectButton) m_selectButton->EnableButton(kPopupSelectCommand, SelectEnabled());
  if (m_deleteButton) m_deleteButton->EnableButton(kPopupDeleteCommand, DeleteEnabled());
}

// The path and name of the current node lead to the record. A folder, no node or a failed read
// empties the info text.
void CDyeSelectPopup::OnTreeChanged() {
  const CDyeTreeNode* current = m_pTree->GetCurrentNode();
  CSafeString folder;
  if (current && current->isDye && current->GetFolderPath(folder) &&
      m_access->ReadDyeRecord(m_record, folder, current->name)) {
    m_bDyeRead = TRUE;
    std::string info = static_cast<const char*>(m_record.mbs);
    CSafeString excitation;
    FormatExcitation(excitation, m_record.excitationFrom, m_record.excitationTo);
    // The separator appears just between two non-empty parts: MBS "A", excitation "B" and
    // objective "C" give "A ,  B" and, on the second line, "C".
    if (!info.empty() && !excitation.IsEmpty()) info += " ,  ";
    info += static_cast<const char*>(excitation);
    if (!m_record.objective.IsEmpty()) {
      if (!info.empty()) info += "\n";
      info += static_cast<const char*>(m_record.objective);
    }
    m_infoText.Assign(info.c_str());
  } else {
    m_infoText.Empty();
  }
  BuildSpectrumDiagram(m_diagram, m_record, m_spline, FALSE);
  Invalidate(FALSE);
  UpdateButtons();
}

void CDyeSelectPopup::OnSelect() {
  ::ReleaseCapture();
  // Sent, not posted: the owner fetches the dye with GetResult inside this call, before the popup
  // hides.
  if (m_pOwner) m_pOwner->SendMessage(WM_COMMAND, m_commandId, reinterpret_cast<LPARAM>(m_hWnd));
  ShowWindow(SW_HIDE);
}

void CDyeSelectPopup::OnClosePopup() {
  ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CDyeSelectPopup::OnDelete() {
  if (!m_pTree || !m_access) return;
  m_pTree->ClearGreyed();
  std::vector<CSafeString> folders, relative, names;
  CSafeString description;
  // A failed call is reported as low memory; success with an empty list means nothing is selected
  // and nothing is done.
  if (!m_pTree->GetSelection(folders, relative, names, description)) {
    ReportDyeMessage(kTextLowOnMemory);
  } else if (!folders.empty()) {
    long done = 0;
    m_access->DeleteEntries(folders, names, description, TRUE, done);
  }
  UpdateButtons();
}

void CDyeSelectPopup::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  RECT frame = client;
  // Two nested frames, each a pixel thick; from a 500 by 270 client area 496 by 266 remain to be
  // filled.
  for (int i = 0; i < 2; ++i) {
    Draw3dFrame(dc, frame, FALSE);
    ::InflateRect(&frame, -1, -1);
  }
  const RECT diagram = DiagramRect();
  FillRectAroundInner(dc, diagram, frame, ::GetSysColor(COLOR_BTNFACE));
  DrawSpectrumArea(dc, diagram, m_diagram.get());
  RECT info = InfoRect();
  DrawTextWithFontName(m_hWnd, dc, m_infoText, &info, kFontFace, kFontSize, DT_LEFT | DT_TOP,
                       ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_BTNFACE), 0);
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CDyeSelectPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Paint covers the background itself; erasing first would flicker.
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam), code = HIWORD(wParam);
      // The tree's notifications are told from button commands by both id and window, and are
      // consumed even when their code is not handled.
      if (m_pTree && id == kDyeTreeControlId && reinterpret_cast<HWND>(lParam) == m_pTree->m_hWnd) {
        if (code == kDyeTreeChanged) OnTreeChanged();
        else if (code == kDyeTreeDelete) OnDelete();
        return 0;
      }
      if (id == kPopupSelectCommand) OnSelect();
      else if (id == IDCANCEL) OnClosePopup();
      else if (id == kPopupDeleteCommand) OnDelete();
      else break;
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && SelectEnabled()) OnSelect();
      else OnClosePopup();
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client{};
      GetClientRect(&client);
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Closes for the points the mouse hook forwards from outside; a press inside the client area
      // has no effect.
      if (!::PtInRect(&client, point)) OnClosePopup();
      return 0;
    }
    case WM_RBUTTONDOWN: {
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const RECT diagram = DiagramRect();
      // TrackSplineMenu gets m_spline to change; the diagram is rebuilt when it reports a choice,
      // and just its rectangle is repainted.
      if (::PtInRect(&diagram, point) && TrackSplineMenu(m_hWnd, point, m_spline)) {
        BuildSpectrumDiagram(m_diagram, m_record, m_spline, FALSE);
        InvalidateRect(&diagram, FALSE);
      }
      return 0;
    }
    case WM_ACTIVATE:
      // While active the module's message hook gives it its keys.
      TrackModelessActivation(m_hWnd, wParam);
      break;
    case WM_ACTIVATEAPP:
      // wParam is zero when another application becomes active.
      if (!wParam) {
        OnClosePopup();
        return 0;
      }
      break;
    default:
      break;
  }
  return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}
