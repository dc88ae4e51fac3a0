/*
 * Binds window handles to CWnd objects and turns window messages into calls of their handlers. Two
 * maps under one lock hold the attached objects and the temporary wrappers. CreateEx leaves the
 * object in a per-thread slot, AfxWndProc attaches it on the window's first message, and from then
 * on messages run through WindowProc and OnWndMsg to the message map, or to the default procedure
 * if nobody takes them. WM_NCDESTROY detaches the object and lets it delete itself. The rest
 * covers owners, dialog data, styles, placement and the updating of controls.
 */
#include "platform/afx/Wnd.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/afx/CmdUI.h"
#include "platform/afx/DataExchange.h"
#include "platform/afx/Dc.h"
#include "platform/afx/Exception.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The permanent map does not own its objects; they enter by Attach and leave by Detach. The
// temporary map owns its wrappers, which FromHandle makes for windows that have no object.
struct HandleMaps {
  std::mutex lock;
  std::map<HWND, CWnd*> permanent;
  std::map<HWND, std::unique_ptr<CWnd>> temporary;
};

// Never destroyed, because static CWnd objects may still detach while the program ends.
HandleMaps& Maps() {
  static auto* maps = new HandleMaps;
  return *maps;
}

// CreateWindowExA sends its first messages on the calling thread before it returns, so one slot
// per thread is enough to tell the procedure which object the new window belongs to.
thread_local CWnd* t_creating = nullptr;
thread_local BOOL t_failedAttached = FALSE;

}  // namespace

void AfxHookWindowCreate(CWnd* wnd) { t_creating = wnd; }

// Tells a caller of a failed create whether the object had been attached, in which case
// PostNcDestroy has run and may have deleted it. The value belongs to this thread's latest failed
// create.
BOOL AfxLastFailedCreateWasAttached() { return t_failedAttached; }

// Taking empties the slot, so an object is bound to one window at most, and CreateEx learns from a
// null result that the procedure has already taken it.
CWnd* AfxTakeCreatingWindow() {
  CWnd* wnd = t_creating;
  t_creating = nullptr;
  return wnd;
}

namespace {
// The class's procedure lives in this library: when a server that loaded it
// is unloaded, the class goes with it, and a later load registers it anew.
struct AfxWndClassEnd {
  // Set by the load that registered the class, so that the destructor leaves alone a class it did
  // not make.
  bool registered = false;
  ~AfxWndClassEnd();
} g_afxWndClass;
}  // namespace

LPCSTR AfxWndClassName() {
  // A class left behind by an earlier load of this library names a procedure
  // that is gone: it is replaced by this load's.
  WNDCLASSEXA current{};
  current.cbSize = sizeof(current);
  // The usual case is answered without the lock: the class exists and names this load's procedure.
  if (GetClassInfoExA(nullptr, "AfxWnd", &current) && current.lpfnWndProc == AfxWndProc) return "AfxWnd";
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // Checked again under the lock, since another thread may have registered the class in between;
  // unregistering it then would be wrong. If there is no old class, UnregisterClassA merely fails.
  if (!GetClassInfoExA(nullptr, "AfxWnd", &current) || current.lpfnWndProc != AfxWndProc) {
    UnregisterClassA("AfxWnd", nullptr);
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    info.lpfnWndProc = AfxWndProc;
    info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    info.lpszClassName = "AfxWnd";
    g_afxWndClass.registered = RegisterClassExA(&info) != 0;
  }
  return "AfxWnd";
}

AfxWndClassEnd::~AfxWndClassEnd() {
  WNDCLASSEXA current{};
  current.cbSize = sizeof(current);
  if (registered && GetClassInfoExA(nullptr, "AfxWnd", &current) && current.lpfnWndProc == AfxWndProc)
    UnregisterClassA("AfxWnd", nullptr);
}

