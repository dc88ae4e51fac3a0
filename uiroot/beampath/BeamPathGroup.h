#pragma once
// CBeamPathGroup: the 180 "BeamPath." and "DyeDatabase." commands: the
// recording mode, the track list and the current track, detection modes,
// channel acquisition, filter wheels and beam splitters, spectral ranges,
// ratio sources, lamps, channel colours and the dyes of the channels. It
// caches the current track, the recording mode and the lists the beam-path
// dialog shows; events rebuild them and name the commands that changed.
//
// Owner: the root, which creates it after login (one COM reference), hands
// it the host's objects, the dye database and the stand controller, and
// releases it at logout. Main thread only; no locks. The host's tool
// functions are reached by member name.
#include <string>

#include "interfaces/automation/IDarvoChannelColors.h"
#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IKetraFilterSets.h"
#include "interfaces/automation/IKetraPmts.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKetraServos.h"
#include "interfaces/automation/IKetraShutters.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/DyeDatabaseLinks.h"
#include "uiroot/framework/GrowArray.h"
#include "uiroot/framework/MicroscopeLinks.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CDyeSpectraSource;

class CBeamPathGroup : public CComObjectRootEx<CComSingleThreadModel>,
                       public CSharedValueListener,
                       public CAutomationLinks,
                       public CDyeDatabaseLinks,
                       public CMicroscopeLinks,
                       public CCommandGroup<CBeamPathGroup> {
 public:
  BEGIN_COM_MAP(CBeamPathGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 180;
  static constexpr OLE_COLOR kNoColor = 0xC0C0C0;

  // List entries.
  struct TrackEntry {
    std::string name, channels, laserLines;
    LONG acquire = 0;
    LONG order = 0;
  };
  struct FilterEntry {
    std::string name;
    OLE_COLOR color = 0;
  };
  struct ImageEntry {
    std::string text;
    LONG order = 0;
    std::string channel;
  };
  struct TransmissionEntry {
    double t1 = 0, t2 = 0, product = 0;
  };
  struct LampEntry {
    std::string name;
    LONG reflected = 0;
    LONG index = 0;
  };
  struct DyeEntry {
    LONG channel = 0;
    std::string folder, dye;
  };
  struct DyePair {
    std::string first, second;  // folder list: (empty, folder); dye lists: (dye, folder)
  };
  using FilterList = CGrowArray<FilterEntry>;

  CBeamPathGroup();
  ~CBeamPathGroup() override;
  void FinalRelease();

  bool BuildCommands();
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;
  HRESULT SetDyeDatabase(IDyeDatabase* database) override;

  int SelectTrack(LONG order);
  int FindFirstAcquiredTrack(LONG& order);
  int CheckFastTrackSwitch();
  int CountConfocalChannels();

  // --- states, channel mapping (ids as the command table gives them) ---
  int IsCommandVisible(LONG id);
  int IsListCommandVisible(LONG id);
  int IsCommandEnabled(LONG id);
  int IsCommandChecked(LONG id);
  static LONG ChannelOfCommand(LONG id);
  static LONG AcquireCommandOfChannel(LONG channel);
  bool IsRatioEnabled();
  bool IsFrameOrStackScan();

  // --- execution ---
  // The handlers that share a signature with the server's own methods carry "ById".
  BOOL ExecuteCommandById(LONG id);
  bool ApplyRecordingMode(LONG mode);
  bool DetectRecordingMode(LONG& mode);
  bool MoveRatioSources(LONG first, LONG second);

  // --- lists ---
  int BuildTrackList();
  int BuildImageList();
  int BuildFilterLists();
  int BuildSplitterFilterList(LONG channel, FilterList& list, LONG& kind);
  int BuildEmissionFilterList(LONG channel, FilterList& list, LONG& kind);
  int BuildMonitorFilterLists(LONG channel, FilterList& first, FilterList& second);
  int BuildCondenserFilterList();
  int BuildTubeLensList();
  int BuildTransmissionList();
  int BuildLampList();
  int BuildChannelColorList();
  int BuildSpectralStepList();

  // --- list commands ---
  LONG GetListSize(LONG id);
  BOOL GetListString(LONG id, LONG index, CCommandText& text);
  OLE_COLOR GetListColor(LONG id, LONG index);
  LONG GetTrackAcquire(LONG id, LONG index);
  double GetTransmissionValue(LONG id, LONG index);
  LONG GetSelectionIndex(LONG id);
  BOOL GetSelectionText(LONG id, CCommandText& text);
  OLE_COLOR GetSelectionColor(LONG id);
  BOOL ExecuteListSelectionById(LONG id, LONG index);
  BOOL ExecuteListCommandById(LONG id, LONG index);
  BOOL SetTrackName(LONG id, const char* text);
  BOOL SetTrackAcquire(LONG id, LONG value);
  bool BuildDyeFolderList();
  bool BuildDyeList();
  bool BuildUnknownDyeList();
  bool BuildTrackDyeList();
  bool BuildDataChannelDyeList();

  // --- values ---
  double GetMinimum(LONG id);
  double GetMaximum(LONG id);
  double GetDoubleValue(LONG id);
  BOOL SetDoubleValueById(LONG id, double value);
  // After a write of the spectral group's range: the range as the channel
  // took it (it keeps to the bands the detector sees around the track's
  // centre) in whole steps of w, steps fewer when the range was cut.
  bool KeepWholeSteps(IDarvoDetectionChannel* detection, double w, bool* changed = nullptr);
  LONG GetLongValue(LONG id);
  BOOL GetChannelText(LONG id, CCommandText& text);
  OLE_COLOR GetChannelColor(LONG id);
  OLE_COLOR GetButtonFaceColor(LONG id);
  HRESULT GetDyeSpectraSource(LONG id, IUnknown** object);

  // --- events ---
  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;
  void FireTrackCommandsChanged();

  // --- state, for tests ---
  LONG GetCurrentTrackOrder() const { return currentOrder_; }
  LONG GetRecordingMode() const { return recordingMode_; }
  LONG GetConfocalChannelCount() const { return confocalCount_; }
  int GetTrackListCount() const { return trackList_.GetCount(); }
  const TrackEntry& GetTrackEntry(int i) { return trackList_.GetAt(i); }
  int GetImageListCount() const { return imageList_.GetCount(); }
  const ImageEntry& GetImageEntry(int i) { return imageList_.GetAt(i); }
  int GetTransmissionCount() const { return transmissionList_.GetCount(); }
  const TransmissionEntry& GetTransmissionEntry(int i) { return transmissionList_.GetAt(i); }
  void OfferTransmission(double t1, double t2);
  void ClearTransmissions() { transmissionList_.SetSize(0); }

 private:
  // Host objects.
  IDarvoRecording* Rec() const { return recording_; }
  IDarvoTrack* TrackAt(LONG order);  // a new reference, or null
  IDarvoDetectionChannel* Detection(IDarvoTrack* track, LONG channel);
  IDarvoDataChannel* Data(IDarvoTrack* track, LONG channel);
  IDarvoDataChannel* DataByIndex(IDarvoTrack* track, LONG index);
  IDarvoBeamSplitter* Splitter(LONG channel);
  IDarvoIlluminationChannel* LampChannel(bool reflected);
  bool TrackFlag(IDarvoTrack* track, HRESULT (STDMETHODCALLTYPE IDarvoTrack::*get)(VARIANT_BOOL*), bool& value);
  bool IsNormalTrack(IDarvoTrack* track, bool& normal);
  bool NormalTrackCount(LONG& count);
  // Whether a track of the track list has this name (compared without regard to case).
  bool TrackNameTaken(const std::string& name);
  bool IsScanning(bool& scanning);
  bool SpectralDetectorExists();
  bool PointScan();
  bool Detector(LONG channel, LONG& channels, double& bandwidth);
  bool DetectionMode(LONG& mode);
  void PublishRecordingMode();

  // Tool functions by name.
  bool PmtName(LONG channel, std::u16string& name);
  bool ReadFastTrackSwitch(bool& on);
  bool WriteFastTrackSwitch(bool on);
  OLE_COLOR ColorOfWavelength(LONG nanometres);

  // Lists.
  int FillFilterWheel(BSTR name, FilterList& list, LONG* kind);
  FilterList* FilterListOf(LONG id);
  LONG KindOf(LONG id);
  bool CurrentFilterName(LONG id, std::string& name);
  static int FindListText(FilterList& list, const std::string& text);
  void AfterTrackChange();
  // The shown mode says what a scan takes: a single-track recording with a
  // second track acquiring becomes a multi-track one.
  void FollowAcquiredTracks();

  // Notifications.
  void Fire(std::initializer_list<LONG> ids);
  void FireRange(LONG first, LONG last);
  void FireList(std::initializer_list<LONG> ids);
  void FireModes();
  void FireFrames();
  void FireScanState();
  void FireMicroscope();
  void FireEmissionFilters();
  void FireBeamSplitters();
  void FireChannels();
  void FireAcquire();
  void FireSpectralRanges();
  void FireColours();
  bool FullRefresh();  // false when the recording mode cannot be determined

  // Dye database.
  bool DyeExists(const std::string& folder, const std::string& dye, bool& exists);
  bool ApplyDye(const std::string& folder, const std::string& dye);

  IDarvoRecording* recording_ = nullptr;
  IKetraScancontrol* scan_ = nullptr;
  IDyeDatabase* dyeDatabase_ = nullptr;
  CDyeSpectraSource* spectraSource_ = nullptr;  // embedded; its references count on the group

  LONG currentOrder_ = -1;
  IDarvoTrack* currentTrack_ = nullptr;
  IDarvoTrack* ratioTrack_ = nullptr;
  IKetraFilterSets* filterSets_ = nullptr;
  IDarvoChannelColors* channelColors_ = nullptr;
  IKetraPmts* detectors_ = nullptr;
  IKetraServos* servos_ = nullptr;
  IKetraShutters* shutters_ = nullptr;
  LONG detectionModeCache_ = 0;
  LONG dyeTarget_ = 0;  // 0: a detection channel; 1: a data channel
  LONG currentChannel_ = 0;
  LONG recordingMode_ = 0;
  LONG ratioEnabled_ = 0;
  LONG confocalCount_ = 0;

  CGrowArray<TrackEntry> trackList_;
  FilterList emissionLists_[8];
  LONG emissionKinds_[8] = {};
  FilterList monitorLists_[2];
  FilterList splitterLists_[7];
  LONG splitterKinds_[7] = {};
  FilterList condenserList_;
  LONG condenserKind_ = 0;
  CGrowArray<TransmissionEntry> transmissionList_;
  CGrowArray<ImageEntry> imageList_;
  CGrowArray<LONG> colorList_;
  CGrowArray<double> stepList_;
  LONG selectedStep_ = 0;
  CGrowArray<DyeEntry> trackDyes_, dataChannelDyes_;
  LONG spectraTag_ = 0;
  CGrowArray<LampEntry> lampList_;
  FilterList tubeLensList_;
  LONG tubeLensKind_ = 0;
  CGrowArray<DyePair> folderList_, dyeList_, unknownDyeList_;
  std::string dyeFolder_;
  std::string dyeName_;

  friend class CDyeSpectraSource;
};

}  // namespace frontis
