#include "dataserver/session/testing/DarvoClient.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/session/testing/DarvoRoad.h"
#include "platform/com/DispatchCall.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::session::testing {

CComPtr<IDispatch> CreateByProgId(const char16_t* progId) {
  CLSID clsid{};
  CComPtr<IDispatch> object;
  if (FAILED(CLSIDFromProgID(progId, &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

HRESULT Invoke(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args, VARIANT* result) {
  if (!object) return E_POINTER;
  return yrel::com::DispatchInvoke(object, dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args.begin(),
                                   static_cast<UINT>(args.size()), result);
}

CComVariant Call(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args, HRESULT* hr) {
  CComVariant result;
  const HRESULT called = Invoke(object, dispid, args, &result);
  if (hr) *hr = called;
  if (FAILED(called)) result.Clear();
  return result;
}

LONG CallLong(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args, LONG failed) {
  HRESULT hr = S_OK;
  CComVariant result = Call(object, dispid, args, &hr);
  if (FAILED(hr) || result.vt == VT_EMPTY || FAILED(result.ChangeType(VT_I4))) return failed;
  return result.lVal;
}

CComPtr<IDispatch> CallObject(IDispatch* object, DISPID dispid, std::initializer_list<CComVariant> args) {
  CComVariant result = Call(object, dispid, args);
  CComPtr<IDispatch> answer;
  if ((result.vt == VT_DISPATCH || result.vt == VT_UNKNOWN) && result.punkVal)
    result.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&answer));
  return answer;
}

bool EmptyCollection(IDispatch* collection) {
  for (;;) {
    const LONG count = CallLong(collection, 1);
    if (count == 0) return true;
    if (count < 0) return false;
    HRESULT hr = S_OK;
    Call(collection, 4, {CComVariant(LONG(0))}, &hr);
    if (FAILED(hr) || CallLong(collection, 1) >= count) return false;
  }
}

HRESULT Put(IDispatch* object, DISPID dispid, const CComVariant& value) {
  if (!object) return E_POINTER;
  return yrel::com::DispatchInvoke(object, dispid, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

std::vector<BYTE> GetSubregion(IDispatch* document, LONG channel, LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT,
                               LONG& bytesPerPixel) {
  VARIANT bytes;
  VariantInit(&bytes);
  bytes.vt = VT_BYREF | VT_I4;
  bytes.plVal = &bytesPerPixel;
  // Channel, start x y z t, strides x y z t, sizes x y z t, bytes per pixel.
  CComVariant region = Call(document, document::kGetSubregion,
                            {channel, LONG(0), LONG(0), LONG(0), LONG(0), LONG(1), LONG(1), LONG(1), LONG(1), sizeX,
                             sizeY, sizeZ, sizeT, CComVariant(bytes)});
  if (!(region.vt & VT_ARRAY) || !region.parray) return {};
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(region.parray, &data))) return {};
  // What the array holds: the server fits the sizes to the document.
  size_t size = SafeArrayGetElemsize(region.parray);
  for (UINT dim = 1; dim <= SafeArrayGetDim(region.parray); ++dim) {
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(region.parray, dim, &lower);
    SafeArrayGetUBound(region.parray, dim, &upper);
    size *= size_t(std::max<LONG>(0, upper - lower + 1));
  }
  std::vector<BYTE> samples(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
  SafeArrayUnaccessData(region.parray);
  return samples;
}

void PumpMessages() {
  // What the desktop has for the thread's windows (paints, exposes), then its queue.
  yrel::platform::ProcessGuiEvents();
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

namespace {

// Every other thread of the process is blocked: none is running or waiting
// for a processor (state 'R' in its /proc stat line).
bool OtherThreadsAsleep() {
  const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return false;
  bool asleep = true;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == self) continue;
    std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;  // it has just ended
    // The state follows the command name, which is in parentheses and may hold blanks.
    const size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'R') {
      asleep = false;
      break;
    }
  }
  closedir(tasks);
  return asleep;
}

}  // namespace

bool SettleThreads(std::chrono::milliseconds realLimit) {
  const auto until = std::chrono::steady_clock::now() + realLimit;
  int quiet = 0;
  while (quiet < 3) {
    PumpMessages();
    MSG msg;
    const bool queued = PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    quiet = !queued && OtherThreadsAsleep() ? quiet + 1 : 0;
    if (quiet == 3) break;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void ClientPump::Step() {
  PumpMessages();
  if (!clock_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return;
  }
  // Time moves once some thread waits on it; a short real wait lets a
  // thread that is busy reach its wait first.
  clock_->WaitForTimedWaiters(1, std::chrono::milliseconds(20));
  clock_->Advance(stepMs_);
  std::this_thread::yield();
}

ClockTicker::ClockTicker(yrel::platform::ManualClock* clock, uint64_t stepMs, Pace pace) {
  if (!clock) return;
  thread_ = std::thread([this, clock, stepMs, pace] {
    while (!stop_.load()) {
      if (!clock->WaitForTimedWaiters(1, std::chrono::milliseconds(5))) continue;
      if (pace == kRealPace) std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
      clock->Advance(stepMs);
    }
  });
}

ClockTicker::~ClockTicker() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

bool ClientPump::Until(const std::function<bool()>& done, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    PumpMessages();
    if (done()) return true;
    Step();
  }
  PumpMessages();
  return done();
}

bool ClientPump::UntilScanEnds(IDispatch* session, int rounds) {
  return Until([&] { return CallLong(session, darvo::kIsScanning) == 0; }, rounds);
}

}  // namespace yrel::session::testing
