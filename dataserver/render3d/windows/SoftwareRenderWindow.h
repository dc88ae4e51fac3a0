#pragma once
// CSoftwareRenderWindow: a child (or popup) window of class
// "YrelSoftwareRenderWindow" with its own render thread, for frames that the
// software renderers compute. The thread renders one frame per render
// request (StartRender) while the window thread paints and handles aborts;
// it reports to the window by posting WM_COMMAND code 0 (failed, its error
// forwarded to the main thread) or 1 (frame done), and to the parent by
// WM_COMMAND with notification code 2 (done) or 3 (failed or aborted) in
// the high word and the window's control id in the low word. Render, Paint
// and OnRenderDone are the derived display's.
//
// Owner: reference counted (CRenderThreadBase): the owner calls Destroy on the
// window thread, then Release. A thread that ignores an abort is abandoned,
// never killed: the object and the progress sink of its frame stay alive
// until it ends, and it touches nothing of the window afterwards.
// Threads: the public operations and window messages on the window thread;
// Run and Render on the render thread. They meet through the two events,
// the sink and posted messages.
#include "dataserver/render3d/windows/RenderThreadBase.h"
#include "platform/win/WinUser.h"

class CSoftwareRenderWindow : public CRenderThreadBase {
 public:
  // Window codes (WM_COMMAND wParam) and the parent's notification codes.
  enum : WPARAM { kFailed = 0, kFrameDone = 1 };
  enum : WORD { kNotifyDone = 2, kNotifyFailed = 3 };
  static constexpr const char* kWindowClass = "YrelSoftwareRenderWindow";
  CSoftwareRenderWindow() = default;

  HRESULT Create(HWND parent, UINT id);
  void Destroy();
  void Show(BOOL show) override;
  HRESULT SetPosition(int left, int top, int right, int bottom, BOOL show);
  void GetClientRect(RECT* rect);
  BOOL IsVisible();
  void Invalidate();
  HWND GetWindow() const override { return m_window; }

 protected:
  ~CSoftwareRenderWindow() override;

  DWORD Run() override;
  // One frame on the render thread; failures recorded for that thread.
  virtual void Render(CProgressSink* sink) = 0;
  // On the window thread.
  virtual HRESULT Paint() = 0;
  virtual void OnRenderDone() = 0;

  int OnCreate(HWND window) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy();
  void OnPaint();
  void OnCommand(WPARAM code);

 private:
  void PostCode(WPARAM code);
  void NotifyParent(WORD code);

  HWND m_window = nullptr;
  HWND m_parent = nullptr;
  BOOL m_visible = FALSE;
};
