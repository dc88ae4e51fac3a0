#pragma once
// CMaintainCommandGroup: the 67 "Maintain." commands: the service actions,
// the stand's objective folders and revolver positions with the definition
// of user objectives, the focus speeds, the parfocal correction procedure,
// the collimators and the pinholes. The objective data stay with the stand
// controller and the devices with the host's hardware objects; the group
// keeps the fields of the objective being defined, the focus speeds being
// edited, the parfocal procedure's list and the name lists of folders,
// collimators and pinholes. The objective's optical values stay within their
// records' ranges, and an edit whose write fails puts back what was read.
//
// Owner: the root, which creates it after login (one COM reference), hands
// it the host's objects and then the stand controller, and releases it at
// logout. Main thread only.
#include <initializer_list>
#include <string>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraCollimators.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraPinholes.h"
#include "interfaces/automation/IKqvCalibration.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/MicroscopeLinks.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CMaintainCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                              public CSharedValueListener,
                              public CAutomationLinks,
                              public CMicroscopeLinks,
                              public CCommandGroup<CMaintainCommandGroup> {
 public:
  BEGIN_COM_MAP(CMaintainCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 67;
  static constexpr int kRevolverPositions = 7;
  static constexpr const char* kMaker = "Gorm Kvist Pelm GmbH";

  CMaintainCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base's hand-over, then the calibration, focus, collimator and
  // pinhole objects, the folder, collimator and pinhole lists and the
  // edited track; E_FAIL when one of them cannot be had.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;
  // The stand controller, then the focus speed list; E_FAIL when it cannot be built.
  HRESULT SetMicroscopeController(IMicroscopeController* controller) override;

  // Command callbacks (named apart from the command-server members).
  int Shown(LONG id);
  int Allowed(LONG id);
  int Ticked(LONG id);
  double Lowest(LONG id);
  double Highest(LONG id);
  LONG ItemCount(LONG id);
  BOOL ItemText(LONG id, LONG index, CCommandText& text);
  LONG WholeValue(LONG id);
  BOOL PutWhole(LONG id, LONG value);
  double RealValue(LONG id);
  BOOL PutReal(LONG id, double value);
  BOOL TextValue(LONG id, CCommandText& text);
  BOOL PutTextValue(LONG id, const char* text);
  OLE_COLOR Tint(LONG id);
  BOOL Run(LONG id);
  BOOL PickItem(LONG id, LONG index);
  BOOL MountObjective(LONG id, LONG index);

  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  // What the tests look at.
  const std::string& CurrentFolder() const { return folder_; }
  const std::string& SelectedObjective() const { return objective_; }
  const std::string& CurrentPinhole() const { return pinhole_; }
  LONG CurrentTrack() const { return currentTrack_; }
  bool ParfocalActive() const { return parfocalActive_; }

 private:
  struct FocusSpeed {
    LONG now = 0, old = 0;
    bool Changed() const { return now != old; }
  };
  struct ParfocalEntry {
    std::string name;
    double magnification = 0, refraction = 0;
    LONG focusPosition = 0;  // focus steps
  };
  struct Collimator {
    std::string name, servo;
  };

  void ReleaseDevices();
  void Announce(std::initializer_list<LONG> ids);
  IDarvoRecording* Rec();

  // Objective catalogue.
  bool FolderCount(const std::string& folder, LONG& count);
  bool FolderName(const std::string& folder, LONG index, std::string& name);
  bool ObjectiveSettings(const std::string& name, std::string* id, std::string* producer, double* magnification,
                         double* refraction, bool* custom);
  bool RevolverName(LONG position, std::string& name);
  void ResetEditFields();
  BOOL RemoveObjective();
  BOOL EditObjective();
  BOOL ToggleNonMaker();
  BOOL AddApply();
  BOOL EditApply();
  bool NewObjectiveId(std::string& id);
  bool PotentialNameTaken(const std::string& name);
  bool PotentialIdTaken(const std::string& id);
  void ShowMessage(UINT resource);

  // Focus speeds.
  bool BuildFocusSpeeds();
  bool WriteFocusSpeeds();
  bool StepKindControllable();

  // Parfocal procedure.
  static bool Precedes(const ParfocalEntry& a, const ParfocalEntry& b);
  bool BuildParfocalList();
  bool NextObjective(const std::string& after, std::string& next);
  bool StoreFocusPosition();
  bool PutOnRevolver(const std::string& name);
  bool FinishParfocal();
  BOOL StartParfocal();
  BOOL NextParfocal();
  BOOL CancelParfocal();

  // Collimators and pinholes.
  bool BuildCollimators();
  bool BuildPinholes();
  IKetraCollimators* SelectedCollimator();
  IKetraPinholes* SelectedPinhole();
  bool CollimatorToTracks(const Collimator& collimator);
  bool DiameterToTracks(double diameter);
  bool ScanRuns(bool& scanning);

  IKqvCalibration* calibration_ = nullptr;
  IKetraFocus* focus_ = nullptr;
  IKetraCollimators* collimators_ = nullptr;
  IKetraPinholes* pinholes_ = nullptr;
  LONG currentTrack_ = -1;

  std::vector<std::string> folders_;
  std::string folder_;
  std::string objective_;
  LONG position_ = 0;  // 0-based revolver position
  LONG mode_ = 0;      // 0 change objective, 1 focus speed, 2 parfocal correction

  // The objective being defined.
  bool nonMaker_ = false;
  std::string producer_ = kMaker;
  std::string name_ = "new objective";
  std::string id_;
  double magnification_ = 1.0, aperture_ = 1.0, refraction_ = 1.0;
  double distance_ = 0.1;  // maximum free working distance
  LONG uvFitness_ = 0, scanFitness_ = 1;
  LONG editMode_ = -1;  // 0 adding, 1 editing; -1 before either

  std::vector<FocusSpeed> focusSpeeds_;

  bool parfocalActive_ = false;
  bool parfocalWasOn_ = false;
  std::string parfocalObjective_;
  std::vector<ParfocalEntry> parfocalList_;
  std::string parfocalMessage_;

  std::vector<Collimator> collimatorList_;
  std::string collimator_;
  std::vector<std::string> pinholeList_;
  std::string pinhole_;
  bool fastAdjust_ = false;
};

}  // namespace frontis
