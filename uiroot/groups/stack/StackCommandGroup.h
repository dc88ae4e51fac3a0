#pragma once
// CStackCommandGroup: the 33 "Stack." commands that set up a Z-stack in the
// host's current recording: number of slices, interval and Sample0Z (µm,
// the distance of the first slice below the focus), in one of three ways
// (Z sectioning, marking the first and last slice, sectioning with the
// high-resolution z-drive); moves to the first, middle and last slice; the
// range lines of the range-selection image; the optimal interval with its
// undo; the channels' section thicknesses; the brightness correction along Z.
// The stack values live in the recording; the group keeps the page mode,
// the marks and the last focus position (µm) it heard of.
//
// Owner: the root, which creates it after login (one COM reference), hands
// it the host's objects and the stand controller, and releases it at
// logout. Main thread only; no locks.
#include <memory>
#include <string>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKetraZfin.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/framework/MicroscopeLinks.h"
#include "uiroot/framework/SharedValueListener.h"
#include "uiroot/groups/stack/ZResolutionUndo.h"

namespace frontis {

class CStackCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                           public CSharedValueListener,
                           public CAutomationLinks,
                           public CMicroscopeLinks,
                           public CCommandGroup<CStackCommandGroup> {
 public:
  BEGIN_COM_MAP(CStackCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 33;
  enum Mode { kZSectioning = 0, kMarks = 1, kZDrive = 2 };
  static constexpr LONG kMaxSlices = 2000;

  CStackCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base hand-over, then the focus (selected, its position read), the
  // z-drive's name, the channel list, the undo pair and shared value 3.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  int IsVisibleStack(LONG id);
  int IsEnabledStack(LONG id);
  int IsCheckedStack(LONG id);
  double GetMinimumStack(LONG id);
  double GetMaximumStack(LONG id);
  double GetDoubleStack(LONG id);
  BOOL SetDoubleStack(LONG id, double value);
  BOOL GetStringStack(LONG id, CCommandText& text);
  BOOL ExecuteStack(LONG id);
  LONG GetListSizeStack(LONG id);
  BOOL GetListStringStack(LONG id, LONG index, CCommandText& text);
  OLE_COLOR GetListColorStack(LONG id, LONG index);
  double GetListDoubleStack(LONG id, LONG index);
  LONG GetLongStack(LONG id);
  BOOL SelectSliceChannel(LONG id, LONG index);

  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  // --- state, for tests ---
  int GetMode() const { return mode_; }
  double GetFocusPosition() const { return focusPosition_; }
  double GetFirstMark() const { return firstMark_; }
  double GetLastMark() const { return lastMark_; }

 private:
  struct SliceItem {
    std::string name;
    double thickness = 0;  // µm
    OLE_COLOR colour = 0;
    LONG channel = -1, track = -1;
  };

  IDarvoRecording* Rec() const { return recording_; }
  bool ReadStack(LONG& n, double& s, double& z);
  bool IsSpecial(LONG mode);
  bool IsScanModeOf(std::initializer_list<LONG> modes);
  bool WriteSpecial(LONG mode);
  bool NotScanning();
  bool ZDriveSelected();
  bool ZDriveUsable();
  bool ScanningTrackExists();
  bool UseBcCorrection();
  bool IntervalRange(double& minimum, double& maximum);
  bool ChannelThicknesses(std::vector<SliceItem>& items, bool named);
  bool RebuildSliceList();
  LONG CurrentSlice();
  bool WorkingDistanceAllows(double move);
  bool MoveFocusTo(double position);

  void RecomputeMarks();
  void UpdateRangeLines();
  bool SetSlices(double value);
  bool SetInterval(double value);
  bool SetCurrentSlice(double value);
  bool ComputeFromMarks(bool firstFixed);
  bool Page(LONG id);
  bool MoveToSlice(LONG id);
  bool EqualResolution(bool fastZLine);
  bool OptimalInterval();
  bool OptimalPinholes();
  bool Undo();
  void RangeLineMoved();
  // The focus at `position` (µm): a marked stack stays where it is, the
  // range lines and the brightness references follow.
  void FocusMovedTo(double position);
  void AnnounceOptimal(bool withUndo);
  void Announce(std::initializer_list<LONG> ids);
  void AnnounceRange(LONG first, LONG last);

  IDarvoRecording* recording_ = nullptr;
  IKetraScancontrol* scan_ = nullptr;
  IKetraFocus* focus_ = nullptr;
  IKetraZfin* zfin_ = nullptr;
  std::string zfinName_;
  std::unique_ptr<CZResolutionUndo> undo_;
  std::vector<SliceItem> slices_;
  LONG selectedTrack_ = -1, selectedChannel_ = -1;
  int mode_ = kZSectioning;
  int keepInterval_ = 1;
  double focusPosition_ = 0, firstMark_ = 0, lastMark_ = 0, selection_ = 0;  // µm
  double fractionalSlices_ = 0;
  int abcTest_ = 0;
};

}  // namespace frontis
