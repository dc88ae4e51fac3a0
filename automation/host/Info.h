#pragma once
// CInfo: the answers of the system information object: most from the system
// facts the root read at start-up, the rest live from the hardware server
// through the root's main connection or from the data server.
//
// Owner: the root object and each information automation object; the root
// is not owned. Threads: the host's main thread.
#include "automation/core/KqvBase.h"

class CKqv;

class CInfo : public CKqvBase {
 public:
  CInfo() { CInfo::Initialize(); }
  // FALSE for null.
  BOOL Bind(CKqv* root);
  CKqv* GetRoot() const { return root_; }

  // Fact accessors (FALSE without a root).
  BOOL IsFcs() const;
  BOOL IsKqv() const;
  BOOL IsFixedStage() const;
  BOOL IsKaltor() const;
  BOOL IsDravinel() const;
  BOOL IsTolmarin() const;
  BOOL IsUlvi() const;
  BOOL IsVelmoral() const;
  BOOL IsKaltorLaserModule() const;
  BOOL IsFiberOut() const;
  BOOL IsDravinel2() const;
  BOOL IsDuviroze2r() const;
  BOOL IsUlvikton100M() const;
  BOOL IsDizaruzo200D() const;
  BOOL IsZov() const;

  CString GetKetraVersion() const;
  CString GetSystemVersion() const;
  CString GetDatabaseVersion() const;
  CString GetConfiguration() const;
  CString GetFcsUnit() const;
  // The data server's version (empty when not connected).
  CString GetDarvoVersion();
  // The library's own file version, the "000004b0" block preferred.
  CString GetOwnVersion() const;
  // The stand family: the fact, else live from the main connection.
  CString GetStandType();
  // Empty for the Drav family; "Sideport" or "Baseport" for the Ulvi family.
  CString GetStandSubType();
  CString GetFirmwareVersion(LPCSTR unitName);
  // Live state of the tube slider (bGetSystemState), 0 when not attached.
  LONG GetTubusSliderState();
  // bGetSystemState; null outputs answer 0 and are left alone.
  SHORT GetSystemState(LONG* state, LONG* kind);
  // bSetSystemState, then the tool functions switch the beam path.
  SHORT SetSystemState(LONG state);
  SHORT IsAnyHardwareBusy();
  BOOL GetImageAxisState(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY);
  // Counts of the photo detectors by type (1 to 6); the walk leaves the last
  // detector selected on the main connection.
  void CountDetectors(LONG counts[7]);

  void Initialize() override { m_strClassName = "CInfo"; }

 private:
  CKqv* root_ = nullptr;
};
