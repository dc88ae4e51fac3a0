#pragma once
// Form1, the configuration tool's main window: start-up and its refusals,
// the working copy and the template database, the page loaders, the
// template merges, store, restore, history and save-as.
//
// One per process, owned by the program (or a test); everything runs on
// the UI thread. It owns the working copy (SystemDatabase()) and the
// template database while they are open and closes both when unloaded.
// Every handler of a user action runs in one transaction on both
// databases: a database error rolls the whole action back and is shown.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "configtool/dialogs/FormEditConf.h"
#include "configtool/dialogs/FormFlash.h"
#include "configtool/dialogs/FormObjectives.h"
#include "configtool/dialogs/FormWavelengthToLine.h"
#include "configtool/dialogs/UserChangeFilter.h"
#include "configtool/dialogs/frmAbout.h"
#include "configtool/dialogs/frmLogin.h"
#include "configtool/forms/Form.h"
#include "platform/base/InstanceChannel.h"
#include "platform/dao/Dao.h"

namespace yrel::setarn {

// What the start-up and the store take from the program.
struct Form1Options {
  ProgramVersion version{3, 2, 0};
  // The start-up's short wait after showing the splash (ms); Sleep unless replaced.
  std::function<void(long)> wait;
  // Runs between the backup of the old system database and its replacement;
  // false makes that step fail (tests inject faults here).
  std::function<bool()> beforeReplace;
  // Runs on the hand-over channel's thread when a second start asks this
  // instance to come to the front.
  std::function<void()> bringToFront;
};

class Form1 : public forms::Form {
 public:
  static constexpr const char* kCaption = "YREL Configuration Tool ( Rel. 3.0 / 3.2 ) ( 13 SP2 )";
  static constexpr const char* kTitle = "Setarn";
  static constexpr const char* kMutexName = "Setarn.SingleInstance";
  // Where a second start asks the running instance to come to the front,
  // and how long it waits for the answer (ms).
  static constexpr const char* kHandOverChannel = "Setarn.HandOver";
  static constexpr DWORD kHandOverWaitMs = 5000;

  explicit Form1(Form1Options options = {});
  ~Form1() override;

  // Start-up and shutdown.
  void Load();
  void Unload();
  bool Unloaded() const override { return unloaded_; }
  // How many second starts have asked this instance to come to the front.
  int HandOverRequests() const { return handOvers_.load(); }
  // The close box: asks before discarding unsaved edits; false when the user stays.
  bool QueryClose();
  void LockWindow();
  // Takes the one instance of the tool; false when another runs (nothing else happens then).
  bool AcquireSingleInstance();

  // The pages.
  void LoadAllPages();
  void LoadConfigurationPage();
  void ShowConfigurationName(const std::string& name);
  void LoadSerialPortLists();

  // Template records and queries.
  void MergeTemplateRecords(const std::string& source, const std::string& destination, const std::string& keyField);
  void ApplyRecordTable(const std::string& recordTable, const std::string& objectId, const std::string& objectKeyField);
  void SetListedObjectsInUse(const std::string& objectList, const std::string& targetTable, bool inUse);
  void CopyTemplateQuery(const std::string& source, const std::string& target);

  // The heads.
  void SetLaserLedControl(const std::string& text);
  void MergeFcsTemplateTables();
  void SetFcsHeadObjects(const std::string& list, bool inUse);
  void SetScanHeadObjects(const std::string& list, bool inUse);
  void RestoreScanHead();
  // The FCS head memory: what removing the FCS head changes, kept until a
  // port is chosen again, so that the head comes back as it was.
  void RememberFcsHead();
  bool RestoreFcsHead();

  // Serial and CAN connections of the devices.
  void ConfigureInterface(const std::string& interfaceId, bool inUse, const std::string& deviceId);
  // Whether a device in use (a usable record of an "Available" table) is
  // connected through that interface.
  bool InterfaceStillNeeded(const std::string& interfaceId);
  // Switches an interface off unless a device in use still needs it.
  void ReleaseInterface(const std::string& interfaceId);
  void CheckConnectionConflict(const std::string& deviceName, const std::string& interfaceId);
  void ReapplyOtherInterfaces(const std::string& deviceName);
  void EnableConnectionCombos(bool enabled);

