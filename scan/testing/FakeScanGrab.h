#pragma once
// FakeScanGrab: the acquisition of the scan controller double. Started with
// an image bridge bound as destination 0, its own thread writes every line
// of every channel, plane and time point into the bridge at one line per
// `lineMs` of the platform clock (a test's manual clock moves it), with the
// pattern of PatternValue, a time stamp per time point and one reported
// event per frame. Continuous grabs run until Stop. A stalled grab stops
// writing at `stallAtLine` and keeps grabbing even after Stop, as a hung
// controller would.
//
// Owner: the double it belongs to; every member may be called from any
// thread (one lock guards the state; the writing happens outside it).
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com/Com.h"

struct IImageBufferLock;
struct IImageDataProvider;

namespace yrel::scan::testing {

class FakeScanGrab {
 public:
  FakeScanGrab() = default;
  ~FakeScanGrab();
  FakeScanGrab(const FakeScanGrab&) = delete;
  FakeScanGrab& operator=(const FakeScanGrab&) = delete;

  // The sample the grab writes, for tests that read it back.
  static unsigned PatternValue(int channel, int time, int plane, int line, int sample);

  // Destination slot 0 takes (or with null drops) an image bridge; other
  // slots are kept only as bound or not.
  HRESULT Bind(LONG index, IUnknown* image);
  BOOL IsBound(LONG index) const;
  // Starts the grab into destination 0; FALSE without one, while grabbing,
  // or when the image has no samples.
  BOOL Start(BOOL continuous);
  // Ends the grab and returns when it has ended; a stalled one ignores it.
  void Stop();
  // Waits for the thread (the caller must not hold the test clock back).
  void Join();
  // Ends the grab, stalled or not, without its end call, and waits for it.
  void Shutdown();

  BOOL IsGrabbing() const { return m_grabbing.load() ? TRUE : FALSE; }
  // Hung at stallAtLine: it waits for nothing the clock brings.
  BOOL IsStalled() const { return m_stalled.load() ? TRUE : FALSE; }
  double Progress() const;
  // The next line, plane, time point and pass the grab fills, as the
  // engine reports its progress.
  void Coordinates(LONG* y, LONG* z, LONG* time, LONG* average, LONG* cycle) const;
  // Seconds of the platform clock still to go and in all (one pass); -1
  // before the first grab.
  double RemainingSeconds() const;
  double TotalSeconds() const;

  // The reported events: 24-byte records (time, kind, long, double).
  LONG EventCount() const;
  // Records first..last as a VT_ARRAY|VT_UI1 VARIANT; FALSE for a bad range.
  BOOL EventsInto(LONG first, LONG last, VARIANT* events) const;
  // Appends count records of kind 1 (the tests' way to make long lists).
  void AddEvents(LONG count);
  // Largest range asked for through EventsInto (records).
  LONG LargestEventRange() const { return m_largestRange.load(); }

  // Settings, made before Start.
  DWORD lineMs = 1;
  int stallAtLine = -1;  // line index (over the whole grab) at which it hangs; -1 never
  // After its last line a grab still reads as grabbing this long (platform
  // clock), its cursor back at the start, as the engine winds down.
  DWORD tailMs = 0;
  // Called on the grab thread when a grab ends by itself or by Stop.
  std::function<void()> onEnd;

 private:
  void Run(BOOL continuous);
  void AddEvent(double time, LONG kind, double value);

  mutable std::mutex m_lock;
  IImageBufferLock* m_buffer = nullptr;      // counted
  bool m_boundSlots[2] = {false, false};
  IImageDataProvider* m_provider = nullptr;  // counted
  std::thread m_thread;
  std::atomic<bool> m_grabbing{false};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_dying{false};
  std::atomic<bool> m_stalled{false};
  bool m_dropAfterGrab = false;  // destination 0 dropped while grabbing
  HANDLE m_wake = nullptr;       // set by Stop
  mutable std::atomic<LONG> m_largestRange{0};
  std::vector<BYTE> m_events;
  LONG m_y = 0, m_z = 0, m_time = 0, m_cycle = 0;
  long long m_linesDone = 0, m_linesTotal = 0;
};

}  // namespace yrel::scan::testing
