#pragma once
// CScanSetup: the scan controller's two parameter sets, the edit set that
// clients change and the running set that holds what was last applied to
// the hardware, and their set-up from the scan hardware model.
//
// Owner: the scan engine, constructed and destroyed with it. Threads: every
// member runs under the engine's lock (Initialize takes it itself); the sets
// have no lock of their own. The access layer and the model are the
// engine's and outlive this object.
#include "platform/base/CriticalSection.h"
#include "platform/com/HResult.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/HardwareSnapshot.h"

class CHardwareAccess;
class CScanHardwareModel;

class CScanSetup {
 public:
  static constexpr int kRatioChannels = 10;

  CScanSetup() = default;
  CScanSetup(const CScanSetup&) = delete;
  CScanSetup& operator=(const CScanSetup&) = delete;

  // Sizes the edit set from the model (four tracks with a detector,
  // attenuator and beam-splitter entry per device, one bleach, one used time
  // stage, ten ratio channels), loads the integration-time options,
  // invalidates the running set, switches on every detector with a
  // photomultiplier and sends the bidirectional correction angles.
  // E_INVALIDARG without access, model or lock; E_OUTOFMEMORY when a resize
  // fails; E_UNEXPECTED when the stage cannot be marked used; E_FAIL when
  // the hardware refuses. Steps done stay done.
  HRESULT Initialize(CHardwareAccess* access, const CScanHardwareModel* model, CRITICAL_SECTION* lock);

  CScanParameterSet& EditSet() { return edit_; }
  const CScanParameterSet& EditSet() const { return edit_; }
  CScanParameterSet& RunningSet() { return running_; }
  const CScanParameterSet& RunningSet() const { return running_; }
  CHardwareAccess* Access() const { return access_; }
  const CScanHardwareModel* Model() const { return model_; }
  CRITICAL_SECTION* Lock() const { return lock_; }
  // What was last sent to the hardware.
  CHardwareSnapshot& Snapshot() { return snapshot_; }

 private:
  HRESULT SizeEditSet();

  CScanParameterSet edit_;
  CScanParameterSet running_;
  CHardwareSnapshot snapshot_;
  CHardwareAccess* access_ = nullptr;
  const CScanHardwareModel* model_ = nullptr;
  CRITICAL_SECTION* lock_ = nullptr;
};