// The first message for a window without an object takes the one waiting in the creating slot. If
// none waits, the message gets default handling. An exception of the CException kind is stopped
// here and the message then returns 0.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) {
    wnd = AfxTakeCreatingWindow();
    if (!wnd) return DefWindowProcA(hwnd, message, wParam, lParam);
    wnd->Attach(hwnd);
  }
  LRESULT result = 0;
  try {
    result = wnd->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    // A handler's failure is reported, not passed through the window system.
    e->ReportError();
    e->Delete();
  }
  // WM_NCDESTROY is the last message a window gets. Detach comes first so that the destructor
  // finds no handle to destroy; PostNcDestroy may delete the object, so it must not be used after
  // that call.
  if (message == WM_NCDESTROY) {
    wnd->Detach();
    wnd->PostNcDestroy();
  }
  return result;
}

CWnd::~CWnd() {
  // The object is detached before the window is destroyed: the messages sent by DestroyWindow
  // would otherwise reach an object whose derived part is already gone.
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    HWND hwnd = m_hWnd;
    Detach();
    ::DestroyWindow(hwnd);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  HandleMaps& maps = Maps();
  std::lock_guard<std::mutex> guard(maps.lock);
  auto it = maps.permanent.find(hwnd);
  return it == maps.permanent.end() ? nullptr : it->second;
}

// A given parent decides alone: its nearest window that is not a child is the owner. Without one,
// the active window is preferred if it can be used, then the popup last active over the main
// window, so that a message box opens above an open dialog and not behind it.
HWND CWnd::GetSafeOwner(CWnd* parent) {
  HWND owner = parent ? parent->m_hWnd : nullptr;
  if (!owner) {
    CWnd* main = AfxGetMainWnd();
    owner = main ? main->m_hWnd : nullptr;
  }
  // A popup cannot be owned by a child window.
  while (owner && (::GetWindowLongPtrA(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
  if (parent) return owner;
  if (HWND working = GetWorkingWindow()) return working;
  return owner ? ::GetLastActivePopup(owner) : nullptr;
}

// A window disabled by a modal dialog, or a hidden one, is no use as an owner, so it is turned
// down.
HWND CWnd::GetWorkingWindow() {
  HWND active = ::GetActiveWindow();
  return active && ::IsWindowVisible(active) && ::IsWindowEnabled(active) ? active : nullptr;
}

// A temporary wrapper stays valid while its window lives; after that the next FromHandle that
// reaches the map may delete it, so callers should not store the pointer.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  // Must come before the guard below: this call takes the same lock, and std::mutex cannot be
  // taken twice by one thread.
  if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
  HandleMaps& maps = Maps();
  std::lock_guard<std::mutex> guard(maps.lock);
  // Wrappers of windows that are gone are dropped as new ones are made.
  for (auto it = maps.temporary.begin(); it != maps.temporary.end();)
    it = ::IsWindow(it->first) ? std::next(it) : maps.temporary.erase(it);
  auto& slot = maps.temporary[hwnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = hwnd;
  }
  return slot.get();
}

// Refuses a null handle and an object that already has a window, so a handle is not silently lost.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd) return FALSE;
  HandleMaps& maps = Maps();
  // Declared outside the locked block so that the replaced wrapper is deleted after the lock is
  // released; pointers that FromHandle gave out for this window end here.
  std::unique_ptr<CWnd> wrapper;
  {
    std::lock_guard<std::mutex> guard(maps.lock);
    maps.permanent[hwnd] = this;
    auto it = maps.temporary.find(hwnd);
    if (it != maps.temporary.end()) {
      wrapper = std::move(it->second);
      maps.temporary.erase(it);
    }
  }
  // A temporary wrapper lets go of the window without destroying it.
  if (wrapper) wrapper->m_hWnd = nullptr;
  m_hWnd = hwnd;
  return TRUE;
}

// The entry is removed only if it names this object, since another one may have attached to the
// same handle in the meantime. The window itself lives on and its handle goes to the caller.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd) {
    HandleMaps& maps = Maps();
    std::lock_guard<std::mutex> guard(maps.lock);
    auto it = maps.permanent.find(hwnd);
    if (it != maps.permanent.end() && it->second == this) maps.permanent.erase(it);
  }
  m_hWnd = nullptr;
  return hwnd;
}

