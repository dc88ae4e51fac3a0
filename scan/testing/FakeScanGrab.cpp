#include "scan/testing/FakeScanGrab.h"

#include <cstring>

#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/SafeArray.h"

namespace yrel::scan::testing {

namespace {
constexpr size_t kEventSize = 24;
}

FakeScanGrab::~FakeScanGrab() {
  Shutdown();
  if (m_wake) CloseHandle(m_wake);
  Bind(0, nullptr);
}

unsigned FakeScanGrab::PatternValue(int channel, int time, int plane, int line, int sample) {
  return static_cast<unsigned>(sample * 3 + line * 7 + plane * 11 + time * 13 + channel * 29 + 1) & 0xFFu;
}

BOOL FakeScanGrab::IsBound(LONG index) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return index >= 0 && index < 2 && m_boundSlots[index] ? TRUE : FALSE;
}

HRESULT FakeScanGrab::Bind(LONG index, IUnknown* image) {
  if (index == 1) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_boundSlots[1] = image != nullptr;
  }
  if (index != 0) return S_OK;
  IImageBufferLock* buffer = nullptr;
  IImageDataProvider* provider = nullptr;
  if (image) {
    if (FAILED(image->QueryInterface(__uuidof(IImageBufferLock), reinterpret_cast<void**>(&buffer))) ||
        FAILED(image->QueryInterface(__uuidof(IImageDataProvider), reinterpret_cast<void**>(&provider)))) {
      if (buffer) buffer->Release();
      return E_NOINTERFACE;
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_grabbing && !image) {
    // The grab keeps its own references until it ends.
    m_dropAfterGrab = true;
    m_boundSlots[0] = false;
    return S_OK;
  }
  if (m_buffer) m_buffer->Release();
  if (m_provider) m_provider->Release();
  m_buffer = buffer;
  m_provider = provider;
  m_boundSlots[0] = image != nullptr;
  return S_OK;
}

BOOL FakeScanGrab::Start(BOOL continuous) {
  Join();
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_buffer || !m_provider || m_grabbing) return FALSE;
  LONG samples = 0, lines = 0, planes = 0, times = 0, channels = 0;
  m_provider->GetSamplesPerLine(&samples);
  m_provider->GetLinesPerPlane(&lines);
  m_provider->GetPlaneCount(&planes);
  m_provider->GetTimePointCount(&times);
  m_provider->GetChannelCount(&channels);
  if (samples < 1 || lines < 1 || planes < 1 || times < 1 || channels < 1) return FALSE;
  if (!m_wake) m_wake = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(m_wake);
  m_stop = false;
  m_stalled = false;
  m_dropAfterGrab = false;
  m_y = m_z = m_time = m_cycle = 0;
  m_linesDone = 0;
  m_linesTotal = static_cast<long long>(lines) * planes * times;
  m_grabbing = true;
  m_thread = std::thread([this, continuous] { Run(continuous); });
  return TRUE;
}

void FakeScanGrab::Stop() {
  m_stop = true;
  if (m_wake) SetEvent(m_wake);
  // Like the controller, a grab that is not hung has ended when Stop returns.
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
    while (m_grabbing && !m_stalled) std::this_thread::yield();
}

void FakeScanGrab::Shutdown() {
  m_dying = true;
  Stop();
  Join();
}

void FakeScanGrab::Join() {
  if (m_thread.joinable()) m_thread.join();
}

double FakeScanGrab::Progress() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_linesTotal > 0 ? static_cast<double>(m_linesDone % (m_linesTotal + 1)) / m_linesTotal : 0.0;
}

void FakeScanGrab::Coordinates(LONG* y, LONG* z, LONG* time, LONG* average, LONG* cycle) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (y) *y = m_y;
  if (z) *z = m_z;
  if (time) *time = m_time;
  if (average) *average = 0;
  if (cycle) *cycle = m_cycle;
}

double FakeScanGrab::RemainingSeconds() const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_linesTotal == 0) return -1.0;  // no grab yet
  return static_cast<double>(m_linesTotal - m_linesDone) * lineMs / 1000.0;
}

double FakeScanGrab::TotalSeconds() const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_linesTotal == 0) return -1.0;
  return static_cast<double>(m_linesTotal) * lineMs / 1000.0;
}

LONG FakeScanGrab::EventCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return static_cast<LONG>(m_events.size() / kEventSize);
}

