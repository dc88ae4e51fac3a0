/*
 * Runs a status window whose content is computed anew on every tick of a polling thread. The tick
 * message leads to Update, which collects the recording's and the system's figures, turns them
 * into cells, fits the window to them and paints through the cell store. Paint and erase messages
 * draw no cells themselves; they raise m_fullRedraw, which the next Update consumes. The image
 * memory choice lives in the profile and is mirrored in two members, whose difference tells Update
 * that the radio buttons are out of date. Update does nothing until Show has supplied an owner.
 */
#include "dataserver/toolbars/StatusDialog.h"

#include <ctime>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/tools/StatusFiguresOfRecording.h"
#include "platform/base/Drives.h"
#include "platform/base/Module.h"
#include "platform/base/SystemInfo.h"
#include "platform/win/Controls.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Resources.h"

namespace {

// The template has no controls: the cells are painted, the selector is created in OnInitDialog,
// and Update replaces the size given here.
const char kScript[] = R"(3131 DIALOGEX 0, 0, 172, 39
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX
CAPTION "Scan and System Information"
FONT 8, "MS Sans Serif"
BEGIN
END
)";

// The stored value is 0 for the kRam button and 1 for the kDisk button.
constexpr char kMemorySection[] = "TemporaryFilesFlags", kMemoryKey[] = "UseDiskForImageMemory";
constexpr int kRamPicture = 1099, kDiskPicture = 1098;
// Factor from bytes to megabytes: 1,048,576 bytes * kMb = 1.
constexpr double kMb = 1.0 / (1024.0 * 1024.0);

void EnsureTemplate() {
  static const bool added = [] {
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
    return true;
  }();
  (void)added;
}

// Gives a single space when the time cannot be converted or the result does not fit into 64 bytes,
// so the caller never receives an empty string on failure.
std::string LocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[64] = {};
  if (!localtime_r(&now, &local) || std::strftime(text, sizeof text, format, &local) == 0) return " ";
  return text;
}

}  // namespace

CStatusDialog::CStatusDialog() : CExtendedDialog(kTemplate, nullptr), m_connect(ConnectStatusHardware) {
  EnsureTemplate();
}

CStatusDialog::~CStatusDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  m_poller.Stop(5000);
}

BOOL CStatusDialog::Show(IStatusOwner* owner) {
  // The owner is stored before the window is created because OnInitDialog already calls Update,
  // which returns early without one.
  m_owner = owner;
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    ShowWindow(SW_SHOW);
    return ::BringWindowToTop(m_hWnd);
  }
  m_helper.Reset(kTemplate);
  if (!CreateModeless()) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CStatusDialog::Hide() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CStatusDialog::IsVisible() const { return m_hWnd && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd); }

// Touches the poller alone, so events are taken in before the window is created and while it is
// hidden.
void CStatusDialog::OnHardwareEvent(LONG, const char* name, LONG kind, const VARIANT& value) {
  m_poller.OnHardwareEvent(name, kind, value);
}

BOOL CStatusDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // The memory selector: two radio buttons whose pictures carry their words.
  if (m_selector.CreateInWindow(this, nullptr, 0, nullptr)) {
    for (const auto& [id, picture] : {std::pair{kRam, kRamPicture}, std::pair{kDisk, kDiskPicture}}) {
      m_selector.AddButton(id, picture, 0, kButtonRadio, kButtonEnabled);
      m_selector.SetDitherWhenDown(id, FALSE);
    }
    m_selector.SetLayout(1, 2, FALSE);
    RECT need{};
    // The measured size replaces the 120 x 20 default only if both buttons were added.
    if (m_selector.GetButtonCount() == 2 && m_selector.CalcSize(&need)) m_selectorSize = SIZE{need.right, need.bottom};
    // An empty rectangle with FALSE keeps the selector out of sight until Update finds its cell.
    m_selector.MoveTo(RECT{}, FALSE);
  }
  // Loads the stored memory choice before the first Update, so that both memory members agree and
  // no extra command is posted. The poller starts last, when everything a tick uses is in place.
  OnCmdMsg(kReadMemoryOption, 0, nullptr, nullptr);
  Update();
  RestoreWindowPosition(kPositionSection);
  m_poller.Start(m_hWnd, kTickMessage, m_connect);
  return TRUE;
}

// Sets both members together; if they differed, the next Update would post a needless re-read. Any
// nonzero type counts as 1.
void CStatusDialog::SetMemoryType(int type) {
  m_memoryType = m_memoryOption = type ? 1 : 0;
  WriteProfileLong(kMemorySection, kMemoryKey, m_memoryType);
}

