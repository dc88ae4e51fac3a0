#pragma once
// CMicroscopeCommandGroup: the 59 "Microscope." commands: the tube slider,
// the stand kind, the objective, reflector, condenser and tube-lens turrets,
// the halogen and mercury lamps, shutter, apertures, field stop and
// transmission filters, the stored stand configurations and eight
// quick-access buttons. Every value is read from and written to the stand
// controller, the host's information and tool objects and the current
// recording; the group keeps the stand kind, the last tube-slider state,
// the configuration names and the selections of its lists.
//
// Owner: the root, which creates it after login (one COM reference), hands
// it the stand controller and releases it at logout. Main thread only.
#include <string>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/MicroscopeLinks.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CMicroscopeCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                                public CSharedValueListener,
                                public CAutomationLinks,
                                public CMicroscopeLinks,
                                public CCommandGroup<CMicroscopeCommandGroup> {
 public:
  BEGIN_COM_MAP(CMicroscopeCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 59;
  static constexpr int kButtonCount = 8;
  enum : LONG { kStandDravinel = 4, kStandUlvikton = 5, kStandTolmarin = 6 };

  CMicroscopeCommandGroup() { Rebuild(); }
  void FinalRelease() { SetCommandDistributor(nullptr); }

  bool BuildCommands();
  // The base's hand-over, then the stand kind from the host's information.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;
  // The stand's objective into the recording, the configuration list, the button list's selection.
  HRESULT SetMicroscopeController(IMicroscopeController* controller) override;

  int IsVisible(LONG id);
  int IsEnabled(LONG id);
  int IsChecked(LONG id);
  double GetMinimum(LONG id);
  double GetMaximum(LONG id);
  double GetDoubleValue(LONG id);
  BOOL PutDouble(LONG id, double value);
  LONG GetLongValue(LONG id);
  BOOL GetStringValue(LONG id, CCommandText& text);
  OLE_COLOR GetColor(LONG id);
  LONG GetListSize(LONG id);
  BOOL GetListString(LONG id, LONG index, CCommandText& text);
  OLE_COLOR GetListColor(LONG id, LONG index);
  double GetListDoubleValue(LONG id, LONG index);
  BOOL ListCommand(LONG id, LONG index);
  BOOL ListSelection(LONG id, LONG index);
  BOOL PutText(LONG id, const char* text);
  BOOL Execute(LONG id);

  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;

  LONG GetStandKind() const { return standKind_; }

 private:
  using KindMember = HRESULT (STDMETHODCALLTYPE IMicroscopeInfo::*)(CtlKind*);
  LONG Kind(KindMember member);
  bool Exists(KindMember member) { return Kind(member) != eMicroKindNotAvailable; }
  bool Controllable(KindMember member) { return Kind(member) == eMicroKindControllable; }
  bool CtlFlag(HRESULT (STDMETHODCALLTYPE IMicroscopeCtl::*get)(VARIANT_BOOL*), bool& value);
  bool InfoFlag(HRESULT (STDMETHODCALLTYPE IKqvInfo::*member)(VARIANT_BOOL*));
  IDarvoRecording* Rec();
  std::string RecordingObjective();

  // Turret lists (ids 7, 8, 40, 41).
  bool TurretEntry(LONG id, LONG index, std::string& name);
  bool TurretCurrent(LONG id, std::string& name);
  LONG TurretIndex(LONG id);
  OLE_COLOR TurretColor(LONG id, LONG index);
  // Transmission filter list (id 24).
  bool Transmission(LONG index, double& value);
  LONG TransmissionIndex();

  // Stored configurations.
  void RebuildConfigurations();
  bool ConfigurationExists(const std::string& name);
  std::string ChosenConfiguration();
  BOOL SaveConfiguration();
  BOOL DeleteConfiguration();
  BOOL RestoreConfiguration();
  void AnnounceConfigurations();
  LONG AskTools(UINT resource, const std::string& name, LONG type);
  // Quick-access buttons (host tool values by index 0 to 7).
  std::string ButtonValue(const char16_t* member, LONG button);
  bool PutButtonValue(const char16_t* member, LONG button, const std::string& text);
  bool DeleteButton(LONG button);
  void FollowButton();
  BOOL RunButton(LONG button);

  bool SetSystemState(LONG state);
  void MirrorsToEyepiece();
  void Announce(std::initializer_list<LONG> ids);

  LONG standKind_ = 0;
  LONG lastState_ = 0;
  std::vector<std::string> configurations_;
  LONG configurationIndex_ = 0;  // -1: the typed name
  std::string typedName_;
  LONG selectedButton_ = 0;
  LONG buttonEntry_ = -1;  // index into the configuration list, -1 none
};

}  // namespace frontis