  // Laser lines and their attenuator channels.
  void LoadAttenuatorChannels();
  long LookupLineChannel(long wavelength) const;
  short FindFreeChannel(short wavelengthClass) const;
  long CheckAttenuatorChannels(bool& duplicate, long preferred, short wavelengthClass);
  short ChannelWavelengthClass(long channel);
  void ReleaseChannel(long channel, long takenBy);
  void SwitchLaserLine(long wavelength, bool on, long& preferred, bool skipCalibrationMerge);
  void ShowLaserLines();
  // Lets the user free a channel for the line; says which line was switched off.
  void ChangeLaserLine(long wavelength);
  // Wavelength and channel of each line in use when the window opened.
  struct LineChannel {
    long wavelength = 0, channel = 0;
  };
  std::vector<LineChannel> LineChannels;
  bool LineChannelsLoaded = false;

  // The Laser Modul page.
  void LoadLaserModulePage();
  void EnableNloControls(bool enabled);
  bool ExistLaserLine(long wavelength);
  bool LaserPageBusy = false;

  // The tunable laser.
  void SetNloLaserInUse(const std::string& laserId, bool inUse);
  void SetNloAomInUse(bool inUse);
  FormWavelengthToLine& WavelengthToLine() { return wavelengthToLine_; }

  // The AOTF and AOM drivers.
  void SetUvAotfInUse(bool inUse);

  // The Scan Head page.
  void LoadScanHeadPage();
  void SwitchPointDetector(const std::string& detectorId, bool inUse);
  // The scan unit's id with a mark (" FiberOut", " ZOV") added or taken away as a word.
  static std::string WithUnitMark(const std::string& scanUnit, const std::string& mark, bool present);
  static std::string WithFiberOut(const std::string& scanUnit, bool fiberOut) {
    return WithUnitMark(scanUnit, "FiberOut", fiberOut);
  }
  void LoadScanFilterWheel();
  UserChangeFilter& UserChangeFilter1() { return userChangeFilter1_; }
  // The filter kinds that may be placed on the wheel the filter control shows.
  std::vector<std::string> FilterKinds = {"", "", ""};

  // Collimators of the scan head.
  void SetCollimatorInUse(const std::string& collimatorId, bool inUse);
  void ShowCollimatorDefault(const std::string& collimatorId, bool inUse);

  // The microscope stand and the Microscope page.
  void CopyFilterPlacements();
  void ApplyDefaultReflectorCondenser(const std::string& standName);
  void ApplyImageFlip();
  void LoadMicroscopePage();
  std::string SelectedStandName;

  // Reflector and condenser turrets.
  void LoadReflectorList();
  void LoadCondenserList();
  void FitFilterPlacements(const std::string& filterSetId, long positions);
  UserChangeFilter& UserChangeFilter2() { return userChangeFilter2_; }
  UserChangeFilter& UserChangeFilter3() { return userChangeFilter3_; }

  // The nosepiece and its objectives.
  void LoadObjectives();
  FormObjectives& Objectives() { return objectives_; }
  bool ObjectivesBusy = false;

  // The focus, the stages and the transmission mirror.
  void LoadHighResolutionFocus();

  // The Firmware page and the hidden delivery copy.
  void LoadFirmwarePage();
  // The system database's path with its extension's three characters made "hid".
  std::string HiddenCopyPath() const;
  frmLogin& Login() { return login_; }

  // The camera.
  void LoadCamera();

  // The NDD page: the non-descanned detectors and the transmission detector.
  void LoadNddPage();
  bool HasNddBeamSplitter();
  void PlaceNddBeamSplitter();
  UserChangeFilter& UserChangeFilter5() { return userChangeFilter5_; }
  UserChangeFilter& UserChangeFilter6() { return userChangeFilter6_; }
  UserChangeFilter& UserChangeFilter7() { return userChangeFilter7_; }
  UserChangeFilter& UserChangeFilter8() { return userChangeFilter8_; }

  // The FCS page: filter wheels, dampening, shutters and the FCS mirrors.
  void LoadFcsPage();
  // Why the dampening voltages typed cannot be stored; empty when they can.
  std::string DampeningRefusal() const;
  void MergeTemplateRecordsByTwoKeys(const std::string& source, const std::string& destination,
                                     const std::string& textKeyField, const std::string& numberKeyField);
  UserChangeFilter& UserChangeFilter4() { return userChangeFilter4_; }

  // The history.
  void LoadHistoryList();

