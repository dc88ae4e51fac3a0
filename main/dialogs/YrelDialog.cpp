/*
 * Runs a top-level dialog window whose content is a multi-page frame object created through COM,
 * and exposes it as an automation object that can be saved and loaded. Window messages reach the
 * object through the window's user data; sizes, lock state and pages are passed on to the frame,
 * whose change notifications come back and are re-fired under the dialog's own DISPIDs. The frame
 * is created while WM_CREATE is handled and is released in the destructor, so most property calls
 * depend on the window having been created first. Saving writes nested length-prefixed sections,
 * and loading walks them in the same order before it places the window.
 */
#include "main/dialogs/YrelDialog.h"

#include <new>

#include "main/dialogs/DefaultWindowClass.h"
#include "main/dialogs/SettingsStore.h"
#include "main/dialogs/StreamValues.h"
#include "platform/base/Module.h"
#include "platform/base/ProcessId.h"
#include "platform/com/Bstr.h"
#include "platform/com/Persist.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Enumerators.h"
#include "platform/com/ServerRegistry.h"
#include "platform/win/IconMessages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

constexpr char kDialogClass[] = "YrelDialog";
constexpr UINT kControlsFailedId = 121;
// The standard DISPID of a caption; the same number stands in kPersistentProperties, so the
// caption is stored with the record.
constexpr DISPID kDispidCaption = -518;


// Falls back to a fixed text when the string resource can't be loaded or is empty, so the box is
// shown with some message either way.
void ShowResourceBox(HWND owner, UINT id) {
  CSmallString text;
  if (!text.LoadString(id) || text.GetLength() == 0) text.Assign("Insufficient memory!");
  MessageBox(owner, text, nullptr, MB_OK);
}

// The null name marks the one record as empty; RegisterOwnCommand fills a free record once the
// dialog has a name to put into the command.
const BuiltInCommandDef<CYrelDialog> kDialogCommands[] = {{.name = nullptr}};

}  // namespace

HRESULT CYrelDialog::Create(CYrelDialog** dialog) {
  if (!dialog) return E_POINTER;
  *dialog = new (std::nothrow) CYrelDialog;
  if (!*dialog) return E_OUTOFMEMORY;
  // One empty record: never registered until the dialog is named.
  (*dialog)->m_server.SetUp(*dialog, kDialogCommands, 1);
  return S_OK;
}

// The notifier gets its owner as a bare void pointer, so the lambda casts back to CYrelDialog
// first and only then to the base. Casting straight to the interface would skip the pointer
// adjustment that multiple inheritance needs.
CYrelDialog::CYrelDialog()
    : m_server(static_cast<IYrelControlSite*>(this)),
      m_notify([](void* owner) { return static_cast<IConnectionPointContainer*>(static_cast<CYrelDialog*>(owner)); },
               this, __uuidof(IPropertyNotifySink)) {}

// The window goes first: DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, and
// their handlers still use the frame, the command server and the distributor that the following
// lines give up.
CYrelDialog::~CYrelDialog() {
  if (m_window) DestroyWindow(m_window);
  if (m_frame) m_frame->Release();
  m_frame = nullptr;
  m_server.Records().RemoveAll();
  m_server.SetDistributor(nullptr);
}

// IUnknown is answered with the IYrelControlSite base each time, because COM compares IUnknown
// pointers to tell whether two interfaces belong to one object. IDispatch has to be the
// IYrelDialog base, which carries the properties. The container interface lives in the member
// m_container, so its pointer isn't a base of the dialog.
STDMETHODIMP CYrelDialog::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == __uuidof(IYrelControlSite)) *object = static_cast<IYrelControlSite*>(this);
  else if (iid == __uuidof(IYrelDialog) || iid == IID_IDispatch) *object = static_cast<IYrelDialog*>(this);
  else if (iid == __uuidof(IYrelDialogMenu)) *object = static_cast<IYrelDialogMenu*>(this);
  else if (iid == __uuidof(IYrelCommandClient)) *object = static_cast<IYrelCommandClient*>(this);
  else if (iid == __uuidof(IPropertyNotifySink)) *object = static_cast<IPropertyNotifySink*>(this);
  else if (iid == __uuidof(IConnectionPointContainer)) *object = static_cast<IConnectionPointContainer*>(this);
  else if (iid == __uuidof(IYrelControlContainer)) *object = static_cast<IYrelControlContainer*>(&m_container);
  else if (iid == __uuidof(IPerPropertyBrowsing)) *object = static_cast<IPerPropertyBrowsing*>(this);
  else return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CYrelDialog::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CYrelDialog::Release() {
  // The count is copied to a local because the member is gone once the object has deleted itself.
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

// The window.

HWND CYrelDialog::CreateDialogWindow(HWND owner) {
  // Asking again returns the window that exists. The result of CreateWindowExA isn't needed:
  // WindowProc stores the handle at WM_NCCREATE and clears it at WM_NCDESTROY, so m_window is null
  // after a failed creation. The window starts hidden, at a provisional 100 by 100.
  if (m_window || !RegisterDefaultWindowClass(kDialogClass, &CYrelDialog::WindowProc)) return m_window;
  CreateWindowExA(0, kDialogClass, "",
                  WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 100,
                  100, owner, nullptr, GetModuleHandle(nullptr), this);
  return m_window;
}

// Ties the window to its object: the pointer passed to CreateWindowExA arrives in WM_NCCREATE and
// is kept in the user data for the messages that follow.
LRESULT CALLBACK CYrelDialog::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<CYrelDialog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    dialog = static_cast<CYrelDialog*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
    if (dialog) dialog->m_window = window;
  }
  // Windows sends some messages, such as WM_GETMINMAXINFO for a sizable window, before
  // WM_NCCREATE; there is no object for them yet, nor for anything after WM_NCDESTROY.
  if (!dialog) return DefWindowProc(window, message, wParam, lParam);
  // The last message of the window. The links in both directions are cut before OnDialogDestroyed
  // is told, and afterwards only locals are used, so the end of this branch doesn't depend on the
  // object still being there.
  if (message == WM_NCDESTROY) {
    const LRESULT result = DefWindowProc(window, message, wParam, lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    dialog->m_window = nullptr;
    dialog->RemoveAllItems();
    dialog->OnDialogDestroyed(dialog, window);
    return result;
  }
  return dialog->OnMessage(message, wParam, lParam);
}