// Attached before the procedure is exchanged, so that the first message through AfxWndProc already
// finds its object.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  // If the window already used AfxWndProc, keeping it as the previous procedure would make
  // DefWindowProc call back into AfxWndProc without end. Null sends defaults to the system
  // instead.
  if (m_pfnSuper == AfxWndProc) m_pfnSuper = nullptr;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return control && SubclassWindow(control);
}

// An override can change the structure before the window exists, and returning FALSE cancels the
// creation. The class is filled in just when none was named.
BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxWndClassName();
  return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  CREATESTRUCTA cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  // The rectangle holds edges, the structure a size: (10, 20, 110, 70) becomes position 10, 20
  // with width 100 and height 50.
  cs.x = rect.left, cs.y = rect.top, cs.cx = rect.right - rect.left, cs.cy = rect.bottom - rect.top;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  // For a child window the system reads the menu field as the control id, the one that WM_COMMAND
  // later carries.
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));
  cs.lpCreateParams = param;
  // A refusal here comes before the object was hooked, so it is recorded as never attached and the
  // caller still owns it.
  if (!PreCreateWindow(cs)) {
    t_failedAttached = FALSE;
    return FALSE;
  }
  // Set directly before the create call, so that no other window made on this thread by
  // PreCreateWindow can take the slot.
  AfxHookWindowCreate(this);
  HWND hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                                cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  bool hooked = AfxTakeCreatingWindow() == nullptr;  // a framework class attached itself
  // A failed window that had attached itself went through WM_NCDESTROY,
  // which detached it and may have deleted this object: it is not touched.
  if (!hwnd) {
    t_failedAttached = hooked ? TRUE : FALSE;
    return FALSE;
  }
  // Messages sent during creation, WM_CREATE among them, have gone by for such a window, so its
  // handlers do not see them.
  if (!hooked) SubclassWindow(hwnd);  // a system class: route its messages here from now on
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// A subclassed window falls back to the procedure it had before, which is what makes a button or
// an edit box behave as one.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A menu's or a key's command (no control sends it) is a command whatever its code.
  const int code = lParam ? HIWORD(wParam) : CN_COMMAND;
  return OnCmdMsg(LOWORD(wParam), code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  // Carries the address of the result along, so that the handler found by OnCmdMsg can set what
  // the notification returns.
  AFX_NOTIFY notify{result, header};
  return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(header->code), &notify, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

INT_PTR CWnd::OnToolHitTest(POINT, TOOLINFOA*) const { return -1; }

// Returning FALSE sends the message on to DefWindowProc. Commands and notifications are routed by
// id through OnCmdMsg; other messages are looked up in the map, and the entry's signature decides
// how wParam and lParam are unpacked. Signature and handler type must agree, since the casts check
// nothing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0);
  if (!e) return FALSE;
  using T = CCmdTarget;
  switch (e->nSig) {
    case AfxSig_vv: (this->*e->pfn)(); break;
    case AfxSig_lwl: *result = (this->*AfxMemberCast<LRESULT (T::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam); break;
    case AfxSig_is:
      *result = (this->*AfxMemberCast<int (T::*)(LPCREATESTRUCTA)>(e->pfn))(reinterpret_cast<LPCREATESTRUCTA>(lParam));
      break;
    case AfxSig_vwii:
      (this->*AfxMemberCast<void (T::*)(UINT, int, int)>(e->pfn))(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vwp: (this->*AfxMemberCast<void (T::*)(UINT, CPoint)>(e->pfn))(static_cast<UINT>(wParam), CPoint(lParam)); break;
    // The high word is widened with its sign: -5 travels as 0xFFFB and arrives as 0xFFFFFFFB,
    // which is -5 again when the handler reads it as an int.
    case AfxSig_vwwW:
      (this->*AfxMemberCast<void (T::*)(UINT, UINT, CWnd*)>(e->pfn))(
          LOWORD(wParam), static_cast<UINT>(static_cast<short>(HIWORD(wParam))), FromHandle(reinterpret_cast<HWND>(lParam)));
      break;
    case AfxSig_vt: (this->*AfxMemberCast<void (T::*)(UINT_PTR)>(e->pfn))(wParam); break;
    case AfxSig_bD: {
      CDC dc(reinterpret_cast<HDC>(wParam));
      *result = (this->*AfxMemberCast<BOOL (T::*)(CDC*)>(e->pfn))(&dc);
      // The DC belongs to the sender of the message, so it is let go before the local object ends.
      dc.Detach();
      break;
    }
    case AfxSig_vwww:
      (this->*AfxMemberCast<void (T::*)(UINT, UINT, UINT)>(e->pfn))(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      break;
    case AfxSig_vW: (this->*AfxMemberCast<void (T::*)(CWnd*)>(e->pfn))(FromHandle(reinterpret_cast<HWND>(wParam))); break;
    // An entry with a signature not listed above counts as unhandled, and the message gets its
    // default treatment.
    default: return FALSE;
  }
  return TRUE;
}

// TRUE reads the controls into the members, FALSE fills the controls. A failed check arrives as
// CUserException and becomes FALSE; members exchanged before it keep their new values. Other
// exceptions pass through to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    // The exchange has told the user and put the focus on the control.
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// A RECT is laid out as two POINTs, so both corners are mapped in one call; null stands for the
// screen.
void CWnd::ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2); }
void CWnd::ScreenToClient(LPRECT r) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2); }

