#pragma once
// CRenderMemoryManager: the process-wide book of render-resource memory.
// It knows a byte budget (a share of the probed video memory), what each
// registered window has booked and which booked most recently; a booking
// that would exceed the budget asks the windows that booked longest ago to
// trim and tells the booking window to wait for that cycle to end.
//
// Owner: the render module (one per process, TheRenderMemoryManager());
// tests make their own. It does not own the windows: a window unregisters
// before it is destroyed. Threads: any; every operation takes the
// manager's recursive spin lock. Sizes are bytes, kept in 64 bits; what the
// interface hands out saturates at INT32_MAX.
#include <cstdint>
#include <vector>

#include "dataserver/foundation/OwnerThreadLock.h"
#include "platform/base/WinTypes.h"

// What the manager asks of a registered window.
class CRenderMemoryClient {
 public:
  // Sets the window's trim event and posts it window command 3.
  virtual void RequestTrim() = 0;

 protected:
  ~CRenderMemoryClient() = default;
};

class CRenderMemoryManager {
 public:
  // A trim cycle that its window neither ends nor books again within this
  // time ends by itself at the next booking of another window (ms).
  static constexpr DWORD kTrimTimeoutMs = 5000;

  CRenderMemoryManager();
  CRenderMemoryManager(const CRenderMemoryManager&) = delete;
  CRenderMemoryManager& operator=(const CRenderMemoryManager&) = delete;

  HRESULT RegisterWindow(CRenderMemoryClient* window);
  HRESULT UnregisterWindow(CRenderMemoryClient* window);
  HRESULT Book(CRenderMemoryClient* window, LONG bytes, BOOL* pending);
  HRESULT ChangeBooking(CRenderMemoryClient* window, LONG delta);
  LONG GetTrimRequest(CRenderMemoryClient* window);
  LONG SetUsageRatio(double ratio);
  LONG GetBudget();
  LONG GetInUse();
  BOOL IsTrimming();
  int64_t GetVideoMemorySize() { return ProbeVideoMemorySize(); }
  // The window's booking (0 when it is not registered).
  LONG GetBooking(CRenderMemoryClient* window);
  // The windows, the one that booked most recently first.
  std::vector<CRenderMemoryClient*> Windows();

  // Video memory left for render resources: the display's memory size from
  // the registry, else a share of the physical memory, less seven screens.
  static int64_t ProbeVideoMemorySize();

 private:
  struct Entry {
    CRenderMemoryClient* window;
    int64_t booking;
    int64_t trimRequest;
  };
  class Hold;
  int Find(CRenderMemoryClient* window) const;
  HRESULT ChangeLocked(int index, int64_t delta);
  void EndCycle();

  volatile LONG m_word = 0;
  COwnerThreadLock m_lock{&m_word};
  std::vector<Entry> m_entries;
  int64_t m_budget = 0;
  int64_t m_inUse = 0;
  bool m_trimming = false;
  uint64_t m_trimStartMs = 0;
  double m_ratio = 0.8;
};

// The render module's manager.
CRenderMemoryManager& TheRenderMemoryManager();