// Cases that return have dealt with the message completely; those that break also want the default
// handling at the end.
LRESULT CYrelDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_SETTEXT:
      return OnSetText(lParam);
    case WM_SIZE:
      Fire(3);
      Fire(4);
      if (m_frame) {
        // Each put can make the frame report its new size at once, and OnChanged would answer by
        // fitting the window to the frame. For a new client size of 300 by 200, that would happen
        // after the width was set but with the old height still in the frame, undoing the user's
        // sizing. The flag makes OnChanged ignore these reports.
        m_sizingFrame = true;
        m_frame->put_Width(LOWORD(lParam));
        m_frame->put_Height(HIWORD(lParam));
        m_sizingFrame = false;
      }
      break;
    case WM_MOVE:
      Fire(1);
      Fire(2);
      break;
    case WM_SETFOCUS:
      // The dialog window keeps no focus for itself but hands it to its topmost child.
      if (HWND child = ::GetWindow(m_window, GW_CHILD)) SetFocus(child);
      return 0;
    case WM_NCHITTEST: {
      const LRESULT hit = DefWindowProc(m_window, message, wParam, lParam);
      VARIANT_BOOL locked = VARIANT_FALSE;
      // The hit codes from HTLEFT to HTBOTTOMRIGHT are the sizing edges and corners. Reporting
      // HTBORDER instead makes them a plain border, so a locked dialog can't be resized with the
      // mouse but can still be moved by its caption. If the lock state can't be read, the edges
      // stay active.
      if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && SUCCEEDED(get_Locked(&locked)) && locked) return HTBORDER;
      return hit;
    }
    case WM_NCACTIVATE:
      return OnNcActivate(wParam);
    case WM_MOUSEACTIVATE:
      // A press on the caption or border is meant for the dialog as a whole, so no control stays
      // selected and this dialog becomes the active one.
      if (LOWORD(lParam) != HTCLIENT) {
        SelectControl(nullptr);
        SetActiveDialogWindow(m_window);
      }
      break;
    case WM_SYSCOMMAND:
      if (wParam == SC_CLOSE) {
        CloseDialog(m_window);
        return 0;
      }
      break;
    case WM_COMMAND: {
      // A menu or accelerator command runs its item; Cancel and Close that
      // no item took, from a menu or from a control, close the dialog.
      const UINT code = HIWORD(wParam), id = LOWORD(wParam);
      if ((code == 0 || code == 1) && lParam == 0 && ExecuteMenuCommand(id)) return 0;
      if (id == IDCANCEL || id == IDCLOSE) {
        CloseDialog(m_window);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProc(m_window, message, wParam, lParam);
}

// Builds the content in a fixed order: frame, attachment to this window, notifications, icons,
// command distributor, caption. A failure with the frame is shown in a box, but the window is
// still created and the later steps still run, which is why other methods test m_frame.
void CYrelDialog::OnCreate() {
  bool ok = false;
  CLSID clsid = {};
  if (SUCCEEDED(CLSIDFromProgID(u"Yrel.MultiPageFrame.1", &clsid)) &&
      SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IYrelMultiPageFrame),
                                 reinterpret_cast<void**>(&m_frame)))) {
    IYrelControlContainer* container = nullptr;
    RECT client = {};
    if (SUCCEEDED(m_frame->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container)))) {
      GetClientRect(m_window, &client);
      // The frame is sized before AdviseFrame connects, so these puts don't come back through
      // OnChanged and resize the window.
      m_frame->put_Left(client.left);
      m_frame->put_Top(client.top);
      m_frame->put_Width(client.right - client.left);
      m_frame->put_Height(client.bottom - client.top);
      ok = SUCCEEDED(container->Attach(Site(), m_window));
      container->Release();
      if (ok) {
        // AdviseFrame returns nothing; a cookie other than 0 is the sign that the connection was
        // made.
        AdviseFrame(true);
        ok = m_frameCookie != 0;
      }
    }
  } else {
    m_frame = nullptr;
  }
  if (!ok) ShowResourceBox(m_window, kControlsFailedId);
  HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(kProgramIconId));
  SendMessage(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessage(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  IYrelCommandDistributor* distributor = nullptr;
  // The distributor must be in place before the caption is set below, since RegisterOwnCommand
  // registers the command only when the server has one. The local reference is given back after
  // both users have received the pointer.
  if (CHostLink::GetCommandDistributor(&distributor) && distributor) {
    m_server.SetDistributor(distributor);
    SetCommandDistributor(distributor);
    distributor->Release();
  }
  // Setting the window's text to what it already is looks idle, but it sends WM_SETTEXT and so
  // runs OnSetText, which names the dialog and registers its command.
  CSmallString caption;
  if (GetCaption(caption)) SetWindowText(m_window, caption);
}

// WM_DESTROY comes while the child windows still exist, so the frame can detach from a living
// parent. The command is unregistered while the distributor is still known, and m_frame itself is
// kept until the destructor.
void CYrelDialog::OnDestroy() {
  m_server.UnregisterById(kAdvancedCommandId);
  SetCommandDistributor(nullptr);
  Rebuild();
  if (m_frame) {
    IYrelControlContainer* container = nullptr;
    if (SUCCEEDED(m_frame->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container)))) {
      container->Attach(nullptr, nullptr);
      container->Release();
    }
  }
  AdviseFrame(false);
}

