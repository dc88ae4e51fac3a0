#pragma once
// CHardwareSystem: the one system object of the process (COM class
// Hardware). It boots the instrument from the configuration database in the
// fixed order of the boot steps, creating each built collection through the
// factory table, keeps the collection directory IHardware answers from,
// fires hardware events to the advised _IHardwareEvent sinks and the open
// documents, and shuts everything down again.
//
// Created and released by the documents (one reference each while they hold
// it); retired when a boot replaces it or the last document goes, even while
// clients still hold it. Boot modes: synchronous on the caller's thread, or threaded (below
// normal priority, cancellable between steps, progress as event 21, a
// cancelled boot as event 23), or database only. Shutdown cancels a running
// boot and waits for its thread; the thread is never killed.
//
// Locks: the system lock (lock_, Lock/Unlock) orders event delivery; the
// state lock guards the directory, the step name, the system information
// and the FCS controller pointer and is taken last, with no call out while
// held. Lock order: the FCS controller's locks, then the system lock, then
// the state lock; so nothing runs into the FCS controller while the system
// lock is held (the light path derivation of a slider event runs before it).
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hardware/core/BootCollection.h"
#include "hardware/core/BootProgressDialog.h"
#include "hardware/core/DbThreadClient.h"
#include "hardware/core/ErrorHandler.h"
#include "hardware/core/HardwareEvents.h"
#include "hardware/core/UpdateThread.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class CHardwareSystem : public CComObjectRootEx<CComMultiThreadModel>,
                        public IDispatchImpl<IHardware>,
                        public IConnectionPointContainerImpl<CHardwareSystem>,
                        public IConnectionPointImpl<CHardwareSystem, &IID__IHardwareEvent>,
                        public HardwareEventSink {
 public:
  BEGIN_COM_MAP(CHardwareSystem)
  COM_INTERFACE_ENTRY(IHardware)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()

  BEGIN_CONNECTION_POINT_MAP(CHardwareSystem)
  CONNECTION_POINT_ENTRY(IID__IHardwareEvent)
  END_CONNECTION_POINT_MAP()

  // The boot steps in order: name (the collection's table) and whether the
  // collection enters the directory.
  struct BootStep {
    const char* name;
    bool directory;
  };
  static const std::vector<BootStep>& BootSteps();

  CHardwareSystem();
  ~CHardwareSystem();
  // The last reference gone: Retire.
  void FinalRelease();

  void Init(long mode);
  // The process's system object while one is initialised, else null; every
  // device reaches the system through it.
  static CHardwareSystem* Current();
  bool BootSynchronous(const std::string& path);
  bool StartBootThread(const std::string& path, bool registryPath);
  bool OpenDatabaseOnly(const std::string& path, bool registryPath);
  void Shutdown();
  // Ends the object's time as the process's system object, whoever still
  // holds it: the update thread stopped, everything a boot made deleted,
  // and the object no longer the sink of device events and reports nor the
  // current system. What clients still hold answers as a system without
  // devices (their device objects answer E_FAIL). A later system's
  // registrations are left alone.
  void Retire();
  double GetBootPercent(std::string* stepName) const;
  bool BootComplete() const { return bootComplete_; }
  bool BootThreadRunning() const { return bootThreadRunning_; }
  void Cancel() { cancel_ = true; }
  bool Cancelled() const { return cancel_; }
  void SetDummyBoot(bool on) { dummyBoot_ = on; }
  bool DummyBoot() const { return dummyBoot_; }
  CDbThreadClient& Database() { return database_; }
  CUpdateThread& UpdateThread() { return update_; }
  // The update thread's periodic call: eEventUpdate with no object.
  void FireUpdateEvent();
  CErrorHandler* ErrorHandler() { return errorHandler_.get(); }
  const CSystemInfo* SystemInfo() const { return systemInfo_.get(); }
  // The directory's collection of a table, or null.
  BootCollection* FindCollection(const std::string& table);
  // Keeps a collection made outside the boot (a test's, a later step's)
  // reachable by FindCollection until the system goes.
  void AdoptCollection(std::unique_ptr<BootCollection> collection);
  // An object's interface by table and name; E_NOINTERFACE for a missing
  // collection or object or a null out pointer.
  HRESULT GetObjectInterface(const std::string& table, const std::string& name, REFIID iid, void** out);
  HRESULT GetObjectInterfaceByIndex(const std::string& table, long index, REFIID iid, void** out);
  // The device objects of a collection that holds its own; null for a
  // missing table, object or (by name) an empty name.
  CKqvObject* FindObjectByName(const std::string& table, const std::string& name);
  CKqvObject* FindObjectByIndex(const std::string& table, long index);
  // The collection's automation object with a reference added, or null.
  IDispatch* GetCollectionDispatch(const std::string& table);
  // The system lock, for devices that must not interleave with event
  // delivery; nothing happens without a system object.
  static void Lock();
  static void Unlock();

  // The image axes of a flip mode (0-7) on a stand; false for another mode.
  static bool ImageAxes(long mode, bool ulvi, bool sidePort, BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY);

  // HardwareEventSink
  void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter) override;

  // Lets the user choose a configuration database file, starting in the
  // folder of the current path; the chosen path, empty when cancelled.
  std::string ChooseDatabaseFile(const std::string& current);
  // Posts a device report to the main window; dropped while shutting down.
  bool PostDeviceNotification(const std::string& object, long code, const std::string& text);

  // The wavelengths (nanometres) below which a line counts as UV and above
  // which as IR; read from the registry by Init.
  static long UvThreshold();
  static long IrThreshold();
  bool LightmanagerPreference() const { return lightmanagerPreference_; }
  // Derives the light path state and, when it changed, fires eEventState
  // ("SystemState", property 1) to the main window and to the sinks, the
  // sinks also without the window. The first derivation after a boot
  // always fires.
  void UpdateSystemState();
  // The stand's beam-path state (enumSystemstate) and the kind of its tube
  // slider (enumSliderKind) from the light path service, and the move of
  // the sliders to a state; false without the service or when it fails.
  bool GetMicroscopeState(long& state, long& kind);
  bool SetMicroscopeState(long state);
  bool LightmanagerAccess() const { return lightmanagerAccess_; }

  // IHardware
  STDMETHOD(get_pFilterSets)(IDispatch** c) override { return Collection("Ketra Filtersets", c); }
  STDMETHOD(get_pObjectiveRevolvers)(IDispatch** c) override { return Collection("Ketra ObjectivRevolvers", c); }
  STDMETHOD(get_pCollimators)(IDispatch** c) override { return Collection("Ketra Collimators", c); }
  STDMETHOD(get_pDsps)(IDispatch** c) override { return Collection("Ketra Dsps", c); }
  STDMETHOD(get_pPinholes)(IDispatch** c) override { return Collection("Ketra Pinholes", c); }
  STDMETHOD(get_pServos)(IDispatch** c) override { return Collection("Ketra Servos", c); }
  STDMETHOD(get_pFocus)(IDispatch** c) override { return Collection("Ketra Focus", c); }
  STDMETHOD(get_pStage)(IDispatch** c) override { return Collection("Ketra Stage", c); }
  STDMETHOD(get_pPhotoDetectors)(IDispatch** c) override { return Collection("Ketra Point Detectors", c); }
  STDMETHOD(get_pShutters)(IDispatch** c) override { return Collection("Ketra Shutters", c); }
  STDMETHOD(get_pRastrion)(IDispatch** c) override { return Collection("", c); }
  STDMETHOD(get_pLasers)(IDispatch** c) override { return Collection("Ketra Lasers", c); }
  STDMETHOD(get_pLaserLines)(IDispatch** c) override { return Collection("Laserlines", c); }
  STDMETHOD(get_pDACs)(IDispatch** c) override { return Collection("Ketra DACs", c); }
  STDMETHOD(get_pSwitches)(IDispatch** c) override { return Collection("Ketra Switches", c); }
  STDMETHOD(get_pDIOs)(IDispatch** c) override { return Collection("Ketra DIOs", c); }
  STDMETHOD(get_pIntegrators)(IDispatch** c) override { return Collection("Ketra Integrators", c); }
  STDMETHOD(get_pScanner)(IDispatch** c) override { return Collection("Ketra Scanners", c); }
  STDMETHOD(get_pAmplifiers)(IDispatch** c) override { return Collection("Ketra Amplifier", c); }
  STDMETHOD(get_pLamps)(IDispatch** c) override { return Collection("Ketra Lamps", c); }
  STDMETHOD(get_pSystemInfo)(IDispatch** c) override { return Collection("Ketra System", c); }
  STDMETHOD(get_pStatus)(IDispatch** c) override { return Collection("Ketra Status", c); }
  // The interfaces object is handed out once the system information exists.
  STDMETHOD(get_pInterfaces)(IDispatch** c) override {
    return systemInfo_ || !c ? Collection("Ketra Interfaces", c) : (*c = nullptr, E_NOINTERFACE);
  }
  STDMETHOD(get_pHighResFoc)(IDispatch** c) override { return Collection("Ketra ZFIN", c); }
  STDMETHOD(get_pAOMDrivers)(IDispatch** c) override { return Collection("Ketra AOM Drivers", c); }
  STDMETHOD(get_pFirmwareParameters)(IDispatch** c) override { return Collection("Ketra Firmware Parameters", c); }
  STDMETHOD(get_pFcsController)(IDispatch** c) override;
  STDMETHOD(get_pTemperatureSensors)(IDispatch** c) override { return Collection("Ketra Temperature Sensors", c); }
  STDMETHOD(bGetSystemState)(LONG* state, LONG* kind, VARIANT_BOOL* result) override;
  STDMETHOD(bSetSystemState)(LONG state, VARIANT_BOOL* result) override;
  STDMETHOD(get_pPotentialObjectives)(IDispatch** c) override { return Collection("Potential Objective Lenses", c); }
  STDMETHOD(bIsAnyHardwareBusy)(VARIANT_BOOL* result) override;
  STDMETHOD(get_pAttenuators)(IDispatch** c) override { return Collection("Ketra Attenuator Channels", c); }
  STDMETHOD(get_SwitchLightmanager)(BOOL* on) override;
  STDMETHOD(put_SwitchLightmanager)(BOOL on) override;
  STDMETHOD(get_pVideoSwitches)(IDispatch** c) override { return Collection("Ketra Video Switches", c); }
  STDMETHOD(bSetUpdateEventEnable)(BOOL enable, BOOL* previous) override;
  STDMETHOD(get_pMicroscope)(IDispatch** c) override { return Collection("Microscope", c); }
  STDMETHOD(get_DBValue)(BSTR table, BSTR keyColumn, BSTR key, BSTR field, VARIANT* value) override;
  STDMETHOD(put_DBValue)(BSTR table, BSTR keyColumn, BSTR key, BSTR field, VARIANT value) override;
  STDMETHOD(get_UpdateEventIntervalms)(LONG* value) override;
  STDMETHOD(put_UpdateEventIntervalms)(LONG value) override;
  STDMETHOD(bIsSystemModeBusy)(VARIANT_BOOL* result) override;
  STDMETHOD(bIsObjectDummy)(BSTR name, VARIANT_BOOL* result) override;
  STDMETHOD(get_pCameras)(IDispatch** c) override { return Collection("Ketra Cameras", c); }
  STDMETHOD(GetImageFlipMode)(LONG* mode) override;
  STDMETHOD(GetImageAxisState)(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY) override;
  STDMETHOD(SetImageFlipMode)(LONG mode) override;

 private:
  HRESULT Collection(const std::string& table, IDispatch** out);
  // An event record posted to the main window (false without one), and the
  // event handed to every advised sink.
  bool PostEventRecord(long event, const std::string& object, long property, const VARIANT& parameter);
  void ThrowToSinks(long event, const std::string& object, long property, const VARIANT& parameter);
  // Makes current the one record a DBValue request names: by key, or the
  // table's only record when the key or its column is empty or "*". Shows
  // why and answers false otherwise.
  bool SelectDatabaseValue(const std::string& table, const std::string& keyColumn, const std::string& key,
                           const std::string& field);
  // The electronics unit "Dsp1"; E_FAIL when it does not exist.
  HRESULT Dsp1(IYrelDsp** dsp);
  bool CheckDatabasePath(std::string& path, bool registryPath);
  void StoreDatabasePath(const std::string& path);
  bool OpenDatabase(const std::string& path);
  // Creates the built collections of the boot steps; false when cancelled.
  bool RunSequence(bool threaded);
  void AnnounceBootStep(const std::string& name);
  void AbortBoot();
  DWORD BootThread();

  CDbThreadClient database_;
  CUpdateThread update_;  // paused until a boot completes
  std::string path_;
  std::map<std::string, std::unique_ptr<BootCollection>> directory_;
  std::vector<std::string> order_;
  std::vector<std::unique_ptr<BootCollection>> outside_;  // collections kept outside the directory
  std::atomic<bool> dummyBoot_{false}, bootComplete_{false}, bootThreadRunning_{false}, cancel_{false},
      shuttingDown_{false};
  HANDLE bootThread_ = nullptr;
  CRITICAL_SECTION lock_;       // event delivery
  CRITICAL_SECTION stateLock_;  // a leaf: the directory, step name, system information, controller
  std::atomic<int> stepsDone_{0};
  int totalSteps_ = 34;
  std::string stepName_;
  std::unique_ptr<CErrorHandler> errorHandler_;
  std::unique_ptr<CBootProgressDialog> progress_;  // the synchronous boot's window
  std::shared_ptr<CSystemInfo> systemInfo_;
  void ReadSystemInfo();
  // The system step: the system information, its stand check and its
  // automation object.
  void CreateSystemInfo();
  // Makes the system information reachable by pSystemInfo.
  void PublishSystemInfo();
  FirmwareSources Firmware();
  // Gives up the process-wide registrations this object still holds.
  void Unregister();
  bool lightmanagerPreference_ = false, lightmanagerAccess_ = true;
  std::atomic<long> lastSystemState_{-1};
  // Made at boot when the system has an FCS unit; one reference, under stateLock_.
  IFcsController* fcsController_ = nullptr;
  void CreateFcsController();
  void ShutdownFcsController();
  // The controller with a reference for the caller, or null.
  IFcsController* FcsController();
};

}  // namespace yrel::hardware
