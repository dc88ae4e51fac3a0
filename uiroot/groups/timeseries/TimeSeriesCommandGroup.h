#pragma once
// CTimeSeriesCommandGroup: the 60 "TimeSeries." commands: how a time
// series starts and ends (by the user, a trigger, a time of day, a number
// of cycles), the output triggers, the recording's interval timers (shown
// in a chosen unit) and seven markers with their stored settings, the
// running state and pause and resume. Every value is read from the host's
// current recording, its timers, markers and first track and the trigger
// object when asked; the group keeps the name lists it filled at attach,
// the current timer, the unit and the state the host last reported.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout. Main thread only; no locks.
#include <string>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKetraTriggers.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CTimeSeriesCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                                public CSharedValueListener,
                                public CAutomationLinks,
                                public CCommandGroup<CTimeSeriesCommandGroup> {
 public:
  BEGIN_COM_MAP(CTimeSeriesCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 60;
  static constexpr double kMaxIntervalUnits = 600.0;
  static constexpr OLE_COLOR kButtonFace = static_cast<OLE_COLOR>(0x8000000F);

  CTimeSeriesCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base hand-over (its failure: E_FAIL), the trigger object (needed),
  // then the name lists, the timers and the current timer.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  int IsVisibleSeries(LONG id);
  int IsEnabledSeries(LONG id);
  int IsCheckedSeries(LONG id);
  double GetMaximumSeries(LONG id);
  double GetDoubleSeries(LONG id);
  BOOL SetDoubleSeries(LONG id, double value);
  LONG GetLongSeries(LONG id);
  BOOL SetLongSeries(LONG id, LONG value);
  BOOL GetStringSeries(LONG id, CCommandText& text);
  BOOL SetStringSeries(LONG id, const char* text);
  OLE_COLOR GetColorSeries(LONG id);
  LONG GetListSizeSeries(LONG id);
  BOOL GetListStringSeries(LONG id, LONG index, CCommandText& text);
  BOOL SelectListSeries(LONG id, LONG index);
  BOOL ExecuteSeries(LONG id);

  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  // --- state, for tests ---
  LONG GetCurrentTimer() const { return currentTimer_; }
  LONG GetTimeUnit() const { return unit_; }
  static LONG UnitFor(double seconds);
  // The time text of an interval in seconds from its parts.
  static bool TimeText(SHORT hours, SHORT minutes, SHORT seconds, SHORT milliseconds, SHORT microseconds,
                       CCommandText& text);

 private:
  using Names = std::vector<std::string>;

  IDarvoRecording* Rec() const { return recording_; }
  bool PointMode();
  bool LineMode();
  bool FillTriggers(Names& names, bool input);
  bool FillSaved(Names& names, bool timers);
  bool FillTimers();
  void SyncCurrentTimer();
  IDarvoTimers* CurrentTimer();       // no new reference; null when there is none
  IDarvoTrack* Track0();              // a new reference, or null
  IDarvoMarkers* Marker(LONG n);      // marker n (1..7), a new reference, or null
  bool IntervalText(double seconds, CCommandText& text);
  bool TriggerName(LONG id, std::string& name);
  bool WriteTrigger(LONG id, const std::string& name);
  const Names* TriggerList(LONG id) const;
  bool IsTriggerRecord(LONG id) const;
  bool Cycles(LONG& n);
  bool SetCycles(LONG n);
  double CyclesMaximum();
  LONG CycleFactor();
  bool SelectTimer(LONG index);
  bool ChangeUnit(LONG unit);
  bool SettingName(bool timers, std::string& name);
  bool SettingAction(LONG id);
  bool PauseOrResume();
  void Announce(std::initializer_list<LONG> ids);
  void AnnounceRange(LONG first, LONG last);

  IDarvoRecording* recording_ = nullptr;
  IKetraScancontrol* scan_ = nullptr;
  IKetraTriggers* triggers_ = nullptr;
  Names inputs_, outputs_, savedTimers_, savedMarkers_;
  std::vector<CComPtr<IDarvoTimers>> timers_;
  LONG currentTimer_ = 0;
  LONG unit_ = 0;
  LONG selectedTimer_ = 0, selectedMarker_ = 0;
  std::string typedTimer_, typedMarker_;
  LONG scanState_ = 0;
  double remainingWait_ = 0;  // seconds
};

}  // namespace frontis