// Connects or disconnects the dialog as listener of the frame. The cookie is the state: 0 means
// not connected, so connecting twice or disconnecting twice does nothing.
void CYrelDialog::AdviseFrame(bool connect) {
  if (!m_frame) return;
  IConnectionPointContainer* container = nullptr;
  if (FAILED(m_frame->QueryInterface(__uuidof(IConnectionPointContainer), reinterpret_cast<void**>(&container))))
    return;
  IConnectionPoint* point = nullptr;
  if (SUCCEEDED(container->FindConnectionPoint(__uuidof(IPropertyNotifySink), &point))) {
    if (connect && !m_frameCookie) {
      if (FAILED(point->Advise(static_cast<IPropertyNotifySink*>(this), &m_frameCookie))) m_frameCookie = 0;
    } else if (!connect && m_frameCookie) {
      point->Unadvise(m_frameCookie);
      m_frameCookie = 0;
    }
    point->Release();
  }
  container->Release();
}

// The window's text doubles as the dialog's name. If RenameDialog refuses, the return comes before
// DefWindowProc, which is what really stores the text, so the old caption and the old command both
// remain.
LRESULT CYrelDialog::OnSetText(LPARAM text) {
  CSmallString name;
  if (!name.Assign(reinterpret_cast<const char*>(text))) return 0;
  if (!RenameDialog(m_window, name)) return 0;
  // The command's name contains the dialog's name, so the old entry has to leave before the new
  // one comes in under the same id.
  m_server.UnregisterById(kAdvancedCommandId);
  RegisterOwnCommand(name);
  return DefWindowProc(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.GetText()));
}

// A dialog named Options gets the command Dialog.Advanced "Options". The callbacks hold a bare
// pointer to the dialog, so the record mustn't outlive it; the destructor empties the records.
// Without a distributor the record is filled in but not registered.
void CYrelDialog::RegisterOwnCommand(const CSmallString& name) {
  int index = -1;
  CBuiltInCommand* record = m_server.GetFreeRecord(&index);
  if (!record || !record->name.Format("Dialog.Advanced \"%s\"", name.GetText())) return;
  record->id = kAdvancedCommandId;
  record->callbacks.IsChecked = [this](LONG id) { return IsAdvancedChecked(id); };
  record->callbacks.ExecuteCommand = [this](LONG id) { return ToggleAdvanced(id); };
  if (m_server.GetDistributor()) m_server.RegisterOne(index);
}

// Answers 1 only when the id is this dialog's command and the state could be read; a foreign id or
// a failed read counts as unchecked.
int CYrelDialog::IsAdvancedChecked(LONG id) {
  VARIANT_BOOL advanced = VARIANT_FALSE;
  return id == kAdvancedCommandId && SUCCEEDED(get_Advanced(&advanced)) && advanced;
}

// Reads the state, sets the opposite and then reports the change so that the command's displays
// can follow. The result is 0 also when the switch worked but the report failed.
int CYrelDialog::ToggleAdvanced(LONG id) {
  VARIANT_BOOL advanced = VARIANT_FALSE;
  if (id != kAdvancedCommandId || FAILED(get_Advanced(&advanced))) return 0;
  if (FAILED(put_Advanced(advanced ? VARIANT_FALSE : VARIANT_TRUE))) return 0;
  return SUCCEEDED(m_server.FireChangedById(kAdvancedCommandId));
}

