#pragma once
// A window as the framework wraps it: the HWND, a message map that turns its
// messages into member calls, and command routing.
//
// Ownership: a CWnd is attached to one window from creation (or Attach /
// SubclassWindow) to WM_NCDESTROY, then PostNcDestroy runs; frames and views
// delete themselves there, other windows belong to whoever made them.
// Objects from FromHandle for windows the framework did not make are
// temporary wrappers owned by the framework. Threads: the window's thread.
#include "platform/afx/CmdTarget.h"
#include "platform/afx/Rect.h"
#include "platform/afx/String.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

class CDataExchange;
class CFrameWnd;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd() = default;
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  // The window a box or modal dialog without a parent is owned by: the
  // window the user works in (the active one, else the main window's last
  // active popup), so that closing it activates that window again and
  // does not raise the main one over it.
  static HWND GetSafeOwner(CWnd* parent = nullptr);
  // The active window when the user can work in it (shown and enabled), else null.
  static HWND GetWorkingWindow();
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Routes an existing window's messages through this object.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // Message handling.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual void PostNcDestroy() {}
  // The tool under a point of the client area for tool tips: its id, and
  // its description in info when given; -1 when none. Base: none.
  virtual INT_PTR OnToolHitTest(POINT point, TOOLINFOA* info) const;
  virtual void DoDataExchange(CDataExchange*) {}
  // Moves data between the controls and the members: TRUE saves the
  // controls into the members (validating), FALSE shows the members.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
  void MoveWindow(const RECT* r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
  }
  void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
  void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(LPRECT r) const;
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWLP_ID, id)); }
  void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  // The window this one reports to (its commands and notifications): the
  // owner set, else the parent.
  void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
  CWnd* GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
  CFrameWnd* GetParentFrame() const;
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
  HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
  void CenterWindow(CWnd* alternateOwner = nullptr);
  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = 0);
  // Embedded controls (AfxEnableControlContainer): creates the control
  // `clsid` in place as this window's; its IUnknown; calls on its IDispatch
  // as COleDispatchDriver's members do (they throw when the call fails).
  BOOL CreateControl(REFCLSID clsid, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LPUNKNOWN GetControlUnknown();
  void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo, ...);
  void GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp) const;
  void SetProperty(DISPID dispid, VARTYPE vtProp, ...);
  // Updates the command user interface of the controls of this window
  // (dialog bars): each control asks `target` about its id.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the procedure a subclassed window had
  HWND m_hWndOwner = nullptr;    // set by SetOwner
  DECLARE_MESSAGE_MAP()

 private:
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The class name of plain framework windows (registered on first use).
LPCSTR AfxWndClassName();
// The CWnd whose CreateEx is in progress on this thread (the next window
// made here attaches to it).
void AfxHookWindowCreate(CWnd* wnd);
CWnd* AfxTakeCreatingWindow();
// Whether the last CreateEx on this thread that failed had its window made
// and attached: its WM_NCDESTROY ran, so an object that deletes itself with
// its window (a view) is gone.
BOOL AfxLastFailedCreateWasAttached();
