#pragma once
// ScriptedScanJob: a scan job for tests that writes a known specimen into a
// store of 16-bit samples through the store's image data bridge, as the scan
// controller does, on its own writer thread. The test moves it on by lines
// (Advance returns once the writer has written them) and may make it jump;
// each step leaves a progress report and the new-data flag for the views.
//
// Scan order: time points, planes, passes (one channel per pass when the
// channels are scanned in turn, else one pass of all channels), lines.
// Counted: Create gives one reference; the last Release stops the writer.
#include <functional>
#include <memory>

#include "interfaces/dataserver/IBackgroundJob.h"

class CImageDataStore;

class ScriptedScanJob final : public IBackgroundJob {
 public:
  // The sample of (channel, time, plane, line, sample).
  using Specimen = std::function<WORD(int, int, int, int, int)>;

  // Kind 1, 2 or 3 is what the reports carry. Null when the store has no
  // samples or the writer cannot be started.
  static ScriptedScanJob* Create(CImageDataStore* store, LONG kind, BOOL channelsInTurn, Specimen specimen);

  // Writes the next `count` lines in scan order; FALSE when the scan was
  // over or stopped before any was written.
  BOOL Advance(int count);
  // Writes them within the current frame as a controller does after the
  // job's last look: no report, no new-data flag.
  BOOL AdvanceUnreported(int count);
  // The next line written is `line` of (time, plane, pass).
  void JumpTo(int time, int plane, int pass, int line);
  // The lines a tick of `tickMs` holds at `linesPerSecond` (at least 1).
  static int LinesPerTick(double linesPerSecond, DWORD tickMs);
  int GetLinesWritten() const;
  BOOL WasStopped() const;

  LONG AddRef() override;
  LONG Release() override;
  DWORD Stop(DWORD timeout) override;
  BOOL RequestStop() override;
  BOOL IsFinished() const override;
  const char* GetName() override;
  BOOL IsLiveDisplay() override { return TRUE; }
  BOOL IsRunning() override { return !IsFinished(); }
  double GetProgressFraction() override;
  BOOL TakeNewData() override;
  BOOL GetScanProgress(ScanProgressReport* report) override;

 private:
  class Writer;
  explicit ScriptedScanJob(Writer* writer);
  ~ScriptedScanJob();

  Writer* m_writer;
  volatile LONG m_uses = 1;
};