// Decides whether the caption is drawn active, which can differ from what Windows asks for. A
// selected control in this dialog counts as active; failing that, the active dialog window
// decides, and only without one does the flag itself.
LRESULT CYrelDialog::OnNcActivate(WPARAM flag) {
  m_captionActive = flag ? TRUE : FALSE;
  bool active;
  if (GetSelectedControl()) {
    active = true;
  } else if (HWND current = GetActiveDialogWindow()) {
    active = current == m_window;
  } else {
    active = flag != 0;
  }
  // Windows wants the caption inactive but the dialog considers itself active. That holds only
  // while the foreground window belongs to this process: a click into another window of the
  // program leaves the caption lit, a switch to another program, or no foreground window at all,
  // turns it off.
  if (active && !flag) {
    DWORD process = 0;
    HWND foreground = GetForegroundWindow();
    if (foreground) GetWindowThreadProcessId(foreground, &process);
    active = foreground && process == GetCurrentProcessId();
  }
  return DefWindowProc(m_window, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

// Sends the last flag received once more, so the stored flag stays the same and only the choice in
// OnNcActivate is made anew, for instance after the selection has changed.
void CYrelDialog::RefreshCaptionActivation() {
  if (m_window) SendMessage(m_window, WM_NCACTIVATE, m_captionActive, 0);
}

// Narrows the host's selection to this dialog: a control counts only if it is a direct child of
// this window. Code that wants the selection wherever it is calls the CHostLink version by its
// qualified name.
HWND CYrelDialog::GetSelectedControl() {
  HWND selected = CHostLink::GetSelectedControl();
  return selected && m_window && GetParent(selected) == m_window ? selected : nullptr;
}

bool CYrelDialog::GetCaption(CSmallString& caption) const {
  if (!m_window) return false;
  const int length = GetWindowTextLength(m_window);
  if (length < 0) return false;
  char* buffer = caption.GetBuffer(length);
  if (!buffer) return false;
  // The size given to GetWindowText includes the terminating 0, hence one more than the length;
  // GetBuffer must leave room for it.
  GetWindowText(m_window, buffer, length + 1);
  return caption.ReleaseBuffer(length) != 0;
}

// The position is filed under the caption, for example WindowPositions\Options, so a renamed
// dialog starts with an entry of its own.
bool CYrelDialog::PositionKeyName(const char* caption, CSmallString& key) {
  return caption && key.Format("WindowPositions\\%s", caption) != 0;
}

void CYrelDialog::SaveWindowPosition() {
  RECT w = {};
  CSmallString caption, key;
  if (!m_rememberPosition || !GetWindowRect(m_window, &w) || !GetCaption(caption) || !PositionKeyName(caption, key))
    return;
  // The centre is stored rather than a corner, so a dialog that comes back with another size still
  // opens around the same point. Edges at 100 and 500 give 300.
  WriteSettingsDword(key, "WindowCenterX", (w.left + w.right) / 2);
  WriteSettingsDword(key, "WindowCenterY", (w.top + w.bottom) / 2);
}

// Finds the centre, takes the size from the frame, and moves the result onto the desktop. It needs
// the caption for the settings key and the frame's size, so Load calls it after both have been
// read.
void CYrelDialog::PlaceWindow() {
  RECT d = {}, w = {};
  if (!GetWindowRect(GetDesktopWindow(), &d) || !GetWindowRect(m_window, &w)) return;
  LONG cx = (w.left + w.right) / 2, cy = (w.top + w.bottom) / 2;
  CSmallString caption, key;
  if (m_rememberPosition && GetCaption(caption) && PositionKeyName(caption, key)) {
    // The window's present centre is the default when nothing is stored. The limits admit the
    // whole LONG range, because the shifts below bring the window back onto the desktop in any
    // case.
    cx = ReadSettingsDword(key, "WindowCenterX", cx, LONG(0x80000000), 0x7FFFFFFF);
    cy = ReadSettingsDword(key, "WindowCenterY", cy, LONG(0x80000000), 0x7FFFFFFF);
  }
  LONG fw = 0, fh = 0;
  RECT c = {};
  if (m_frame && SUCCEEDED(m_frame->get_Width(&fw)) && SUCCEEDED(m_frame->get_Height(&fh)) &&
      GetClientRect(m_window, &c)) {
    // Enlarges or shrinks the outer rectangle by the gap between frame and client area, leaving
    // borders and caption out of the sum: a client width of 300 and a frame width of 420 move the
    // right edge by 120.
    w.right += fw - c.right;
    w.bottom += fh - c.bottom;
  }
  const LONG width = w.right - w.left, height = w.bottom - w.top;
  w.left = cx - width / 2;
  w.top = cy - height / 2;
  w.right = w.left + width;
  w.bottom = w.top + height;
  // Right before left and bottom before top, so that a window larger than the desktop ends up with
  // its left and top edges visible. On a desktop from 0 to 1000, a window from -100 to 1100 is
  // first shifted to -200 and then to 0.
  if (w.right > d.right) OffsetRect(&w, d.right - w.right, 0);
  if (w.left < d.left) OffsetRect(&w, d.left - w.left, 0);
  if (w.bottom > d.bottom) OffsetRect(&w, 0, d.bottom - w.bottom);
  if (w.top < d.top) OffsetRect(&w, 0, d.top - w.top);
  MoveWindow(m_window, w.left, w.top, w.right - w.left, w.bottom - w.top, TRUE);
}

void CYrelDialog::FitWindowToFrame() {
  RECT w = {}, c = {};
  LONG l = 0, t = 0, fw = 0, fh = 0;
  if (!m_frame || !GetWindowRect(m_window, &w) || !GetClientRect(m_window, &c) || FAILED(m_frame->get_Left(&l)) ||
      FAILED(m_frame->get_Top(&t)) || FAILED(m_frame->get_Width(&fw)) || FAILED(m_frame->get_Height(&fh)))
    return;
  // The top left corner stays. A window 416 wide with a client width of 400 and a frame of 500 at
  // left 0 becomes 416 + 100 = 516. The WM_SIZE this causes puts the same size into the frame with
  // m_sizingFrame set, which keeps the two from calling each other endlessly.
  MoveWindow(m_window, w.left, w.top, (w.right - w.left) + (l + fw - c.right), (w.bottom - w.top) + (t + fh - c.bottom),
             TRUE);
}

// IYrelControlSite.

STDMETHODIMP CYrelDialog::GetSelectedWindow(HWND* window) {
  // Reports the host's selection even if the control isn't in this dialog, unlike the dialog's own
  // GetSelectedControl.
  if (!window) return E_POINTER;
  *window = CHostLink::GetSelectedControl();
  return S_OK;
}
STDMETHODIMP CYrelDialog::SelectWindow(HWND window) {
  SelectControl(window);
  return S_OK;
}
STDMETHODIMP CYrelDialog::GetSiteDistributor(IYrelCommandDistributor** distributor) {
  if (!distributor) return E_POINTER;
  *distributor = nullptr;
  // A successful answer with a null distributor is turned into E_FAIL, so S_OK always comes with a
  // usable pointer.
  return CHostLink::GetCommandDistributor(distributor) && *distributor ? S_OK : E_FAIL;
}
STDMETHODIMP CYrelDialog::GetFlagSlot6(VARIANT_BOOL* flag) {
  if (!flag) return E_POINTER;
  *flag = VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP CYrelDialog::NotifySlot7() { return S_OK; }

// IYrelDialog.

STDMETHODIMP CYrelDialog::get_Locked(VARIANT_BOOL* locked) {
  if (!m_frame) return E_UNEXPECTED;
  return m_frame->get_Locked(locked);
}
STDMETHODIMP CYrelDialog::put_Locked(VARIANT_BOOL locked) {
  if (!m_frame) return E_UNEXPECTED;
  SetLocked(locked);
  return m_frame->put_Locked(locked);
}

// The four getters measure the outer window in screen coordinates, borders and caption included. A
// null pointer and a missing window both give E_FAIL.
#define YREL_RECT_GET_(Name, expression)                        \
  STDMETHODIMP CYrelDialog::get_##Name(LONG* value) {           \
    RECT w = {};                                                \
    if (!value || !GetWindowRect(m_window, &w)) return E_FAIL;  \
    *value = expression;                                        \
    return S_OK;                                                \
  }
YREL_RECT_GET_(Left, w.left)
YREL_RECT_GET_(Top, w.top)
YREL_RECT_GET_(Width, w.right - w.left)
YREL_RECT_GET_(Height, w.bottom - w.top)

STDMETHODIMP CYrelDialog::put_Left(LONG value) {
  RECT w = {};
  if (!GetWindowRect(m_window, &w)) return E_FAIL;
  return MoveWindow(m_window, value, w.top, w.right - w.left, w.bottom - w.top, TRUE) ? S_OK : E_FAIL;
}
STDMETHODIMP CYrelDialog::put_Top(LONG value) {
  RECT w = {};
  if (!GetWindowRect(m_window, &w)) return E_FAIL;
  return MoveWindow(m_window, w.left, value, w.right - w.left, w.bottom - w.top, TRUE) ? S_OK : E_FAIL;
}
STDMETHODIMP CYrelDialog::put_Width(LONG value) {
  RECT w = {}, c = {};
  // The value is the outer width, while the frame fills the client area. The client size is
  // therefore read back after the move, which also picks up any limit Windows put on the size.
  // Without a frame the window has already moved when E_UNEXPECTED is returned.
  if (!GetWindowRect(m_window, &w) || !MoveWindow(m_window, w.left, w.top, value, w.bottom - w.top, TRUE) ||
      !GetClientRect(m_window, &c))
    return E_FAIL;
  return m_frame ? m_frame->put_Width(c.right - c.left) : E_UNEXPECTED;
}
STDMETHODIMP CYrelDialog::put_Height(LONG value) {
  RECT w = {}, c = {};
  if (!GetWindowRect(m_window, &w) || !MoveWindow(m_window, w.left, w.top, w.right - w.left, value, TRUE) ||
      !GetClientRect(m_window, &c))
    return E_FAIL;
  return m_frame ? m_frame->put_Height(c.bottom - c.top) : E_UNEXPECTED;
}

STDMETHODIMP CYrelDialog::get_Caption(BSTR* caption) {
  if (!caption) return E_POINTER;
  CSmallString text;
  if (!GetCaption(text)) return E_FAIL;
  *caption = text.AllocSysString();
  return *caption ? S_OK : E_FAIL;
}
STDMETHODIMP CYrelDialog::put_Caption(BSTR caption) {
  CSmallString text;
  // SetWindowText sends WM_SETTEXT to this window, so setting the caption also renames the dialog
  // and replaces its command through OnSetText.
  if (!m_window || !text.Assign(BstrToUtf8(caption).c_str()) || !SetWindowText(m_window, text)) return E_FAIL;
  Fire(kDispidCaption);
  return S_OK;
}

STDMETHODIMP CYrelDialog::get_BackPicture(IDispatch** picture) {
  return m_frame ? m_frame->get_BackPicture(picture) : E_UNEXPECTED;
}
STDMETHODIMP CYrelDialog::putref_BackPicture(IDispatch* picture) {
  return m_frame ? m_frame->putref_BackPicture(picture) : E_UNEXPECTED;
}
STDMETHODIMP CYrelDialog::put_BackPicture(IDispatch* picture) {
  return m_frame ? m_frame->put_BackPicture(picture) : E_UNEXPECTED;
}

// Advanced isn't stored anywhere: it means that the frame shows a panel other than number 0. A
// dialog without a frame is simply not advanced.
STDMETHODIMP CYrelDialog::get_Advanced(VARIANT_BOOL* advanced) {
  if (!advanced) return E_INVALIDARG;
  *advanced = VARIANT_FALSE;
  if (!m_frame) return S_OK;
  LONG panel = 0;
  const HRESULT hr = m_frame->get_PanelSelector(&panel);
  if (SUCCEEDED(hr) && panel > 0) *advanced = VARIANT_TRUE;
  return hr;
}
STDMETHODIMP CYrelDialog::put_Advanced(VARIANT_BOOL advanced) {
  if (!m_frame) return E_FAIL;
  if (!advanced) return m_frame->put_PanelSelector(0);
  LONG pages = 0;
  if (HRESULT hr = m_frame->get_PageCount(&pages); FAILED(hr)) return hr;
  // Panel 1 needs a second page, so a frame with one page gets another, while a frame with three
  // keeps them. Switching back to panel 0 removes no page.
  if (pages < 2)
    if (HRESULT hr = m_frame->put_PageCount(2); FAILED(hr)) return hr;
  return m_frame->put_PanelSelector(1);
}

STDMETHODIMP CYrelDialog::get_MainDialog(VARIANT_BOOL* main) {
  if (!main) return E_INVALIDARG;
  *main = IsMainDialog(this) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP CYrelDialog::put_MainDialog(VARIANT_BOOL main) {
  // The manager is called only when the role really changes, but listeners are told after every
  // successful put.
  const bool is = IsMainDialog(this) != 0;
  if (main && !is) SetMainDialog(this, TRUE);
  if (!main && is) SetMainDialog(this, FALSE);
  // The manager may keep the role where it was: that is a failure to say so.
  if ((IsMainDialog(this) != 0) != (main != VARIANT_FALSE)) return E_FAIL;
  Fire(7);
  return S_OK;
}
STDMETHODIMP CYrelDialog::get_UiEditor(VARIANT_BOOL* editor) {
  if (!editor) return E_INVALIDARG;
  *editor = IsUiEditorDialog(this) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP CYrelDialog::put_UiEditor(VARIANT_BOOL editor) {
  const bool is = IsUiEditorDialog(this) != 0;
  if (editor && !is) SetUiEditorDialog(this, TRUE);
  if (!editor && is) SetUiEditorDialog(this, FALSE);
  Fire(9);
  return S_OK;
}
STDMETHODIMP CYrelDialog::get_AutoFrameArrange(LONG* value) {
  return m_frame ? m_frame->get_AutoFrameArrange(value) : E_UNEXPECTED;
}
STDMETHODIMP CYrelDialog::put_AutoFrameArrange(LONG value) {
  return m_frame ? m_frame->put_AutoFrameArrange(value) : E_UNEXPECTED;
}
STDMETHODIMP CYrelDialog::get_AutoArrangeFrameDistance(LONG* value) {
  return m_frame ? m_frame->get_AutoArrangeFrameDistance(value) : E_UNEXPECTED;
}
STDMETHODIMP CYrelDialog::put_AutoArrangeFrameDistance(LONG value) {
  return m_frame ? m_frame->put_AutoArrangeFrameDistance(value) : E_UNEXPECTED;
}
STDMETHODIMP CYrelDialog::get_RememberWindowPosition(VARIANT_BOOL* remember) {
  if (!remember) return E_INVALIDARG;
  *remember = m_rememberPosition ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
STDMETHODIMP CYrelDialog::put_RememberWindowPosition(VARIANT_BOOL remember) {
  // Only stores the flag; it takes effect when SaveWindowPosition and PlaceWindow look at it.
  m_rememberPosition = remember ? TRUE : FALSE;
  return S_OK;
}

// The frame's notifications, and the dialog's own.

STDMETHODIMP CYrelDialog::OnChanged(DISPID dispid) {
  if (dispid == kFrameLockedDispid) {
    Fire(6);
  } else if (dispid == kFrameWidthDispid || dispid == kFrameHeightDispid) {
    // The size came from the dialog's own WM_SIZE handling, so the window already fits. Any other
    // size change starts in the frame, and the window has to follow it.
    if (m_sizingFrame) return S_OK;
    FitWindowToFrame();
    Fire(8);
  } else if (dispid == kFrameBackPictureDispid) {
    Fire(5);
  }
  return S_OK;
}

STDMETHODIMP CYrelDialog::OnRequestEdit(DISPID) { return S_OK; }

void CYrelDialog::Fire(DISPID dispid) {
  // Every pointer from Sinks carries a reference that is given up here after the call. The cast
  // relies on m_notify having been set up for IPropertyNotifySink.
  for (IUnknown* sink : m_notify.Sinks()) {
    static_cast<IPropertyNotifySink*>(sink)->OnChanged(dispid);
    sink->Release();
  }
}

STDMETHODIMP CYrelDialog::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (!points) return E_POINTER;
  *points = nullptr;
  m_notify.AddRef();
  return yrel::com::CreateConnectionPointEnum({&m_notify}, points);
}

STDMETHODIMP CYrelDialog::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != __uuidof(IPropertyNotifySink)) return CONNECT_E_NOCONNECTION;
  *point = &m_notify;
  m_notify.AddRef();
  return S_OK;
}

// The dialog record.

namespace {

constexpr ULONG kRecordFormat = 3;
// The order matters: values are written in this order and put back in stored order, and the first
// put that fails ends the load. Number 7, for one, is refused when the manager doesn't grant the
// main role. Each listed property needs both a getter and a setter.
const std::vector<DISPID> kPersistentProperties = {1, 2, 3, 4, -518, 7, 9, 12};

// Runs a section's writer behind its length.
template <class Writer>
HRESULT WriteSection(IStream* stream, Writer write) {
  // Reserves a word for the length, lets the writer run, then fills the word in. With a start at
  // 100 and 20 bytes from the writer, the section ends at 124 and the word becomes 24, since the
  // length counts itself. Sections follow and nest directly, so the stream has to stand at the end
  // again after the patch.
  ULONGLONG start = 0;
  HRESULT hr = StreamPosition(stream, &start);
  if (SUCCEEDED(hr)) hr = WriteWord(stream, 0);
  if (SUCCEEDED(hr)) hr = write();
  if (SUCCEEDED(hr)) hr = PatchBlockLength(stream, start);
  return hr;
}

// Runs a section's reader and goes on at the section's end.
template <class Reader>
HRESULT ReadSection(IStream* stream, ULONGLONG recordEnd, Reader read) {
  ULONGLONG start = 0;
  ULONG length = 0;
  HRESULT hr = StreamPosition(stream, &start);
  if (SUCCEEDED(hr)) hr = ReadWord(stream, &length);
  // The length includes its own 4 bytes, so a smaller one would lead back into the word just read.
  // The sum is made in 64 bits and can't wrap; a section reaching past the record is refused
  // before its reader runs.
  if (SUCCEEDED(hr) && (length < 4 || start + length > recordEnd)) hr = E_FAIL;
  if (SUCCEEDED(hr)) hr = read();
  // Goes to the stated end wherever the reader stopped, so data it didn't consume is skipped and
  // the next section starts at the right place.
  if (SUCCEEDED(hr)) hr = SeekStream(stream, start + length);
  return hr;
}

}  // namespace

HRESULT CYrelDialog::Save(IStream* stream) {
  if (!stream) return E_POINTER;
  if (!m_frame) return E_OUTOFMEMORY;
  // One outer section holds four inner ones: the format words, the properties, the menu and the
  // frame's own data. Load must read them in the same order.
  return WriteSection(stream, [&] {
    HRESULT hr = WriteSection(stream, [&] {
      HRESULT w = WriteWord(stream, kRecordFormat);
      return SUCCEEDED(w) ? WriteWord(stream, 1) : w;
    });
    if (SUCCEEDED(hr))
      hr = WriteSection(stream, [&] { return WritePropertyBlock(stream, static_cast<IYrelDialog*>(this), kPersistentProperties); });
    if (SUCCEEDED(hr)) hr = WriteSection(stream, [&] { return CDialogMenu::Save(stream); });
    if (SUCCEEDED(hr))
      hr = WriteSection(stream, [&] {
        IPersistStreamInit* persist = nullptr;
        HRESULT f = m_frame->QueryInterface(__uuidof(IPersistStreamInit), reinterpret_cast<void**>(&persist));
        if (FAILED(f)) return f;
        f = persist->Save(stream, TRUE);
        persist->Release();
        return f;
      });
    return hr;
  });
}

// Looks at the record's length, which includes the length word itself, without consuming anything.
// The stream is set back even when the read failed, and a read error takes precedence over a seek
// error. The size pointer may be null.
HRESULT CYrelDialog::PeekRecordSize(IStream* stream, ULONGLONG* size) {
  if (!stream) return E_POINTER;
  ULONGLONG start = 0;
  ULONG length = 0;
  HRESULT hr = StreamPosition(stream, &start);
  if (SUCCEEDED(hr)) hr = ReadWord(stream, &length);
  const HRESULT back = SeekStream(stream, start);
  if (SUCCEEDED(hr) && size) *size = length;
  return FAILED(hr) ? hr : back;
}

HRESULT CYrelDialog::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  ULONGLONG start = 0;
  ULONG recordLength = 0;
  HRESULT hr = StreamPosition(stream, &start);
  if (SUCCEEDED(hr)) hr = ReadWord(stream, &recordLength);
  if (FAILED(hr)) return hr;
  // The record length isn't tested by itself; one that is too small shows up in ReadSection. In a
  // record at 0 with length 10, a first section at 4 with length 12 would end at 16 and is
  // refused.
  const ULONGLONG end = start + recordLength;
  hr = ReadSection(stream, end, [&] {
    ULONG format = 0, third = 0;
    HRESULT r = ReadWord(stream, &format);
    if (SUCCEEDED(r)) r = ReadWord(stream, &third);
    // Formats below 3 are refused, higher ones are read as far as they are known. The second word
    // is read but has no influence.
    return SUCCEEDED(r) && format < kRecordFormat ? E_FAIL : r;
  });
  if (SUCCEEDED(hr)) hr = ReadSection(stream, end, [&] { return ReadPropertyBlock(stream, static_cast<IYrelDialog*>(this)); });
  if (SUCCEEDED(hr)) hr = ReadSection(stream, end, [&] { return CDialogMenu::Load(stream); });
  if (SUCCEEDED(hr))
    hr = ReadSection(stream, end, [&] {
      // Without a frame the section counts as read, and ReadSection steps over its data.
      if (!m_frame) return S_OK;
      IPersistStreamInit* persist = nullptr;
      HRESULT f = m_frame->QueryInterface(__uuidof(IPersistStreamInit), reinterpret_cast<void**>(&persist));
      if (FAILED(f)) return f;
      f = persist->Load(stream);
      persist->Release();
      return f;
    });
  // Passes over anything that follows the four known sections, leaving the stream behind the
  // record.
  if (SUCCEEDED(hr)) hr = SeekStream(stream, end);
  if (FAILED(hr)) return hr;
  // Reached only when the whole record was read. A failure before this leaves the properties that
  // were already put in place, since nothing is rolled back.
  SelectControl(nullptr);
  SetActiveDialogWindow(m_window);
  PlaceWindow();
  return S_OK;
}

// The dialog as a container and a browsed object: the frame answers.

namespace {
// The same property has number 10 on the dialog and 11 on the frame, so browsing calls have to
// swap the number when they are passed on.
constexpr DISPID kDispidAutoFrameArrange = 10;
constexpr DISPID kFrameDispidAutoFrameArrange = 11;
}  // namespace

// The pointer comes with a reference the caller must release; null means no frame or a frame
// without this interface.
IYrelControlContainer* CYrelDialog::FrameContainer() const {
  IYrelControlContainer* container = nullptr;
  if (!m_frame || FAILED(m_frame->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container))))
    return nullptr;
  return container;
}

