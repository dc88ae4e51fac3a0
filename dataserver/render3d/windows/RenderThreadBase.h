#pragma once
// CRenderThreadBase: the render thread protocol of the library's render
// windows (the hardware window base and the software window). A frame runs
// between a render request (StartRender sets the manual-reset request event
// and resets the idle event) and the idle event; the progress sink carries
// the host's callback (abort request, finished flag) of the running frame.
// An owner that waits for an aborted frame gives it the caller's time-out,
// then shows the abort-wait dialog; "Terminate Renderer" abandons the
// thread, never kills it: the thread keeps the object (its own reference)
// and the sink of its frame until it ends.
//
// Owner: reference counted (CWorkerThread). Threads: the public operations
// on the window thread; the derived Run on the render thread, which sets
// the idle event and resets the request when a frame is over.
#include <memory>

#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/windows/AbortWaitDialog.h"
#include "platform/win/WinUser.h"

class CRenderThreadBase : public CWorkerThread {
 public:
  // What Destroy and the object's end wait for the render thread.
  static constexpr DWORD kStopTimeoutMs = 5000;

  // The stop also asks the running frame to abort.
  DWORD Stop(DWORD timeoutMs) override;

  // Starts a frame whose progress and abort go through the callback; a
  // running frame is aborted first (WaitUntilIdle, 5000 ms).
  HRESULT StartRender(IUnknown* callback);
  // Aborts the running frame and waits until the thread is idle; after the
  // timeout the abort-wait dialog; "Terminate Renderer" abandons the thread
  // (0x8015000C). E_UNEXPECTED before the first StartRender.
  HRESULT WaitUntilIdle(DWORD timeoutMs);
  BOOL IsBusy();
  BOOL IsUpdatePending();
  CProgressSink& GetProgressSink() { return *m_sink; }

  virtual void Show(BOOL show) = 0;
  virtual HWND GetWindow() const = 0;

 protected:
  CRenderThreadBase();
  ~CRenderThreadBase() override;

  // Makes the events a frame needs (the request and idle events here);
  // false when one cannot be made.
  virtual bool CreateEvents();
  void CloseThreadEvents();

  // The window procedure of the render window classes: WM_CREATE keeps the
  // object (the creation parameter, a CRenderThreadBase*) in GWLP_USERDATA
  // and answers its OnCreate; later messages go to its WindowProc; without
  // an object WM_DESTROY, WM_COMMAND and the mouse messages answer 0.
  static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual int OnCreate(HWND window) = 0;
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The render thread's multithreaded apartment; false (its error recorded
  // as E_UNEXPECTED, E_OUTOFMEMORY or E_INVALIDARG and forwarded to the main
  // thread) when it cannot be entered.
  static bool EnterRenderApartment();
  // True on a render thread its window gave up (abandoned).
  static bool CurrentThreadAbandoned();

  HANDLE m_request = nullptr;  // manual reset; set: render one frame
  HANDLE m_idle = nullptr;     // manual reset; set: no frame under way
  // The running frame's sink; an abandoned thread keeps its own.
  std::shared_ptr<CProgressSink> m_sink;
  std::unique_ptr<CAbortWaitDialog> m_abortDialog;
  volatile bool m_updatePending = false;
};
