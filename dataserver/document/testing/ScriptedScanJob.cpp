/*
 * Simulates a scan that moves only when its driver says so. Create starts a worker thread, which
 * sleeps until Advance gives it a number of lines, fills them in the image store from the specimen
 * function and wakes the caller again. The writer's mutex guards position, counters and report,
 * and the worker holds it while writing, so queries that take it see whole batches. The outer
 * class holds one use of the writer and forwards calls to it.
 */
#include "dataserver/document/testing/ScriptedScanJob.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Interlocked.h"

namespace {
constexpr UINT kStrScanning = 4051;
}

class ScriptedScanJob::Writer final : public CProgressThread {
 public:
  Writer(CImageDataStore* store, LONG kind, BOOL channelsInTurn, Specimen specimen)
      : m_store(store), m_specimen(std::move(specimen)) {
    m_store->AddRef();
    const CImageGeometry g = m_store->GetGeometry();
    m_samples = static_cast<int>(g.m_nSamples), m_lines = static_cast<int>(g.m_nLines);
    m_planes = static_cast<int>(g.m_nPlanes), m_times = static_cast<int>(g.m_nTimePoints);
    m_channels = static_cast<int>(g.m_nChannels);
    // With channels in turn, each channel gets its own pass over the frame; otherwise one pass
    // writes all channels of a line. For 512 lines, 3 planes, 1 time and 2 channels the total is
    // 3072 lines in turn, or 1536 together.
    m_passes = channelsInTurn ? m_channels : 1;
    m_total = m_lines * m_planes * m_times * m_passes;
    m_progressKind = kind;
    // The lower bound of 1 avoids a division by zero for an empty geometry, which Usable turns
    // down only after construction.
    SetScale(1.0 / std::max(1, m_total), TRUE);
    if (CreateImageDataBridge(&m_bridge) == S_OK) {
      m_bridge->AddRef();
      m_bridge->SetStore(m_store);
    }
  }
  ~Writer() override {
    if (m_bridge) m_bridge->Release();
    m_store->Release();
  }
  bool Usable() const { return m_bridge && m_total > 0; }

  // Blocks until the worker has used up the count or the scan is over. With 4 lines left, a count
  // of 10 writes 4 and returns TRUE; the next call returns FALSE.
  BOOL Advance(int count, bool reported) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_over || count <= 0) return FALSE;
    const int before = m_written;
    m_pending = count;
    m_reported = reported;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_pending == 0 || m_over; });
    m_reported = true;
    return m_written > before;
  }
  // Out-of-range positions are clamped to the nearest valid one. Only the position moves: the
  // lines written and frames counted so far stay as they are, and the scan goes on from the new
  // place.
  void JumpTo(int time, int plane, int pass, int line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_t = std::clamp(time, 0, m_times - 1), m_z = std::clamp(plane, 0, m_planes - 1);
    m_s = std::clamp(pass, 0, m_passes - 1), m_y = std::clamp(line, 0, m_lines - 1);
  }
  BOOL RequestStop() override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // The worker may be asleep on m_changed, so the flag is set and signalled here before the
      // base class is asked to stop.
      m_stopped = true;
      m_changed.notify_all();
    }
    return CProgressThread::RequestStop();
  }
  bool Over() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_over;
  }
  bool Stopped() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
  }
  int Written() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
  }
  // Reads and clears the flag in one step, so several lines written between two calls yield a
  // single TRUE. It takes no lock and therefore does not wait for a running batch.
  BOOL TakeNewData() { return m_newData.exchange(false) ? TRUE : FALSE; }
  void Report(ScanProgressReport* report) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *report = m_report;
  }

 protected:
  DWORD Run() override {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopped && !m_over) {
      // Waiting gives up the mutex, which is what lets Advance, JumpTo and the queries in between
      // batches.
      m_changed.wait(lock, [&] { return m_stopped || m_pending > 0; });
      for (; m_pending > 0 && !m_stopped && !m_over; --m_pending) WriteNextLine();
      m_pending = 0;
      m_changed.notify_all();
    }
    // Needed after a stop, where the last line was not reached: it ends the wait of an Advance
    // that is still blocked.
    m_over = true;
    m_pending = 0;
    SetFinished(true);
    m_changed.notify_all();
    return 0;
  }

 private:
  // Under m_mutex.
  void WriteNextLine() {
    const int first = m_passes > 1 ? m_s : 0, last = m_passes > 1 ? m_s : m_channels - 1;
    for (int c = first; c <= last; ++c) {
      LONG slot = -1;
      void* address = nullptr;
      // A channel whose line cannot be locked is passed over; the line still counts as written.
      if (m_bridge->LockLine(c, m_t, m_z, m_y, 1, &slot, &address) != S_OK || !address) continue;
      auto* samples = static_cast<WORD*>(address);
      for (int x = 0; x < m_samples; ++x) samples[x] = m_specimen(c, m_t, m_z, m_y, x);
      m_bridge->ReleaseBuffer(slot);
    }
    ++m_written;
    // An unreported line stays within the current plane, pass and time, wrapping from the last
    // line to the first. The report, the coordinates and the new-data flag are left alone, though
    // m_written has already gone up.
    if (!m_reported) {
      if (++m_y == m_lines) m_y = 0;
      return;
    }
    m_report.kind = m_progressKind;
    m_report.line = m_y, m_report.plane = m_z, m_report.pass = m_s, m_report.time = m_t;
    // The position is saved before it advances, so the coordinates name the line just written
    // rather than the next one.
    const LONG coordinates[5] = {m_y, m_z, m_s, m_t, m_report.frames};
    if (++m_y == m_lines) {
      m_y = 0;
      // Lines run fastest, then passes, planes and times. Each finished pass counts as a frame: 2
      // lines, 2 passes, 1 plane and 1 time give 2 frames after 4 lines, and the fourth line ends
      // the scan.
      if (++m_s == m_passes) {
        m_s = 0;
        ++m_report.frames;
        if (++m_z == m_planes) {
          m_z = 0;
          if (++m_t == m_times) m_over = true;
        }
      }
    }
    // The frame count is taken after the advance, so it includes a frame that this line completed.
    for (int i = 0; i < 5; ++i) SetCoordinate(i, i == 4 ? m_report.frames : coordinates[i]);
    SetCount(static_cast<unsigned>(m_written));
    m_newData = true;
  }

  CImageDataStore* m_store;
  CImageDataBridge* m_bridge = nullptr;
  Specimen m_specimen;
  int m_samples = 0, m_lines = 0, m_planes = 0, m_times = 0, m_channels = 0, m_passes = 1, m_total = 0;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_pending = 0, m_written = 0;
  int m_t = 0, m_z = 0, m_s = 0, m_y = 0;
  bool m_stopped = false, m_over = false, m_reported = true;
  std::atomic<bool> m_newData{false};
  ScanProgressReport m_report;
};

