/*
 * Shares one video-memory budget among the registered windows. The list keeps the window whose
 * booking was last taken up at the front, and m_inUse is the sum of all bookings. A booking that
 * does not fit is not made: it starts a trim cycle, which asks the windows from the back of the
 * list to give memory back, while the front window calls Book again until it fits or gives up with
 * a booking of zero bytes. Find, EndCycle and ChangeLocked expect the caller to hold m_lock.
 */
#include "dataserver/render3d/device/RenderMemoryManager.h"

#include <algorithm>
#include <climits>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/RegistryPath.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/SystemInfo.h"
#include "platform/d3d/D3D7.h"
#include "platform/win/SystemMetrics.h"

namespace {

// Totals are kept in 64 bits but reported as LONG, so 3 GiB reads as 2147483647 and a negative
// value as 0.
LONG Saturated(int64_t bytes) {
  return static_cast<LONG>(std::clamp<int64_t>(bytes, 0, INT32_MAX));
}

}  // namespace

// Holds the lock for a scope, so that each early return releases it.
class CRenderMemoryManager::Hold {
 public:
  explicit Hold(COwnerThreadLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~Hold() { m_lock.Unlock(); }

 private:
  COwnerThreadLock& m_lock;
};

CRenderMemoryManager::CRenderMemoryManager() {
  m_budget = static_cast<int64_t>(static_cast<double>(ProbeVideoMemorySize()) * m_ratio);
}

CRenderMemoryManager& TheRenderMemoryManager() {
  // The manager is never deleted, so it outlives static objects that may still call it at exit.
  static CRenderMemoryManager* manager = new CRenderMemoryManager;
  return *manager;
}

int CRenderMemoryManager::Find(CRenderMemoryClient* window) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].window == window) return static_cast<int>(i);
  return -1;
}

// Drops the outstanding requests together with the flag; bookings stay as they are.
void CRenderMemoryManager::EndCycle() {
  for (Entry& entry : m_entries) entry.trimRequest = 0;
  m_trimming = false;
}

LONG CRenderMemoryManager::SetUsageRatio(double ratio) {
  Hold hold(m_lock);
  // A negative ratio counts as 0. The memory is probed again, and existing bookings are left
  // alone: a smaller budget is felt only at the next Book.
  m_ratio = ratio < 0 ? 0 : ratio;
  m_budget = static_cast<int64_t>(static_cast<double>(ProbeVideoMemorySize()) * m_ratio);
  return Saturated(m_budget);
}

LONG CRenderMemoryManager::GetBudget() {
  Hold hold(m_lock);
  return Saturated(m_budget);
}

LONG CRenderMemoryManager::GetInUse() {
  Hold hold(m_lock);
  return Saturated(m_inUse);
}

BOOL CRenderMemoryManager::IsTrimming() {
  Hold hold(m_lock);
  return m_trimming;
}

LONG CRenderMemoryManager::GetBooking(CRenderMemoryClient* window) {
  Hold hold(m_lock);
  const int index = Find(window);
  return index < 0 ? 0 : Saturated(m_entries[index].booking);
}

std::vector<CRenderMemoryClient*> CRenderMemoryManager::Windows() {
  Hold hold(m_lock);
  std::vector<CRenderMemoryClient*> windows;
  // The result is a snapshot in list order; the pointers are not owned.
  for (const Entry& entry : m_entries) windows.push_back(entry.window);
  return windows;
}