  // Form variables shared between the pages.
  std::string DatabasePath;
  std::string DatabaseFolder;
  std::string WorkingCopyPath;
  bool HandlersActive = false;
  int DefaultMousePointer = forms::kDefaultPointer;
  bool IsInvertedStand = false, IsKaltor = false, HasZovUnit = false, HasScanHead = false, HasFcsHead = false;
  bool HeadOnSideport = false, ScanHeadWasNone = false, StandChangeActive = false;
  std::string InitialConfigurationId;
  bool FlipExchangeXY = false, FlipMirrorX = false, FlipMirrorY = false;
  std::string NloLaserId;
  long NloWavelength = 0;
  std::string StepDacVoltage0, StepDacVoltage1, StepDacVoltage2, StepDacVoltage3;
  // Edits made since the working copy was last fresh or stored.
  bool UnsavedEdits = false;

  CDaoDatabase* TemplateDatabase() { return template_.get(); }
  FormEditConf& EditConf() { return editConf_; }
  FormFlash& Flash() { return flash_; }

  // Controls by name.
  forms::CheckBox& Check(const std::string& name) const { return Get<forms::CheckBox>(name); }
  forms::OptionButton& Option(const std::string& name) const { return Get<forms::OptionButton>(name); }
  forms::ComboBox& Combo(const std::string& name) const { return Get<forms::ComboBox>(name); }
  forms::TextBox& Text(const std::string& name) const { return Get<forms::TextBox>(name); }
  forms::Label& Caption(const std::string& name) const { return Get<forms::Label>(name); }
  forms::CommandButton& Button(const std::string& name) const { return Get<forms::CommandButton>(name); }
  forms::TabControl& Tabs() const { return Get<forms::TabControl>("SSTab1"); }
  const std::string& Message() const { return Text("LMsg").Text(); }

 private:
  void BuildLayout();
  // The frames, labels, columns and menus of the window (WindowLayout.cpp).
  void ArrangeWindow();
  void BindHandlers();
  // Binds a control's Click to a handler run as one user action.
  void Bind(const std::string& control, std::function<void()> handler, bool edits);
  void UserAction(const std::function<void()>& handler, bool edits);
  // The message line: a fault or a warning in red, a success as a note in
  // the window's text colour. A line break becomes a space.
  void ShowMessage(const std::string& text);
  void ShowNote(const std::string& text);
  void ReportFailure(const std::string& what, CDaoException* e);
  void Beep();
  bool Ask(const std::string& question);
  bool ConfirmDiscard();

  // Start-up steps.
  bool StartUp();
  void CloseDatabases();
  // Opens the working copy as the system database (without the shutter
  // relation) and the template database.
  void OpenDatabases();
  void PrepareHiddenCopy();

  // Loaders and handlers run through tables, so those not built are skipped.
  void RunLoader(const std::string& name);
  void RunHandler(const std::string& name);
  void TabClick();
  void EditConfClick();
  void CheckNddClick();

  // Scan head and FCS head options.
  void HeadNoneClick();
  void HeadPortClick(bool sidePort);
  void HeadUprightClick();
  void FcsNoneClick();
  void FcsPortClick(bool sidePort);
  bool ScanHeadSelected() const;

  // Line check boxes.
  void LineClick(long wavelength, long standardChannel, long kaltorChannel);
  void LineIrClick();
  bool lineSwitchBusy_ = false;

  // Laser check boxes.
  void ArgonClick();
  void Argon2Click();
  void ArKrClick();
  void HeNeGreenClick();
  void HeNeRedClick();
  void UvLaserClick(bool krypton);
  void BlueLaserClick();
  void ApplySpecialValueClick();
  void SetArgonCharacteristic(const char* characteristic);
  void SetLaserStatus(const char* laser, bool checked, bool uvLaser);

  // The tunable laser's box, kinds, wavelength and line dialog.
  void NloClick();
  void NloKindClick(const char* laser);
  void ApplyNloWavelengthClick();
  void LaserConnectClick();

  // Detector and collimator boxes of the Scan Head page.
  void DetectorClick(const char* box, const char* detectorId);
  void Pmt4Click();
  void FiberOutClick();
  void CollimatorClick(const char* box);
  void ScanFilterWheelClick();

  // The programmable AOTF and the driver resets.
  void ProgrammableAotfClick();
  void AotfChannelsClick();
  void AomResetClick();
  void AotfCalibrationResetClick();

  // Connection combo boxes.
  // Runs a combo box's steps with its chosen port, the six boxes disabled meanwhile.
  void ConnectionClick(const std::string& combo, const std::function<void(const std::string&)>& steps);
  void MicroscopeConnectionClick(const std::string& port);
  void DriverConnectionClick(const std::string& port, const char* driver, const char* reapplyName);
  void UvLaserConnectionClick(const std::string& port);
  void NloLaserConnectionClick(const std::string& port);
  void PiezoConnectionClick(const std::string& port);
  bool FcsHeadSelected() const;

