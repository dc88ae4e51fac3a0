#pragma once
// CDspLoadDialog: the signal-processor load window ("DSP Performance"):
// the load, input queue and output queue of the first signal processor as
// bars with percentages, read every 100 ms while the window is visible by a
// thread with its own hardware server connection. The thread posts the
// values; the UI thread draws the rows.
//
// Owner: the session root, which keeps it for the session. UI thread.
#include <atomic>
#include <functional>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/toolbars/tools/PollingThread.h"

struct IYrelDsp;

class CDspLoadDialog : public CExtendedDialog {
 public:
  static constexpr UINT kTemplate = 3051;
  static constexpr UINT kLoadMessage = WM_APP + 0x312;
  static constexpr int kLoadBar = 1758, kLoadText = 1759, kInputBar = 2108, kInputText = 2109, kOutputBar = 2402,
                       kOutputText = 2403;
  static constexpr COLORREF kLoadColor = RGB(255, 0, 0), kInputColor = RGB(0, 255, 0), kOutputColor = RGB(0, 0, 255);
  // The first signal processor of the thread's own connection (a reference the thread releases), or null.
  using Connect = std::function<IYrelDsp*()>;

  CDspLoadDialog();
  ~CDspLoadDialog() override;

  BOOL Show(void* sessionRoot);
  // For tests: how the thread connects (default: "Ketra.Document").
  void SetConnection(Connect connect) { m_connect = std::move(connect); }
  CPollingThread& Thread() { return m_thread; }
  // The values last drawn (fractions).
  float GetLoad() const { return m_values[0]; }
  float GetInputQueue() const { return m_values[1]; }
  float GetOutputQueue() const { return m_values[2]; }
  long GetDrawnRounds() const { return m_drawn; }

  // What the thread shares with the window.
  struct Shared {
    std::atomic<bool> visible{false};
    std::atomic<float> load{0}, input{0}, output{0};
    HWND window = nullptr;
    Connect connect;
  };

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

 private:
  void DrawRows();

  void* m_root = nullptr;
  Connect m_connect;
  std::shared_ptr<Shared> m_shared;
  CPollingThread m_thread;
  float m_values[3] = {};
  long m_drawn = 0;
};

// The first signal processor of a new "Ketra.Document", or null.
IYrelDsp* ConnectFirstDsp();