HRESULT CRenderMemoryManager::RegisterWindow(CRenderMemoryClient* window) {
  Hold hold(m_lock);
  // Twice would book one window under two entries.
  if (!window || Find(window) >= 0) return RecordError(E_INVALIDARG);
  try {
    m_entries.push_back(Entry{window, 0, 0});
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  return S_OK;
}

HRESULT CRenderMemoryManager::UnregisterWindow(CRenderMemoryClient* window) {
  Hold hold(m_lock);
  const int index = Find(window);
  if (index < 0) return S_OK;
  // Read before the erase, which invalidates the entry.
  const int64_t booking = m_entries[index].booking;
  // The window that started a trim cycle cannot end it any more.
  if (index == 0 && m_trimming) EndCycle();
  m_entries.erase(m_entries.begin() + index);
  // A window leaving with memory still booked is removed all the same; its share comes off the
  // total, and the error only reports the leftover.
  if (booking) {
    m_inUse -= booking;
    return RecordError(E_UNEXPECTED);
  }
  return S_OK;
}

HRESULT CRenderMemoryManager::ChangeBooking(CRenderMemoryClient* window, LONG delta) {
  Hold hold(m_lock);
  const int index = Find(window);
  if (index < 0) return RecordError(E_UNEXPECTED);
  return ChangeLocked(index, delta);
}

HRESULT CRenderMemoryManager::ChangeLocked(int index, int64_t delta) {
  Entry& entry = m_entries[index];
  // Memory returned during a cycle counts towards the request: 15 asked and 10 returned leaves 5,
  // and returning more leaves 0.
  if (delta < 0 && m_trimming) entry.trimRequest = std::max<int64_t>(0, entry.trimRequest + delta);
  // Returning more than is booked takes off only what was booked, so m_inUse stays the sum of the
  // entries. With 10 booked, a return of 25 lowers both by 10 and reports the error.
  if (delta < 0 && entry.booking < -delta) {
    m_inUse -= entry.booking;
    entry.booking = 0;
    return RecordError(E_UNEXPECTED);
  }
  entry.booking += delta;
  m_inUse += delta;
  return S_OK;
}

HRESULT CRenderMemoryManager::Book(CRenderMemoryClient* window, LONG bytes, BOOL* pending) {
  Hold hold(m_lock);
  BOOL ignored = FALSE;
  if (!pending) pending = &ignored;
  if (m_entries.empty()) return RecordError(E_UNEXPECTED);
  // Zero bytes means giving up a pending booking. Only the front window ends the cycle this way;
  // from another window the call changes nothing and still succeeds.
  if (bytes == 0) {
    *pending = FALSE;
    if (!m_trimming) return RecordError(E_UNEXPECTED);
    if (m_entries[0].window == window) EndCycle();
    return S_OK;
  }
  int index = Find(window);
  if (index < 0) return RecordError(E_UNEXPECTED);
  // While a cycle runs, only the front window may book; the others are told to wait, with S_OK and
  // nothing booked.
  if (m_trimming && index != 0) {
    // A cycle whose window never comes back ends after the time-out.
    if (yrel::platform::NowMs() - m_trimStartMs < kTrimTimeoutMs) {
      *pending = TRUE;
      return S_OK;
    }
    EndCycle();
  }
  if (index != 0) {
    // Copied out first, because erase and insert shift the elements.
    Entry moved = m_entries[index];
    moved.trimRequest = 0;
    m_entries.erase(m_entries.begin() + index);
    m_entries.insert(m_entries.begin(), moved);
    index = 0;
  }
  int64_t excess = m_inUse - m_budget + bytes;
  // The second test is true when no other window holds memory. Trimming could then free nothing,
  // so the booking is granted even over budget, as when one window holds 120 of 100 and wants 10
  // more.
  if (excess <= 0 || m_entries[0].booking == m_inUse) {
    *pending = FALSE;
    m_trimming = false;
    return ChangeLocked(0, bytes);
  }
  // Starts with the window longest away from the front. With a budget of 100, 90 in use and 30
  // wanted, the excess is 20: a last window holding 15 is asked for 15, the next for 5 and the
  // rest for 0. The unsigned index stops at 1, which leaves out the front window.
  for (size_t i = m_entries.size() - 1; i >= 1; --i) {
    Entry& other = m_entries[i];
    if (excess > 0) {
      other.trimRequest = std::min(excess, other.booking);
      excess -= other.trimRequest;
      other.window->RequestTrim();
    } else {
      other.trimRequest = 0;
    }
  }
  *pending = TRUE;
  m_trimming = true;
  // Each retry by the front window that still does not fit restarts the time-out.
  m_trimStartMs = yrel::platform::NowMs();
  return S_OK;
}

LONG CRenderMemoryManager::GetTrimRequest(CRenderMemoryClient* window) {
  Hold hold(m_lock);
  const int index = Find(window);
  return index < 0 ? 0 : Saturated(m_entries[index].trimRequest);
}

namespace {

// The display memory the first DirectDraw object of the primary display
// reports; 0 without the library, its entry or the object.
int64_t DisplayDriverMemory() {
  HMODULE library = yrel::platform::LoadRegisteredLibrary("DDRAW.DLL");
  if (!library) return 0;
  int64_t memory = 0;
  auto create = reinterpret_cast<LPDIRECTDRAWCREATE>(reinterpret_cast<void*>(GetProcAddress(library, "DirectDrawCreate")));
  IDirectDraw* directDraw = nullptr;
  if (create && create(nullptr, &directDraw, nullptr) == S_OK && directDraw) {
    // The record as large as the callers of this driver pass it.
    union {
      DDCAPS caps;
      BYTE bytes[364];
    } record{};
    record.caps.dwSize = sizeof record.bytes;
    if (directDraw->GetCaps(&record.caps, nullptr) == S_OK) memory = record.caps.dwVidMemTotal;
    // Released before FreeLibrary, since the object's code lives in that library.
    directDraw->Release();
  }
  FreeLibrary(library);
  return memory;
}

}  // namespace

// Tries the registry, then DirectDraw, then an estimate from physical memory, moving on whenever
// the result is 0.
int64_t CRenderMemoryManager::ProbeVideoMemorySize() {
  int64_t memory = 0;
  CRegistryPath registry;
  // The first value read names the registry key of the display driver, which becomes the base path
  // of the second read.
  CSafeString device;
  if (registry.SetBasePath("Machine\\HARDWARE\\DEVICEMAP\\VIDEO") &&
      registry.ReadString(device, nullptr, "\\Device\\Video0", "") && device.GetLength() > 0) {
    CRegistryPath display;
    if (display.SetBasePath(device)) {
      // Read as the unsigned 32-bit size it is: a card of 2 GiB or more is not 0.
      const long value = display.ReadLong(nullptr, "HardwareInformation.MemorySize", 0, LONG_MIN, LONG_MAX);
      memory = static_cast<uint32_t>(value);
    }
  }
  if (memory == 0) memory = DisplayDriverMemory();
  if (memory == 0) {
    // No video memory probe of a display driver on this system: physical memory.
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    // 64 MiB of physical memory or more counts as 16 MiB, less as a quarter: 32 MiB gives 8 MiB.
    memory = status.dwTotalPhys >= 67108864 ? 16777216 : static_cast<int64_t>(status.dwTotalPhys / 4);
  }
  // Seven bytes per screen pixel are kept out of the budget. At 1024 by 768 that is 5505024, so
  // 16777216 leaves 11272192. The 64-bit factor comes first so that the product cannot overflow an
  // int.
  const int64_t screens = 7LL * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN);
  if (memory <= screens) return 0;
  return memory - screens;
}
