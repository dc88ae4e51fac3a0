#pragma once
// What a macro-style client of "Darvo.Document" does, for the tests that
// drive the data server the way its clients do: create servers by ProgID,
// call members by DISPID (method calls and property gets with both
// DISPATCH_METHOD and DISPATCH_PROPERTYGET, as automation clients send
// them), run the thread's message loop between calls, and wait for a scan's
// end by polling IsScanning.
//
// Time: with a ManualClock installed the pump moves it on in small steps,
// each once another thread waits on it, so a paced scan runs as fast as the
// machine allows and no wait depends on the machine's load; without one the
// pump waits a millisecond of real time per round.
//
// Threads: the caller's (the thread that created the session, its main thread).
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"

namespace yrel::session::testing {

// A new object of the class a ProgID names, as IDispatch; null when the
// class is not registered or cannot be made.
CComPtr<IDispatch> CreateByProgId(const char16_t* progId);

// A method call or property get, arguments in call order.
HRESULT Invoke(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args, VARIANT* result);
// Its result; empty when the call fails (and the code in *hr when given).
CComVariant Call(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args = {},
                 HRESULT* hr = nullptr);
// The result as an integer (a boolean is -1 or 0); `failed` when the call
// fails or answers something else.
LONG CallLong(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args = {}, LONG failed = -12345);
// An object result; null when the call fails or answers none.
CComPtr<IDispatch> CallObject(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args = {});
HRESULT Put(IDispatch* object, DISPID dispid, const CComVariant& value);
// Removes a parameter collection's items (Count 1, Remove 4) until it is
// empty; false when it cannot be read or an item is refused.
bool EmptyCollection(IDispatch* collection);
// A document's samples of one channel through GetSubregion (71), from the
// origin with stride 1 over the sizes given, x fastest, as the bytes the
// call answers; `bytesPerPixel` in: what to ask for (1 or 2), out: what came.
// Empty when the call fails or answers no array.
std::vector<BYTE> GetSubregion(IDispatch* document, LONG channel, LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT,
                               LONG& bytesPerPixel);

// Delivers every message waiting for this thread.
void PumpMessages();
// Pumps until this thread's queue is empty and every other thread of the
// process has been seen asleep (blocked in a wait, none runnable) in three
// looks in a row: whatever the last clock step let the system do is done,
// however loaded the machine is. False when that did not happen within
// `realLimit` of real time (a thread that never waits).
bool SettleThreads(std::chrono::milliseconds realLimit = std::chrono::seconds(30));

class ClientPump {
 public:
  // `clock`: the installed manual clock, or null for the real clock.
  explicit ClientPump(yrel::platform::ManualClock* clock = nullptr, uint64_t stepMs = 2)
      : clock_(clock), stepMs_(stepMs) {}

  // Pumps and lets time pass until `done` holds; false when it did not
  // within `rounds` rounds.
  bool Until(const std::function<bool()>& done, int rounds = 30000);
  // Until the session's IsScanning answers FALSE (one pending scan-end
  // notice is delivered by each call); false when it still scans or the
  // call fails.
  bool UntilScanEnds(IDispatch* session, int rounds = 30000);
  // One round: messages, then a step of time.
  void Step();

 private:
  yrel::platform::ManualClock* clock_;
  uint64_t stepMs_;
};

// Moves a manual clock on from a thread of its own for as long as it lives,
// so that a call during which the client's thread waits on the clock itself
// (a scan start that waits for the focus drive to reach the stack's first
// plane) ends; a step each time some thread waits on the clock. With a null
// clock it does nothing. With kRealPace each step also waits as long in real
// time, for waits on the simulated instrument that take real time.
class ClockTicker {
 public:
  enum Pace { kAsFastAsWaited, kRealPace };
  explicit ClockTicker(yrel::platform::ManualClock* clock, uint64_t stepMs = 2, Pace pace = kAsFastAsWaited);
  ~ClockTicker();
  ClockTicker(const ClockTicker&) = delete;
  ClockTicker& operator=(const ClockTicker&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// What `call` answers, called while a ClockTicker moves `clock` on: for a
// call during which the caller's thread waits on the clock itself (a scan
// start waits for the track's devices to be ready).
template <class Call>
auto WhileTicking(yrel::platform::ManualClock* clock, Call call) {
  ClockTicker ticker(clock);
  return call();
}

}  // namespace yrel::session::testing