  // The stand list and the image flip box.
  void StandClick();
  void ImageFlipClick();

  // The turrets' lists.
  void ReflectorClick();
  void CondenserClick();
  bool reflectorListBusy_ = false;
  bool condenserListBusy_ = false;

  // The stand's accessories, ports, transmission filter wheels and lamps.
  void DeviceBoxClick(const char* box, const char* table, const char* id);
  void OptovarClick();
  void BaseportClick();
  void SideportClick();
  void TransmissionWheelClick(const char* motorization);
  void ReflectedLampClick();
  void TransmittedLampClick();
  void ReloadLampPages();

  // The nosepiece list, the position buttons and the display options.
  void NosepieceClick();
  void ObjectivePositionClick(int index);

  // Focus step, focus kind, stages and transmission mirror.
  void FocusStepClick();
  void FocusStepChange();
  void ZfinClick();
  void ZfinKindClick();
  void RevolverPositionClick();
  void StageClick();
  void HandwheelClick();
  void PiezoClick();
  void TransmissionMirrorClick();
  void TransmissionMirrorKindClick();
  void WriteTransmissionMirror(const char* status);

  // Firmware versions, the SCSI adapter number and the hidden-copy save.
  void CanNodeClick();
  void LaserVersionClick();
  void StoreVersion(const char* table, const char* combo, const char* box, const char* button);
  void SetScsiClick();
  void SaveHiddenCopyClick();

  // The NDD page's detector boxes, transmission detector and emission filter lists.
  void Ndd1Click(bool transmissionPmtBox);
  void Ndd2Click();
  void NddPartnerClick(const char* box, const char* partner, int chain, const char* emissionFilter);
  void NddEmissionFilterClick(bool reflection);
  void UseTransmissionPmt();

  // The FCS page's wheel list, dampening, shutters and mirror boxes.
  void FcsFilterWheelClick();
  void FadingClick();
  void ShuttersClick();
  void FcsMirrorClick(const char* box, const char* switchId);

  // The spectral detector edition.
  void BrixClick();
  void SwitchBrixOn();
  void SwitchBrixOff();
  void SetBrixScanUnitMark(bool present);

  // The camera's kind, port and adapter lens.
  void CameraClick();
  void CameraPortClick();
  void AdapterLensClick(bool oneTimes);

  // Upgrades of older databases.
  void UpgradeVersionText();
  void UpgradeFocusAndCatalogues(bool beforeFocusLoader);
  void UpgradeCameraTables();
  void UpgradeFieldsAndDelays();
  void UpgradeDacsAndDrivers();
  bool FieldExists(const std::string& table, const std::string& field);
  void AddField(const std::string& table, const std::string& field, short type);
  bool QueryExists(const std::string& name);

  // Store, restore, history and save-as.
  void StoreClick();
  void RestoreClick();
  void ClearHistoryClick();
  void SaveAsClick();
  void AboutClick();
  void ExitClick();
  void WriteNddFlag();
  bool StoreSystemDatabase();

  Form1Options options_;
  std::unique_ptr<CDaoDatabase> system_;
  std::unique_ptr<CDaoDatabase> template_;
  FormEditConf editConf_;
  FormFlash flash_;
  FormWavelengthToLine wavelengthToLine_;
  UserChangeFilter userChangeFilter1_{"UserChangeFilter1"};
  UserChangeFilter userChangeFilter2_{"UserChangeFilter2"};
  UserChangeFilter userChangeFilter3_{"UserChangeFilter3"};
  UserChangeFilter userChangeFilter4_{"UserChangeFilter4"};
  UserChangeFilter userChangeFilter5_{"UserChangeFilter5"};
  UserChangeFilter userChangeFilter6_{"UserChangeFilter6"};
  UserChangeFilter userChangeFilter7_{"UserChangeFilter7"};
  UserChangeFilter userChangeFilter8_{"UserChangeFilter8"};
  FormObjectives objectives_;
  frmLogin login_;
  std::map<std::string, std::function<void()>> loaders_;
  std::map<std::string, std::function<void()>> handlers_;
  HANDLE instance_ = nullptr;
  std::atomic<int> handOvers_{0};
  // Its handler uses handOvers_ and options_, which outlive it.
  platform::CInstanceChannel channel_;
  int actionDepth_ = 0;
  bool unloaded_ = false;
  bool storing_ = false;
  bool storeBusy_ = false;
  bool clearHistoryBusy_ = false;
};

}  // namespace yrel::setarn
