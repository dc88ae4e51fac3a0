#pragma once
// CControlEditor: the user-interface editor's hold on the selected control.
// In an unlocked container the control gets eight grip windows: dragging the
// control moves it, dragging a grip sizes it, dragging it out of its
// container hands it to the control library; Ctrl or Shift with an arrow key
// moves or sizes it by one pixel, Delete removes it. In a locked container a
// press shows a frame and any drag hands the control to the library. The
// editor listens to the selection's view (IYrelDialogCollection) and keeps
// the grips on the control when it moves from elsewhere.
//
// Owner: the configuration manager, while a control is selected (one
// reference); it passes the editor every message of the main loop.
// Threads: the main thread.
#include "platform/com/PropertyNotifySink.h"
#include "platform/win/WinUser.h"

class CConfigurationManager;
class CControlEditor;

// One of the eight squares around the selected control.
class CGripWindow {
 public:
  CGripWindow(CControlEditor* editor, LPCSTR cursor) : m_editor(editor), m_cursor(cursor) {}
  CGripWindow(const CGripWindow&) = delete;
  CGripWindow& operator=(const CGripWindow&) = delete;
  ~CGripWindow();
  // A popup owned by `owner`, hidden until placed.
  bool Create(HWND owner);
  HWND GetWindow() const { return m_window; }
  CControlEditor* Editor() const { return m_editor; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  CControlEditor* m_editor;
  LPCSTR m_cursor;
  HWND m_window = nullptr;
};

class CControlEditor : public IPropertyNotifySink {
 public:
  static constexpr int kGripSize = 8;
  static constexpr int kFrameWidth = 4;
  static constexpr int kGripCount = 8;
  static constexpr int kMoveMode = 8;
  static constexpr int kIdle = 9;

  explicit CControlEditor(CConfigurationManager* owner);

  STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(OnChanged)(DISPID dispid) override;
  STDMETHOD(OnRequestEdit)(DISPID) override { return S_OK; }

  // The control window becomes the selection, watched through the source's
  // IPropertyNotifySink point; null, null ends it.
  void Select(IUnknown* source, HWND control);
  HRESULT FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* goOn,
                        VARIANT_BOOL* consumed);
  void ShowGrips(bool show);
  bool IsGripWindow(HWND window) const;

  // For tests and the manager.
  HWND GetControlWindow() const { return m_control; }
  HWND GetGripWindow(int index) const;
  int GetMode() const { return m_mode; }
  bool IsLocked() const { return m_locked; }
  const RECT& GetTrackingRect() const { return m_tracking; }
  // The grip's rectangle in screen coordinates; index 8 is the control's own.
  bool GripRect(int index, RECT* rect) const;
  // The system's drag delay in milliseconds ("DragDelay" of the profile section "windows", 200 when absent).
  static DWORD DragDelay();

 private:
  ~CControlEditor();
  void Unadvise();
  void DestroyGrips();
  bool CreateGrips(HWND parent);
  void DrawFrame() const;  // drawing it again removes it
  void SetTracking(const RECT& rect);
  void RepaintDialog();
  bool HandOver(POINT grab);
  void FilterUnlocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* goOn,
                      VARIANT_BOOL* consumed);
  void FilterLocked(HWND window, UINT message, LPARAM lParam, VARIANT_BOOL* goOn, VARIANT_BOOL* consumed);
  bool DelayPassed() const;

  LONG m_refs = 1;
  CConfigurationManager* m_owner;
  IUnknown* m_source = nullptr;
  DWORD m_cookie = 0;
  HWND m_control = nullptr;
  HWND m_gripParent = nullptr;
  CGripWindow* m_grips[kGripCount] = {};
  int m_mode = kIdle;
  RECT m_tracking = {0, 0, 0, 0};
  POINT m_grab = {0, 0};
  DWORD m_pressTime = 0;
  bool m_locked = false;
};
