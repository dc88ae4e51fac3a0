#pragma once
// CLaserLineCommandGroup: the excitation lines of two tracks of the current
// recording, the track being edited (shared value 1, "BeamPath.Laserlines.")
// and the bleach track ("Bleach.Laserlines."): up to six lines each, the
// track's illumination channels with a positive wavelength in ascending
// order of wavelength (equal wavelengths in the order found), with their
// power, wavelength text and colour, use and laser state; and the laser
// dialogs and the range of the installed lines. The lists are rebuilt on the
// host's events; the values are read from the held channels.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout; tracks and channels are counted references released
// when replaced and with the group. Main thread only.
#include <vector>

#include "interfaces/automation/IDarvoIlluminationChannel.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "interfaces/automation/IKetraLaserLines.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CLaserLineCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                               public CSharedValueListener,
                               public CAutomationLinks,
                               public CCommandGroup<CLaserLineCommandGroup> {
 public:
  BEGIN_COM_MAP(CLaserLineCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 54;
  static constexpr int kLines = 6;
  enum : LONG { kEditedList = 24, kBleachBase = 25, kBleachList = 49, kLaserPower = 50, kSelection = 51,
                kRange = 52, kBandWidth = 53 };

  struct LineEntry {
    LONG wavelength = 0;  // nanometres
    CComPtr<IDarvoIlluminationChannel> channel;
  };

  CLaserLineCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base's hand-over, then the laser lines, the bleach track and its lines; E_FAIL when one cannot be had.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  int IsVisible(LONG id);
  int IsChecked(LONG id);
  double GetMinimum(LONG id);
  double GetMaximum(LONG id);
  double GetDoubleValue(LONG id);
  BOOL PutDouble(LONG id, double value);
  BOOL GetStringValue(LONG id, CCommandText& text);
  OLE_COLOR GetColor(LONG id);
  BOOL Execute(LONG id);
  LONG GetListSize(LONG id);
  double GetListDoubleValue(LONG id, LONG index);

  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  bool SelectEditedTrack(LONG order);
  bool SelectBleachTrack();
  bool BuildEditedLineList() { return BuildLineList(edited_, editedLines_); }
  bool BuildBleachLineList() { return BuildLineList(bleach_, bleachLines_); }

 private:
  enum class Kind { kExcitation, kWavelength, kAcquire, kLaserOn, kOther };
  // What an id of the per-line commands is: its kind, its track's list and track, the line (0-based).
  struct Line {
    Kind kind = Kind::kOther;
    bool bleach = false;
    int k = 0;
  };
  static Line LineOf(LONG id);
  std::vector<LineEntry>& ListOf(bool bleach) { return bleach ? bleachLines_ : editedLines_; }
  IDarvoTrack* TrackOf(bool bleach) const { return bleach ? bleach_ : edited_; }
  // The entry of line k when its track is held, is not a ratio track and has that line.
  LineEntry* UsableEntry(const Line& line);
  bool BuildLineList(IDarvoTrack* track, std::vector<LineEntry>& list);
  bool Acquired(const LineEntry& entry, bool& acquired);
  void WavelengthRange(double& minimum, double& maximum);
  void FireRange(LONG first, LONG last);
  void FireEdited();
  void FireBleach();
  void RefreshAll();
  void ReselectEdited();

  IDarvoTrack* edited_ = nullptr;
  IDarvoTrack* bleach_ = nullptr;
  IKetraLaserLines* laserLines_ = nullptr;
  std::vector<LineEntry> editedLines_, bleachLines_;
};

}  // namespace frontis
