#pragma once
// CRenderProgressDialog: runs a piece of render work (the derived class's
// Render) on a worker thread while the calling window thread shows a small
// modeless dialog with a progress bar and an abort button, its other shown
// windows disabled as under a modal dialog. The caller's own loop delivers
// messages until the work finishes or the user asks to abort (OK, Cancel
// or the abort button); RunModal then returns the work's result: S_OK, the
// worker's failure (its error forwarded to the main thread's record), or
// E_ABORT when the user aborted.
//
// Owner: reference counted (CWorkerThread): new, RunModal, Release. A
// worker that ignores the abort keeps the object until it ends. Threads:
// RunModal and the dialog on the window thread, Render on the worker.
#include <atomic>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/windows/RenderThreadBase.h"

class CRenderProgressDialog : public CRenderThreadBase {
 public:
  static constexpr UINT_PTR kTimerId = 3627;
  static constexpr UINT kTimerMs = 200;
  static constexpr COLORREF kBarColour = 0x303030;
  static constexpr UINT kAbortId = 3;

  // A text for the dialog (item 0: its caption), applied when it opens.
  HRESULT SetItemText(UINT itemId, const char* text);
  HRESULT RunModal(HWND centre, UINT templateId, HINSTANCE module, UINT progressItem, IUnknown* progress);
  HWND GetDialog() const { return m_dialog; }

  void Show(BOOL) override {}
  HWND GetWindow() const override { return m_dialog; }

 protected:
  CRenderProgressDialog() = default;
  ~CRenderProgressDialog() override;

  // The work, on the worker thread; S_OK or its recorded error.
  virtual HRESULT Render(CProgressSink* sink) = 0;
  DWORD Run() override;
  int OnCreate(HWND) override { return 0; }
  LRESULT WindowProc(UINT, WPARAM, LPARAM) override { return 0; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT OnInitDialog(HWND dialog);
  void DrawProgress();

  HWND m_dialog = nullptr;
  UINT m_progressItem = 0;
  UINT_PTR m_timer = 0;
  std::vector<UINT> m_textIds;
  std::vector<CSafeString> m_texts;
  std::atomic<HRESULT> m_workResult{S_OK};
  std::atomic<bool> m_workDone{false};
  std::atomic<DWORD> m_callerQueue{0};  // woken when the work is over
};