// Only the one property with a counterpart in the frame is browsed; for every other DISPID the
// result is null and the callers answer E_FAIL. A pointer returned here must be released.
IPerPropertyBrowsing* CYrelDialog::FrameBrowsing(DISPID dispid) const {
  IPerPropertyBrowsing* browsing = nullptr;
  if (dispid != kDispidAutoFrameArrange || !m_frame ||
      FAILED(m_frame->QueryInterface(__uuidof(IPerPropertyBrowsing), reinterpret_cast<void**>(&browsing))))
    return nullptr;
  return browsing;
}

STDMETHODIMP CYrelDialog::GetDisplayString(DISPID dispid, BSTR* text) {
  IPerPropertyBrowsing* browsing = FrameBrowsing(dispid);
  if (!browsing) return E_FAIL;
  const HRESULT hr = browsing->GetDisplayString(kFrameDispidAutoFrameArrange, text);
  browsing->Release();
  return hr;
}

STDMETHODIMP CYrelDialog::MapPropertyToPage(DISPID dispid, CLSID* page) {
  IPerPropertyBrowsing* browsing = FrameBrowsing(dispid);
  if (!browsing) return E_FAIL;
  const HRESULT hr = browsing->MapPropertyToPage(kFrameDispidAutoFrameArrange, page);
  browsing->Release();
  return hr;
}