BOOL FakeScanGrab::EventsInto(LONG first, LONG last, VARIANT* events) const {
  if (!events) return FALSE;
  std::lock_guard<std::mutex> guard(m_lock);
  const LONG count = static_cast<LONG>(m_events.size() / kEventSize);
  if (first < 0 || last < first || last >= count) return FALSE;
  const LONG range = last - first + 1;
  LONG largest = m_largestRange.load();
  while (range > largest && !m_largestRange.compare_exchange_weak(largest, range)) {
  }
  const size_t bytes = static_cast<size_t>(range) * kEventSize;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes));
  if (!array) return FALSE;
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  std::memcpy(data, m_events.data() + static_cast<size_t>(first) * kEventSize, bytes);
  SafeArrayUnaccessData(array);
  VariantInit(events);
  events->vt = VT_ARRAY | VT_UI1;
  events->parray = array;
  return TRUE;
}

void FakeScanGrab::AddEvents(LONG count) {
  for (LONG i = 0; i < count; ++i) AddEvent(0.001 * i, 1, 1.0);
}

void FakeScanGrab::AddEvent(double time, LONG kind, double value) {
  BYTE record[kEventSize] = {};
  std::memcpy(record, &time, 8);
  std::memcpy(record + 8, &kind, 4);
  std::memcpy(record + 16, &value, 8);
  std::lock_guard<std::mutex> guard(m_lock);
  m_events.insert(m_events.end(), record, record + kEventSize);
}

void FakeScanGrab::Run(BOOL continuous) {
  IImageBufferLock* buffer = nullptr;
  IImageDataProvider* provider = nullptr;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    buffer = m_buffer;
    provider = m_provider;
    buffer->AddRef();
    provider->AddRef();
  }
  LONG samples = 0, lines = 0, planes = 0, times = 0, channels = 0;
  provider->GetSamplesPerLine(&samples);
  provider->GetLinesPerPlane(&lines);
  provider->GetPlaneCount(&planes);
  provider->GetTimePointCount(&times);
  provider->GetChannelCount(&channels);
  std::vector<LONG> types(static_cast<size_t>(channels), 1);
  for (LONG c = 0; c < channels; ++c) provider->GetChannelDataType(c, &types[static_cast<size_t>(c)]);
  const uint64_t startMs = yrel::platform::NowMs();
  long long line = 0;
  bool ended = false;
  for (LONG cycle = 0; !ended; ++cycle) {
    for (LONG t = 0; t < times && !ended; ++t) {
      const double stamp = static_cast<double>(yrel::platform::NowMs() - startMs) / 1000.0;
      bool stamped = false;
      for (LONG p = 0; p < planes && !ended; ++p) {
        for (LONG l = 0; l < lines && !ended; ++l, ++line) {
          if (line == stallAtLine) {
            // Hung: no more lines, and Stop does not end the grab.
            m_stalled = true;
            while (!m_dying) WaitForSingleObject(m_wake, INFINITE), ResetEvent(m_wake);
            ended = true;
            break;
          }
          if (WaitForSingleObject(m_wake, lineMs) == WAIT_OBJECT_0 && m_stop) {
            ended = true;
            break;
          }
          // The stamp of a time point goes with its first line: the image is
          // touched only after the first line time has passed.
          if (!stamped) provider->SetTimeStamps(t, t, 1, &stamp), stamped = true;
          for (LONG c = 0; c < channels; ++c) {
            LONG slot = -1;
            void* address = nullptr;
            const bool locked = SUCCEEDED(buffer->LockLine(c, t, p, l, -1, &slot, &address));
            if (locked && address) {
              for (LONG s = 0; s < samples; ++s) {
                const unsigned value = PatternValue(c, t, p, l, s);
                if (types[static_cast<size_t>(c)] == 1) static_cast<BYTE*>(address)[s] = static_cast<BYTE>(value);
                else static_cast<WORD*>(address)[s] = static_cast<WORD>(value);
              }
            }
            if (slot >= 0) buffer->ReleaseBuffer(slot);
          }
          // The next line to fill, as the engine's cursor reports it.
          std::lock_guard<std::mutex> guard(m_lock);
          const bool planeDone = l + 1 == lines, pointDone = planeDone && p + 1 == planes;
          m_y = planeDone ? 0 : l + 1;
          m_z = planeDone ? (pointDone ? 0 : p + 1) : p;
          m_time = pointDone ? (t + 1 == times ? 0 : t + 1) : t;
          m_cycle = pointDone && t + 1 == times ? cycle + 1 : cycle;
          m_linesDone = line + 1 - cycle * m_linesTotal;
        }
        if (!ended) AddEvent(stamp, 1, static_cast<double>(p));
      }
    }
    if (!continuous || m_stop) ended = true;
  }
  if (tailMs && !m_stop) WaitForSingleObject(m_wake, tailMs);
  buffer->Release();
  provider->Release();
  bool drop = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    drop = m_dropAfterGrab;
  }
  m_grabbing = false;
  if (drop) Bind(0, nullptr);
  if (onEnd && !m_dying) onEnd();
}

}  // namespace yrel::scan::testing
