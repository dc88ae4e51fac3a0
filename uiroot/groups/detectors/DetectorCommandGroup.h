#pragma once
// CDetectorCommandGroup: the detection channels of the current recording as
// a grid of 20 cells (4 columns by 5 rows) to choose from, and for the
// chosen channel its pinhole, gains and offset, the ratio settings of a
// ratio channel, the unmixing gain and offset and a camera track's exposure
// time. The chosen channel is published as shared values 1 (track) and 0
// (channel); the grid is rebuilt on the host's recording events.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout; the channel objects, pinholes and detectors are
// counted references released when replaced and with the group. Main
// thread only.
#include "interfaces/automation/IDarvoDataChannel.h"
#include "interfaces/automation/IDarvoDetectionChannel.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "interfaces/automation/IKetraPinholes.h"
#include "interfaces/automation/IKetraPmts.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CDetectorCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                              public CSharedValueListener,
                              public CAutomationLinks,
                              public CCommandGroup<CDetectorCommandGroup> {
 public:
  BEGIN_COM_MAP(CDetectorCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 54;
  static constexpr int kCells = 20;
  static constexpr OLE_COLOR kEmptyColor = 0xC0C0C0;
  static constexpr OLE_COLOR kButtonFace = 0x8000000F;

  // An empty cell is track order 0, channel 0, not valid (kind 0).
  struct Cell {
    LONG track = 0;
    LONG channel = 0;
    bool valid = false;
    CCommandText name;
    OLE_COLOR color = kEmptyColor;
  };

  CDetectorCommandGroup() { Rebuild(); }
  void FinalRelease();

  bool BuildCommands();
  // The base's hand-over, the pinholes and detectors, the grid and the first cell chosen; E_FAIL when one fails.
  HRESULT SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools, IKqvInfo* info,
                               IKqvConstants* constants, IDispatch* options) override;

  int IsVisible(LONG id);
  int IsChecked(LONG id);
  double GetMinimum(LONG id);
  double GetMaximum(LONG id);
  double GetDoubleValue(LONG id);
  BOOL PutDouble(LONG id, double value);
  LONG GetLongValue(LONG id);
  BOOL PutLong(LONG id, LONG value);
  BOOL GetStringValue(LONG id, CCommandText& text);
  OLE_COLOR GetColor(LONG id);
  BOOL Execute(LONG id);

  void OnEvent(LONG eventNumber, const VARIANT& value) override;
  void OnObjectPropertyChanged(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& value) override;
  void OnSharedValueChanged(LONG index, const VARIANT& value) override;

  bool BuildChannelGrid();
  bool SelectChannelObjects();
  bool ComputeRatioRange(double& minimum, double& maximum);
  bool SetRatioRange(double minimum, double maximum);

  const Cell& CellAt(int k) const { return cells_[k]; }
  LONG SelectedTrack() const { return selectedTrack_; }
  LONG SelectedChannel() const { return selectedChannel_; }

 private:
  void ReleaseChannelObjects();
  bool ValidName(BSTR name) const;
  bool NamedPart(HRESULT (STDMETHODCALLTYPE IDarvoDetectionChannel::*member)(BSTR*), CComBSTR& name);
  bool IsPointDetectorMonitor();
  bool DataType(LONG& type);
  bool MaxSample(double& m);
  void FireList(std::initializer_list<LONG> ids);
  void FireSelection();
  void Reselect();
  int CellOf(LONG track, LONG channel) const;

  Cell cells_[kCells];
  int cellCount_ = 0;
  LONG selectedTrack_ = -1;
  LONG selectedChannel_ = -1;
  IDarvoTrack* track_ = nullptr;
  IDarvoDetectionChannel* detection_ = nullptr;
  IDarvoDataChannel* data_ = nullptr;
  IKetraPinholes* pinholes_ = nullptr;
  IKetraPmts* pmts_ = nullptr;
  bool minMax_ = false;
  double scale_ = 1.0;
};

}  // namespace frontis
