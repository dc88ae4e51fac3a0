#pragma once
// A hardware server double: the document (IKetra), its hardware objects
// (IHardware), the system information (ISystemInfo), an FCS controller
// (IFcsController) and one device of each detection kind (detector,
// amplifier, integrator, DAC, scanner; each stands for its collection), as
// a client such as a recording meets them. Every call
// of the four objects lands in one call log, named as the member is
// ("pHardwareObjects", "GetImageAxisState", "bIsUlvi" ...); members the
// double does not play answer E_NOTIMPL and are logged too. Owned by the
// test; the objects live as long as the double (references only count).
// The hardware objects are a connection point container for _IHardwareEvent.
// The device tree (devices) plays every device collection; once a test has
// used the stand devices (Stand()), they play the lamp, servo, shutter,
// filter set and camera collections and the system state instead. One
// thread at a time.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeDevice.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/ISystemInfo.h"

namespace yrel::hardware::testing {

class FakeStandDevices;

class FakeHardwareServer {
 public:
  // Who the double plays for: the scan head's device tree in every
  // collection, or the stand devices in theirs from the start.
  enum class Role { kScanHead, kStand };
  explicit FakeHardwareServer(Role role = Role::kScanHead);
  ~FakeHardwareServer();
  FakeHardwareServer(const FakeHardwareServer&) = delete;
  FakeHardwareServer& operator=(const FakeHardwareServer&) = delete;

  // The document's IDispatch (no reference added).
  IDispatch* Document();
  IFcsController* FcsController();
  FakeStandDevices& Stand();
  // Whether a test has used the stand devices; the stand devices without
  // counting as a use.
  bool StandInUse() const { return standInUse_; }
  const FakeStandDevices& StandDevices() const { return *stand_; }

  // Events of the hardware objects to their advised _IHardwareEvent sinks.
  HRESULT FireEvent(LONG eventNr, const VARIANT& value);
  // name may be null (a null BSTR).
  HRESULT FirePropertyEvent(LONG eventNr, const char* name, LONG propertyNr, const VARIANT& value);
  // The sinks advised on the hardware objects now.
  size_t AdvisedSinks() const;

  // Calls in order, over all four objects. The doubles log through Log;
  // a test whose objects are called from another thread (an event poll)
  // reads and clears the log with CallsNow and ClearCalls.
  std::vector<std::string> calls;
  void Log(std::string call) {
    std::lock_guard<std::mutex> guard(callsLock_);
    calls.push_back(std::move(call));
  }
  std::vector<std::string> CallsNow() const {
    std::lock_guard<std::mutex> guard(callsLock_);
    return calls;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> guard(callsLock_);
    calls.clear();
  }
  // The calls so far, the log emptied, in one step.
  std::vector<std::string> TakeCalls() {
    std::lock_guard<std::mutex> guard(callsLock_);
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }
  int CountCalls(const std::string& name) const;
  // Members (by name) that answer E_FAIL from now on.
  std::set<std::string> failing;

  // Whether the document has hardware objects, and whether they answer IHardware.
  bool hasHardwareObjects = true;
  bool answersIHardware = true;
  // The image axes and the stand.
  BOOL exchangeXY = FALSE, mirrorX = FALSE, mirrorY = FALSE;
  bool hasSystemInfo = true;
  SHORT ulvi = 0;
  // The boot: the document's boot mode (0 deleted, 1 booted, 2 dummy, 3
  // another state), which a successful boot call sets to its mode, and what
  // boot calls other than deleting (mode 0) answer. Boot calls are logged
  // with their arguments: "bBootAll(2)", "bBootAllNew(2)",
  // "bBootAllWithDatabase(2,C:\db.mdb)".
  LONG bootMode = 0;
  bool bootSucceeds = true;
  // The system information's instrument kinds (-1 yes, 0 no).
  SHORT isFcs = 0, isKqv = -1;
  // Further answers of the system information: texts by member
  // ("strSystemVersion", "strFirmwareVersion(Dsp1)" ...) and flags by member
  // ("bIsSidePort", "bIsZOV" ...); a member without one answers E_NOTIMPL.
  std::map<std::string, std::string> systemTexts;
  std::map<std::string, SHORT> systemFlags;
  // The threaded boot a client awaits: what bIsBootComplete answers, and
  // how often BootCancel was called. With databaseMissing every boot call
  // other than deleting (mode 0) shows "Wrong Database Path!" and answers 0.
  bool bootComplete = true;
  int bootCancels = 0;
  bool databaseMissing = false;
  // Fires _IHardwareEvent ThrowEvent (1) or ThrowPropertyEvent (2) to the
  // advised sinks on the calling thread.
  HRESULT FireEvent(LONG event, LONG parameter);
  HRESULT FirePropertyEvent(LONG event, const char16_t* object, LONG property);