STDMETHODIMP CYrelDialog::GetPredefinedStrings(DISPID dispid, CALPOLESTR* strings, CADWORD* cookies) {
  IPerPropertyBrowsing* browsing = FrameBrowsing(dispid);
  if (!browsing) return E_FAIL;
  const HRESULT hr = browsing->GetPredefinedStrings(kFrameDispidAutoFrameArrange, strings, cookies);
  browsing->Release();
  return hr;
}

// The cookie is one the frame handed out in GetPredefinedStrings, so it goes back to the frame
// unchanged.
STDMETHODIMP CYrelDialog::GetPredefinedValue(DISPID dispid, DWORD cookie, VARIANT* value) {
  IPerPropertyBrowsing* browsing = FrameBrowsing(dispid);
  if (!browsing) return E_FAIL;  // the value stays as it was
  const HRESULT hr = browsing->GetPredefinedValue(kFrameDispidAutoFrameArrange, cookie, value);
  browsing->Release();
  return hr;
}

STDMETHODIMP CYrelDialog::ContainerPart::Attach(IYrelControlSite*, HWND) { return E_NOTIMPL; }

STDMETHODIMP CYrelDialog::ContainerPart::FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                       VARIANT_BOOL* goOn, VARIANT_BOOL* consumed) {
  if (!goOn || !consumed) return E_INVALIDARG;
  // The frame sees the message first, and its two answers decide whether the dialog does anything
  // more with it.
  IYrelControlContainer* container = m_dialog->FrameContainer();
  if (!container) return E_FAIL;
  HRESULT hr = container->FilterMessage(window, message, wParam, lParam, goOn, consumed);
  container->Release();
  // A press that no control took, in an unlocked dialog, clears the selection.
  if (SUCCEEDED(hr) && !*consumed && *goOn && message == WM_LBUTTONDOWN && !m_dialog->CHostLink::GetSelectedControl()) {
    VARIANT_BOOL locked = VARIANT_FALSE;
    if (FAILED(m_dialog->get_Locked(&locked))) return E_FAIL;
    if (!locked) m_dialog->SelectControl(nullptr);
  }
  return hr;
}

