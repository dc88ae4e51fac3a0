#pragma once
// CStatusPoller: the status window's polling thread and the figures it
// shares with the UI thread. The thread opens its own hardware connection,
// reads the starting positions and the system state, then every 100 ms
// (while the window is visible) reads the system state when a slider event
// asked for it and posts the tick message to the window, where the UI
// thread formats and paints. Positions from events are stored here too;
// every shared value is atomic.
//
// Stopping is cooperative: the stop event ends the wait, and a thread still
// inside a hardware call when the time-out passes is left abandoned (the
// shared state it uses stays alive with it).
//
// Owner: the status window. Start/Stop on the UI thread.
#include <atomic>
#include <functional>
#include <memory>

#include "dataserver/toolbars/tools/PollingThread.h"
#include "dataserver/toolbars/tools/StatusHardware.h"
#include "platform/base/WinTypes.h"
#include "platform/win/WinUser.h"
#include "platform/com/Variant.h"

class CStatusPoller {
 public:
  using Connect = std::function<std::unique_ptr<IStatusHardware>()>;
  static constexpr DWORD kTickMs = 100;

  // Shared with the thread, which keeps it alive while it runs.
  struct Shared {
    std::atomic<double> stageX{0}, stageY{0}, focusZ{0};  // µm
    std::atomic<int> mode{4};
    std::atomic<int> modeChanged{1};
    std::atomic<int> statePoll{0};
    std::atomic<bool> visible{false};
    std::atomic<bool> connected{false};
    std::atomic<long> ticks{0};
    HWND window = nullptr;
    UINT message = 0;
    Connect connect;
  };

  CStatusPoller();
  ~CStatusPoller();
  CStatusPoller(const CStatusPoller&) = delete;
  CStatusPoller& operator=(const CStatusPoller&) = delete;

  // Stops a running thread first; FALSE when the event or thread cannot be made.
  BOOL Start(HWND window, UINT message, Connect connect = ConnectStatusHardware);
  // TRUE when the thread ended within the time-out; FALSE when it was left abandoned.
  BOOL Stop(DWORD timeoutMs);
  bool IsRunning() const { return m_thread.IsRunning(); }

  Shared& State() { return *m_shared; }
  // A device event of the hardware server (UI thread): "Focus" kind 1,
  // "Stage" kinds 1 (x) and 2 (y), the three sliders kind 1 (state poll).
  void OnHardwareEvent(const char* name, LONG kind, const VARIANT& value);

 private:
  std::shared_ptr<Shared> m_shared;
  CPollingThread m_thread;
};
