#include "hardware/core/MainFrame.h"

#include <memory>

#include "hardware/core/KetraApp.h"
#include "platform/base/Module.h"
#include "platform/win/Accelerators.h"
#include "platform/win/IconMessages.h"
#include "platform/win/Menus.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::hardware {
namespace {

constexpr DWORD kFrameStyle = 0xCF8000;  // overlapped window, document title added

struct MenuItem {
  const char* text;
  UINT command;  // 0: a separator
  UINT flags;
};

HMENU Popup(std::initializer_list<MenuItem> items) {
  HMENU popup = CreatePopupMenu();
  for (const MenuItem& item : items)
    AppendMenuA(popup, item.command ? MF_STRING | item.flags : MF_SEPARATOR, item.command, item.text);
  return popup;
}

HMENU Bar(std::initializer_list<std::pair<const char*, HMENU>> popups) {
  HMENU bar = CreateMenu();
  for (const auto& [text, popup] : popups) AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
  return bar;
}

HMENU MakeFrameMenu() {
  return Bar({{"&File", Popup({{"&New\tCtrl+N", kCommandFileNew, 0},
                               {"&Open...\tCtrl+O", kCommandFileOpen, 0},
                               {nullptr, 0, 0},
                               {"Recent File", kCommandRecentFile, MF_GRAYED},
                               {nullptr, 0, 0},
                               {"E&xit", kCommandExit, 0}})},
              {"&Help", Popup({{"&About Ketra...", kCommandAbout, 0}})}});
}

HMENU MakeDocumentMenu() {
  // "Spectra" has no handler, so it stands disabled.
  return Bar({{"&File", Popup({{"E&xit", kCommandExit, 0}})},
              {"Boot", Popup({{"Boot Dummy", kCommandBootDummy, 0}, {"Boot HW", kCommandBootHw, 0}})},
              {"Registry", Popup({{"Set System DB", kCommandSetSystemDb, 0}})},
              {"&Help", Popup({{"&About Ketra...", kCommandAbout, 0}})},
              {"Test", Popup({{"Spectra", kCommandSpectra, MF_GRAYED}})}});
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_MESSAGE(kHardwareEventMessage, OnHardwareEvent)
ON_MESSAGE(kDeviceNotificationMessage, OnDeviceNotification)
ON_COMMAND(kCommandBootDummy, OnBootDummy)
ON_COMMAND(kCommandBootHw, OnBootHw)
ON_COMMAND(kCommandSetSystemDb, OnSetSystemDb)
ON_COMMAND(kCommandAbout, OnAbout)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : frameMenu_(MakeFrameMenu()), documentMenu_(MakeDocumentMenu()) {}

CMainFrame::~CMainFrame() {
  // The menu set on the window went with it; the other one is ours.
  if (IsMenu(frameMenu_)) DestroyMenu(frameMenu_);
  if (IsMenu(documentMenu_)) DestroyMenu(documentMenu_);
}

BOOL CMainFrame::CreateHidden() {
  m_strTitle = "Ketra";
  if (!Create(nullptr, "Ketra", kFrameStyle)) return FALSE;
  ::SetMenu(m_hWnd, frameMenu_);
  // The framework's keys and the server's icon, from the server's resources.
  if (!m_hAccelTable) m_hAccelTable = ::LoadAcceleratorsA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kFrameResource));
  HICON icon = ::LoadIconA(YREL_THIS_MODULE(), MAKEINTRESOURCE(kFrameResource));
  ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  window_ = m_hWnd;
  SetServerMainWindow(window_);
  return TRUE;
}

void CMainFrame::ShowDocumentMenu(bool documents) {
  HMENU wanted = documents ? documentMenu_ : frameMenu_;
  if (m_hWnd && ::GetMenu(m_hWnd) != wanted) ::SetMenu(m_hWnd, wanted);
}

LRESULT CMainFrame::OnHardwareEvent(WPARAM, LPARAM lParam) {
  if (auto record = TakePostedHardwareEvent(lParam)) KetraApplication::DeliverEvent(std::move(record));
  return 0;
}

LRESULT CMainFrame::OnDeviceNotification(WPARAM, LPARAM lParam) {
  HandleDeviceNotification(TakePostedDeviceNotification(lParam));
  return 0;
}

void CMainFrame::OnBootDummy() { KetraApplication::RunCommand(kCommandBootDummy); }
void CMainFrame::OnBootHw() { KetraApplication::RunCommand(kCommandBootHw); }
void CMainFrame::OnSetSystemDb() { KetraApplication::SetSystemDatabase(); }
void CMainFrame::OnAbout() { KetraApplication::ShowAbout(); }

void CMainFrame::PostNcDestroy() {
  // Nothing is posted to a window that is gone.
  if (ServerMainWindow() == window_) SetServerMainWindow(nullptr);
  KetraApplication::FrameDestroyed(this);
  CMDIFrameWnd::PostNcDestroy();
}

}  // namespace yrel::hardware