void CWnd::GetWindowText(CString& text) const {
  // The extra character is for the terminating null, which the length does not include.
  int length = ::GetWindowTextLengthA(m_hWnd);
  LPSTR buffer = text.GetBuffer(length + 1);
  ::GetWindowTextA(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer();
}

CFrameWnd* CWnd::GetParentFrame() const {
  // The search begins at the parent, so a frame asking for its parent frame does not get itself.
  // Parents without an object, or with one that is no frame, are stepped over.
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
    if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, FromHandlePermanent(h))) return frame;
  return nullptr;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  DWORD style = GetStyle();
  // Bits are removed before others are added, so a bit named in both ends up set: 0x3 with 0x1
  // removed and 0x4 added gives 0x6.
  DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
  // The window is neither moved, sized nor reordered here; flags such as SWP_FRAMECHANGED make the
  // system apply the new style.
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT self, around;
  GetWindowRect(&self);
  // Without an alternate the window's owner is used, and without an owner a fixed area of 1280 by
  // 1024.
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  if (owner) ::GetWindowRect(owner, &around);
  else around = RECT{0, 0, 1280, 1024};
  int w = self.right - self.left, h = self.bottom - self.top;
  // For an owner from 100 to 500 and a window 200 wide, x is 100 + (400 - 200) / 2 = 200. A window
  // larger than its owner sticks out evenly on both sides.
  POINT at{around.left + (around.right - around.left - w) / 2, around.top + (around.bottom - around.top - h) / 2};
  // The position so far is in screen coordinates, but SetWindowPos places a child relative to its
  // parent.
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &at);
  ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) { return ::MessageBoxA(m_hWnd, text, caption, type); }

namespace {

// The user interface of one dialog-bar control.
class ControlCmdUI : public CCmdUI {
 public:
  // The change reaches the control's window itself, so the dialog bar shows it without a redraw of
  // its own.
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    if (m_pOther) ::EnableWindow(m_pOther->m_hWnd, on);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    if (m_pOther) ::SendMessageA(m_pOther->m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
  }
  void SetText(LPCSTR text) override {
    if (m_pOther) ::SetWindowTextA(m_pOther->m_hWnd, text);
  }
};

}  // namespace

// Walks the direct children and lets the target's update handlers set the state of each one that
// has a usable id.
void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    int id = ::GetDlgCtrlID(child);
    // Controls without an id of their own cannot be matched to a command.
    if (id <= 0 || id == IDC_STATIC) continue;
    ControlCmdUI ui;
    ui.m_nID = static_cast<UINT>(id);
    ui.m_pOther = FromHandle(child);
    // Static texts and group boxes are not commands.
    LRESULT code = ::SendMessageA(child, WM_GETDLGCODE, 0, 0);
    bool button = code & DLGC_BUTTON;
    // An edit box or a list without an update handler stays enabled; a button without one is
    // disabled if the caller asks for that.
    ui.DoUpdate(target, disableIfNoHandler && button);
  }
}