// Declares locals and ends in a return without a semicolon, so it has to be the whole body of a
// method, with the semicolon supplied there. The reference from FrameContainer is released before
// the frame's result is returned.
#define YREL_FORWARD_TO_FRAME(call)                                  \
  IYrelControlContainer* container = m_dialog->FrameContainer();    \
  if (!container) return E_FAIL;                                     \
  const HRESULT hr = container->call;                                \
  container->Release();                                              \
  return hr

STDMETHODIMP CYrelDialog::ContainerPart::SetPropertyObject(IDispatch* object) {
  YREL_FORWARD_TO_FRAME(SetPropertyObject(object));
}
STDMETHODIMP CYrelDialog::ContainerPart::SetSelectedObject(IDispatch* object) {
  YREL_FORWARD_TO_FRAME(SetSelectedObject(object));
}
STDMETHODIMP CYrelDialog::ContainerPart::AddControl(LPCOLESTR progId, LONG left, LONG top, LONG width, LONG height) {
  YREL_FORWARD_TO_FRAME(AddControl(progId, left, top, width, height));
}
STDMETHODIMP CYrelDialog::ContainerPart::DragControl(HWND control, LONG x, LONG y) {
  YREL_FORWARD_TO_FRAME(DragControl(control, x, y));
}
STDMETHODIMP CYrelDialog::ContainerPart::GetLocked(VARIANT_BOOL* locked) { YREL_FORWARD_TO_FRAME(GetLocked(locked)); }

#undef YREL_FORWARD_TO_FRAME