BOOL CStatusDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo means the framework is only asking who handles the command, so nothing
  // may be carried out then.
  if (!handlerInfo && code == 0) {
    switch (static_cast<int>(id)) {
      case kRam:
        SetMemoryType(0);
        return TRUE;
      case kDisk:
        SetMemoryType(1);
        return TRUE;
      case kReadMemoryOption:
        m_memoryType = m_memoryOption = GetProfileLong(kMemorySection, kMemoryKey, 0, 0, 1) ? 1 : 0;
        m_selector.PressButton(m_memoryType ? kDisk : kRam, TRUE);
        return TRUE;
      default:
        break;
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

// If the memory query fails, the earlier memory figures stay, whereas the drive list is rebuilt on
// each call.
void CStatusDialog::GatherSystemFigures(StatusFigures& f) const {
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  if (GlobalMemoryStatusEx(&memory)) {
    SetMemoryFigures(f, memory.ullTotalPhys, memory.ullAvailPhys, memory.ullTotalPageFile, memory.ullAvailPageFile);
  }
  f.drives.clear();
  char roots[256] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof roots - 1, roots);
  // The buffer holds zero-terminated roots one after another, ended by an empty string. A returned
  // length of 0 means failure and one beyond the buffer means it was too small; both skip the
  // loop.
  for (const char* root = roots; length && length < sizeof roots && *root; root += std::strlen(root) + 1) {
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    if (GetDriveTypeA(root) != DRIVE_FIXED || !GetDiskFreeSpaceA(root, &sectors, &bytes, &freeClusters, &clusters) ||
        clusters == 0)
      continue;
    // Widening the first factor makes the whole product 64-bit. With 26,214,400 free clusters of 8
    // sectors of 512 bytes it is 107,374,182,400 bytes, or 102,400 MB, far beyond 32 bits.
    const double free = double(uint64_t(freeClusters) * sectors * bytes) * kMb;
    // The last member is the used fraction: 25 free clusters of 100 give 0.75. The test for zero
    // clusters above protects this division.
    f.drives.push_back({root, free, 1.0 - double(freeClusters) / double(clusters)});
  }
  const CStatusPoller::Shared& s = const_cast<CStatusPoller&>(m_poller).State();
  f.stageX = s.stageX, f.stageY = s.stageY, f.focusZ = s.focusZ;
  f.mode = s.mode;
  f.time = LocalTime("%I:%M %p");
  f.date = LocalTime("%m/%d/%y");
}

int CStatusDialog::Update() {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !m_owner) return 0;
  COleRecording* recording = m_owner->GetScanRecording();
  if (!recording) return 0;
  // Reading and clearing in one step means that a request raised later in this pass is kept for
  // the next one.
  const bool fullRedraw = m_fullRedraw.exchange(0) != 0;
  // A full redraw reloads the options and restarts the count at 10; otherwise the tenth pass after
  // a reload reads them again.
  if (fullRedraw || --m_ticksToOptions <= 0) {
    m_options = StatusOptions::FromProfile();
    m_ticksToOptions = 10;
  }
  // The memory choice made elsewhere shows within one tick.
  m_memoryOption = GetProfileLong(kMemorySection, kMemoryKey, 0, 0, 1) ? 1 : 0;
  const StatusOptions& options = m_options;
  GatherStatusFigures(*recording, m_figures);
  GatherSystemFigures(m_figures);
  RECT client{};
  const std::vector<StatusCellSpec> cells = LayoutStatusCells(options, m_figures, m_selectorSize, &client);
  // The command is posted, not called, so the button press happens after this pass. Its handler
  // makes the two members equal again.
  if (m_memoryOption != m_memoryType)
    ::PostMessageA(m_hWnd, WM_COMMAND, kReadMemoryOption, 0);
  if (!EqualRect(&client, &m_client)) {
    m_client = client;
    RECT outer = client;
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  // The exchange stands on the left so that it always runs. Behind fullRedraw it would be skipped
  // during a full redraw, and the mode flag would force a second clearing on the next tick.
  if (m_poller.State().modeChanged.exchange(0) || fullRedraw) m_cells.Clear();
  m_cells.Take(cells);
  // The memory selector follows its cell, hidden with its row.
  RECT selector{};
  // Without a selector cell the rectangle stays empty, which hides the control below.
  for (const StatusCellSpec& c : cells)
    if (c.kind == StatusCellKind::kSelector) selector = c.rect;
  if (!EqualRect(&selector, &m_selectorRect)) {
    m_selectorRect = selector;
    m_selector.MoveTo(selector, !IsRectEmpty(&selector));
  }
  HDC dc = ::GetDC(m_hWnd);
  const int painted = m_cells.Paint(dc);
  if (dc) ::ReleaseDC(m_hWnd, dc);
  return painted;
}

LRESULT CStatusDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kTickMessage:
      Update();
      return 0;
    case WM_PAINT:
      ::ValidateRect(m_hWnd, nullptr);
      // The area is marked valid without drawing, or Windows would keep sending WM_PAINT; the next
      // Update repaints all cells.
      m_fullRedraw = 1;
      return 0;
    case WM_ERASEBKGND: {
      m_fullRedraw = 1;
      return TileBackground(reinterpret_cast<HDC>(wParam));
    }
    case WM_SHOWWINDOW: {
      const LRESULT result = CExtendedDialog::WindowProc(message, wParam, lParam);
      // The flag follows the base class handling and precedes the event, so the owner is told once
      // the new state is in place.
      m_poller.State().visible = wParam != 0;
      if (m_owner) m_owner->FireDataServerEvent(kEventStatusWindow, 0);
      return result;
    }
    case WM_CLOSE: {
      const LRESULT result = CExtendedDialog::WindowProc(message, wParam, lParam);
      if (m_owner) m_owner->FireDataServerEvent(kEventStatusWindow, 0);
      return result;
    }
    case WM_DESTROY:
      // The thread ends and the position is saved while the window still exists.
      m_poller.Stop(5000);
      SaveWindowPosition(kPositionSection);
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

// Closing hides the window: it and its thread live as long as the object.
void CStatusDialog::OnCancel() { ShowWindow(SW_HIDE); }

// Loads the picture and builds the brush anew for each erase, and deletes both again. Any failing
// step yields FALSE, which WM_ERASEBKGND passes on as "not erased".
BOOL CStatusDialog::TileBackground(HDC dc) {
  RECT all{};
  ::GetClientRect(m_hWnd, &all);
  HBITMAP tile = ::LoadBitmapA(YREL_THIS_MODULE(), kBackgroundPicture);
  HBRUSH pattern = tile ? ::CreatePatternBrush(tile) : nullptr;
  const BOOL erased = pattern && dc && ::FillRect(dc, &all, pattern);
  if (pattern) ::DeleteObject(pattern);
  if (tile) ::DeleteObject(tile);
  return erased;
}
