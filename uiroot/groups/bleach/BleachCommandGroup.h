#pragma once
// CBleachGroup: the 18 "Bleach." commands: the saved bleach settings with
// save, load and delete, the bleach track's trigger input and output,
// bleaching after a number of scans, repeated bleaching and the bleach
// count, the bleach region dialog and the whole frame as the region, the
// bleach start, bleaching at a stored Z position or at a spot, and a text
// of what a bleach still needs (beside the greyed starts). Every bleach parameter lives on the
// current recording's bleach track, fetched anew by each handler; the group
// keeps only its lists, the use-position-Z flag and the last focus position
// (micrometres).
//
// Owner: the root, which creates it after login (one COM reference), hands
// it the host's objects and releases it at logout. Main thread only; no
// locks. The host's tool functions are reached by member name.
#include <string>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraTriggers.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CBleachGroup : public CComObjectRootEx<CComSingleThreadModel>,
                     public CSharedValueListener,
                     public CAutomationLinks,
                     public CCommandGroup<CBleachGroup> {
 public:
  BEGIN_COM_MAP(CBleachGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 18;

  CBleachGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base hand-over, the selected focus drive and its position, the
  // triggers; then the lists. E_FAIL at the first failure.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  // --- callbacks (ids as the command table gives them) ---
  BOOL ExecuteBleach(LONG id);
  int IsVisibleBleach(LONG id);
  int IsEnabledBleach(LONG id);
  int IsCheckedBleach(LONG id);
  double GetMinimumBleach(LONG id);
  double GetMaximumBleach(LONG id);
  LONG GetLongBleach(LONG id);
  BOOL SetLongBleach(LONG id, LONG value);
  double GetDoubleBleach(LONG id);
  BOOL GetPositionText(LONG id, CCommandText& text);
  LONG GetListSizeBleach(LONG id);
  BOOL GetListStringBleach(LONG id, LONG index, CCommandText& text);
  LONG GetSelectionIndex(LONG id);
  BOOL GetSelectionText(LONG id, CCommandText& text);
  BOOL SetSelectionText(LONG id, const char* text);
  BOOL SelectListBleach(LONG id, LONG index);
  BOOL GetStateText(LONG id, CCommandText& text);

  // --- events ---
  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  // --- state, for tests ---
  bool UsesPositionZ() const { return usePositionZ_; }
  double LastFocusPosition() const { return lastFocus_; }

 private:
  IDarvoTrack* BleachTrack();  // a new reference, or null
  bool TrackFlag(HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(VARIANT_BOOL*), bool& value);
  bool ToggleFlag(HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(VARIANT_BOOL*),
                  HRESULT (STDMETHODCALLTYPE IDarvoTrack::*put)(VARIANT_BOOL));
  bool PointScan();
  bool ScanModeName(LONG mode, std::u16string& name);
  bool BuildSavedSettingsList();
  bool BuildTriggerList(bool in);
  void ClampBleachCount();
  bool ReadUsePositionZ();
  void OnFocusMoved(LONG kind, double position);
  bool SettingCall(const char16_t* member);
  void Fire(std::initializer_list<LONG> ids);
  bool BleachLineOn();
  std::string MissingForBleach();

  IDarvoRecording* recording_ = nullptr;
  IKetraFocus* focus_ = nullptr;
  IKetraTriggers* triggers_ = nullptr;
  std::vector<std::string> settings_, triggersIn_, triggersOut_;
  LONG current_ = 0;
  bool usePositionZ_ = false;
  double lastFocus_ = 0;  // micrometres
};

}  // namespace frontis