  // The FCS controller pFcsController hands out: the double's own, another
  // object (not owned; kept alive by the test), or none (E_NOINTERFACE).
  IDispatch* fcsController = nullptr;
  bool hasFcsController = true;
  // What the FCS controller reads (success -1) or cannot read (0).
  double focusZ = 0, stageX = 0, stageY = 0;
  BOOL focusRead = -1, stageRead = -1;

  // The device tree: the devices of each kind under the IHardware member
  // that hands out their collection ("pPhotoDetectors", "pDsps", "pCameras",
  // "pVideoSwitches" ...; "pLaserLines" holds the one laser-line object).
  // Collections answer lCount, bExists and pItem (by name or position, empty
  // on a miss); the dual kinds answer ItemFromName. A laser's GetAOMDriver
  // hands out the device of "pAOMDrivers" its answer names (none without), the
  // laser lines' pFindLaser(<nm>) the laser of "pLasers" its answer names. Every device call lands
  // in the call log as "<device>.<member>(<arguments>)". The constructor
  // loads a full scan head (LoadDefaultScanHead); tests change or clear it.
  std::map<std::string, std::vector<FakeDevice>> devices;
  FakeDevice& AddDevice(const std::string& kind, const std::string& name);
  FakeDevice* FindDevice(const std::string& kind, const std::string& name);
  bool RemoveDevice(const std::string& kind, const std::string& name);
  void LoadDefaultScanHead();
  // The detection collections (pPhotoDetectors, pAmplifiers, pIntegrators,
  // pDACs, pScanner) as one typed device each ("Pmt1", "Amplifier1",
  // "Integrator1", "DAC1", "ScannerX") that plays its members, in place of the
  // device tree's.
  bool typedDetection = false;
  // IHardware collection members (by name, "pPhotoDetectors") that answer the HRESULT.
  std::map<std::string, HRESULT> getterFailures;
  SHORT fiberOut = 0;
  // The system mode (1 scanning ... 4 TV), its switch's kind (2 motorised)
  // and whether it moves; bSetSystemState sets systemState.
  LONG systemState = 1, systemKind = 2;
  // When a motorised switch arrives after bSetSystemState: 0 at once, n > 0
  // at the n-th bGetSystemState after it, < 0 never.
  int systemStatePolls = 0;
  // The double's own: the state asked for and the polls until it arrives
  // (0: none due).
  LONG requestedSystemState = 0;
  int systemStatePollsLeft = 0;
  VARIANT_BOOL systemModeBusy = VARIANT_FALSE;
  // The signal processor's grab buffers: waiting ones in order, and the
  // handles given back. WaitForNextGrabBuffer answers E_PENDING when none
  // waits and E_UNEXPECTED while dspReady is false.
  std::deque<std::vector<unsigned char>> grabBuffers;
  std::vector<long> releasedHandles;
  bool dspReady = true;
  // A scan that brings its data: called on the signal processor's thread of
  // each StartScan with its flags; the buffers answered are queued behind
  // the waiting ones. The last bidirectional shift correction sent (radians).
  std::function<std::vector<std::vector<unsigned char>>(long flags)> onStartScan;
  double shiftCorrectionX = 0, shiftCorrectionY = 0;

  struct Objects;

 private:
  mutable std::mutex callsLock_;
  Objects* objects_;
  std::unique_ptr<FakeStandDevices> stand_;
  bool standInUse_ = false;
};

}  // namespace yrel::hardware::testing
