#pragma once
// The count-rate window's worker: switches the controller's live displays
// for the display type and the shown channels, sends the averaging time,
// polls the averaged values every 100 ms and hands them to the window
// under the state's lock with a posted message. It never draws.
//
// The state is shared: the window and the worker each hold it, so a
// worker abandoned after a missed stop still finds it when the window and
// its object are gone. Settings are atomics the window thread writes and
// the worker reads at its next pass.
#include <atomic>
#include <memory>
#include <mutex>

#include "dataserver/foundation/WorkerThread.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Dispatch.h"
#include "platform/win/WindowMessages.h"

// Posted to the window when new values are ready (no arguments).
inline constexpr UINT kCountRateValuesMessage = WM_APP + 0x231;
// Posted as WM_COMMAND ids on an overload and an over-temperature.
inline constexpr UINT kCountRateOverload = 1463, kCountRateOverTemperature = 1464;

struct CountRateState {
  std::atomic<int> displayType{0};   // 0 count rate, 1 correlation, 2 counts per molecule
  std::atomic<int> averaging{0};     // 0 off, 1 s, 3 s, 10 s
  std::atomic<int> lastAveraging{-1};
  std::atomic<int> shown[2] = {0, 0};
  std::atomic<bool> busy{false};
  std::atomic<HWND> window{nullptr};
  std::mutex lock;
  double values[3] = {};  // channel 1, channel 2, cross correlation; under lock
  int valuesType = 0;     // the display type they belong to; under lock
};

class CCountRateWorker : public CWorkerThread {
 public:
  CCountRateWorker(std::shared_ptr<CountRateState> state, IDispatch* controller);

 protected:
  DWORD Run() override;

 private:
  // Switches the displays on for the shown channels, then off for the rest.
  bool Configure(int type, const int shown[2]);
  bool Poll(int type, const int shown[2]);
  void SwitchEverythingOff();

  std::shared_ptr<CountRateState> m_state;
  CComPtr<IDispatch> m_controller;
};
