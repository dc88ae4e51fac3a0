#pragma once
// CLaserShutterControl: opens each main laser shutter only while a laser
// line behind it is needed, by a used track of a running scan or by a
// bleach, and switches a shutter only when its wanted state differs from
// the one last sent.
//
// Owner: the scan engine, one per Initialize; the set-up keeps a pointer.
// Threads: the client's, the scan and bleach workers' and the time-series
// controller's, every call under the engine lock (taken here).
#include <vector>

#include "platform/base/CriticalSection.h"

class CHardwareAccess;
class CScanHardwareModel;
class CScanParameterSet;

class CLaserShutterControl {
 public:
  // FALSE when already attached or an argument is missing.
  bool Attach(const CScanParameterSet* set, CHardwareAccess* access, const CScanHardwareModel* model,
              CRITICAL_SECTION* lock);
  bool SetScanning(bool scanning);
  bool SetBleaching(bool bleaching);
  bool UpdateShutters();
  // Forgets the states sent, so the next update switches every shutter.
  void ClearShutterState();

 private:
  bool UpdateLocked();
  bool Wanted(int shutter) const;

  const CScanParameterSet* set_ = nullptr;
  CHardwareAccess* access_ = nullptr;
  const CScanHardwareModel* model_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
  bool scanning_ = false, bleaching_ = false;
  std::vector<int> sent_;  // by shutter number; shorter when not sent yet
};