ScriptedScanJob* ScriptedScanJob::Create(CImageDataStore* store, LONG kind, BOOL channelsInTurn, Specimen specimen) {
  if (!store || !store->HasData() || !specimen) return nullptr;
  auto* writer = new Writer(store, kind, channelsInTurn, std::move(specimen));
  // Short-circuiting keeps an unusable writer from being started. On success the new job takes
  // over the writer's use; on failure it is released here.
  if (!writer->Usable() || !writer->Start() || !writer->Resume()) {
    writer->Release();
    return nullptr;
  }
  return new ScriptedScanJob(writer);
}

ScriptedScanJob::ScriptedScanJob(Writer* writer) : m_writer(writer) {}

ScriptedScanJob::~ScriptedScanJob() {
  // The worker runs inside the writer object, so it is stopped before the job gives up its use.
  m_writer->Stop(kDefaultStopTimeoutMs);
  m_writer->Release();
}

BOOL ScriptedScanJob::Advance(int count) { return m_writer->Advance(count, true); }

BOOL ScriptedScanJob::AdvanceUnreported(int count) { return m_writer->Advance(count, false); }

void ScriptedScanJob::JumpTo(int time, int plane, int pass, int line) { m_writer->JumpTo(time, plane, pass, line); }

// At least one line per tick, so slow scans still move: 500 lines per second at 200 ms give 100,
// while 2 per second give 0.4, raised to 1.
int ScriptedScanJob::LinesPerTick(double linesPerSecond, DWORD tickMs) {
  return std::max(1, static_cast<int>(linesPerSecond * tickMs / 1000.0));
}

int ScriptedScanJob::GetLinesWritten() const { return m_writer->Written(); }

BOOL ScriptedScanJob::WasStopped() const { return m_writer->Stopped() ? TRUE : FALSE; }

LONG ScriptedScanJob::AddRef() { return InterlockedIncrement(&m_uses); }

LONG ScriptedScanJob::Release() {
  // The count is kept in a local because the object may be gone by the time it is returned.
  const LONG uses = InterlockedDecrement(&m_uses);
  if (uses == 0) delete this;
  return uses;
}

DWORD ScriptedScanJob::Stop(DWORD timeout) { return m_writer->Stop(timeout); }

BOOL ScriptedScanJob::RequestStop() { return m_writer->RequestStop(); }

BOOL ScriptedScanJob::IsFinished() const { return m_writer->Over() ? TRUE : FALSE; }

const char* ScriptedScanJob::GetName() {
  const char* name = FindModuleString(kStrScanning);
  return name ? name : "Scanning";
}

double ScriptedScanJob::GetProgressFraction() { return m_writer->GetProgress(); }

BOOL ScriptedScanJob::TakeNewData() { return m_writer->TakeNewData(); }

BOOL ScriptedScanJob::GetScanProgress(ScanProgressReport* report) {
  if (!report) return FALSE;
  m_writer->Report(report);
  return TRUE;
}
