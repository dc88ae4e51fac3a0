#pragma once
// CZDrive: moves the focus from plane to plane during a stack or Z scan.
// The scan worker starts it before the first frame (flag 1) and at every
// later volume (flag 0), lets it go, steps it at plane boundaries and
// finishes it at the end of each volume and of the scan. Position, step and
// plane count come from the current set (ScanOffsetZ, ScanScalingZ,
// ScanDimensionZ), in metres.
//
// Owner: the engine, one per scan made by Create from the scan mode.
// Threads: the scan worker's and the time-series controller's; every
// hardware call is made under the engine lock.
#include <memory>

#include "platform/base/CriticalSection.h"
#include "scan/engine/EngineLockHold.h"

class CHardwareAccess;
class CScanHardwareModel;
class CScanParameterSet;

class CZDrive {
 public:
  virtual ~CZDrive() = default;

  // The drive a scan mode moves; null for a mode without one (or without memory).
  static std::unique_ptr<CZDrive> Create(int scanMode);
  static bool MovesInMode(int scanMode);

  // FALSE when already attached or an object is missing.
  BOOL Attach(const CScanParameterSet* set, CHardwareAccess* access, const CScanHardwareModel* model,
              CRITICAL_SECTION* lock);
  void SetLineTime(double seconds) { m_lineTime = seconds; }
  double GetLineTime() const { return m_lineTime; }

  // Each FALSE when not attached or the hardware refuses.
  virtual BOOL Start(BOOL firstVolume) = 0;
  virtual BOOL Go() = 0;
  virtual BOOL Step() = 0;
  virtual BOOL Halt() = 0;
  virtual BOOL Finish() = 0;

  // The focus drive every focus move addresses.
  static constexpr const char* kFocusName = "Focus";

 protected:
  using Hold = CEngineLockHold;

  BOOL IsAttached() const { return m_set && m_access && m_model; }
  double Position() const;
  double StepSize() const;
  long Planes() const;

  const CScanParameterSet* m_set = nullptr;
  CHardwareAccess* m_access = nullptr;
  const CScanHardwareModel* m_model = nullptr;
  CRITICAL_SECTION* m_lock = nullptr;
  double m_lineTime = -1.0;
};
