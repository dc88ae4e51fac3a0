#pragma once
// CSpectralRoiExtractView: the channel extraction strip of the
// spectral-region view: up to eight detection channels, each a range of
// bands (start to end - 1, boundaries 0 .. band count) with a colour and a
// name, edited on two-thumb wavelength sliders and kept in the profile
// (section "SpectralRoi"). Its actions: extract the ranges into a new
// recording (image operation 16), unmix the stack with the spectra of the
// overlay's regions and cross hairs (operation 22), apply the ranges to
// the next scan as tracks of the spectral detector, and file a spectrum in
// the spectra database; "Parameters" edits the extraction and unmixing
// options.
//
// Ownership: created by CSpectralRoiView::CreatePanes (owner set before
// the window); owns its parameter set, bars and sliders. Threads: the
// user-interface thread.
#include <memory>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/measure/ZovSlider.h"
#include "dataserver/views/base/RecordingView.h"

class COleRecording;
class CSpectralDcvParameters;
class CSpectralRoiJob;
class CSpectralRoiParameters;
class CSpectralRoiView;

// One band range of a channel: bands start .. end - 1.
struct BandRange {
  int start = 0, end = 0;
};

// The channels packed in order into tracks so that no band is used twice
// within a track: each entry lists the channels of one track (empty ranges
// keep their place but use no band). No track when every range is empty.
std::vector<std::vector<int>> PackChannelsIntoTracks(const std::vector<BandRange>& ranges, int bandCount);

// The enabled elements of an overlay as spectra of the region and
// component jobs: "ROI n" for regions and "ACE n" for cross hairs (n the
// element's place in the overlay, from 1), the spectrum's index in its
// job, the element's colour and whether it is a component point.
struct SpectraListEntry {
  CSafeString name;
  int index = 0;
  COLORREF colour = 0;
  BOOL component = FALSE;
};

class CSpectralRoiExtractView : public CRecordingView {
  DECLARE_DYNCREATE(CSpectralRoiExtractView)
 public:
  static constexpr int kMaxChannels = 8, kMaxTracks = 4;
  enum : UINT {
    kCmdAddChannel = 2742, kCmdRemoveChannel = 2756, kCmdFirstChannelButton = 2743, kCmdColorChosen = 2751,
    kCmdRangeSlider = 2759, kCmdExtract = 2753, kCmdUnmix = 2754, kCmdApplyToHardware = 2760,
    kCmdSaveToDatabase = 2758, kCmdParameters = 4398,
  };
  static constexpr DWORD kMsgNoScanParameters = 3398, kMsgTooManyOverlaps = 3438, kMsgLowMemory = 3357;

  CSpectralRoiExtractView();
  ~CSpectralRoiExtractView() override;

  void SetOwner(CSpectralRoiView* owner) { m_owner = owner; }
  CSpectralRoiParameters* GetParameters() const { return m_parameters.get(); }

  void UpdateSpectra(CSpectralRoiJob* regions, CSpectralRoiJob* components);
  const std::vector<std::vector<double>>& GetRegionSpectra() const { return m_regionSpectra; }
  const std::vector<std::vector<double>>& GetComponentSpectra() const { return m_componentSpectra; }
  BOOL GetRequiredSize(RECT* rect);
  int GetScaleLeft();
  int GetScaleRight();
  int GetChannelCount() const;
  COLORREF GetChannelColor(int k) const;
  int GetChannelStart(int k) const;
  int GetChannelEnd(int k) const;
  void SetChannelStart(int k, int value);
  void SetChannelEnd(int k, int value);
  CZovSlider& Slider(int k) { return m_sliders[k]; }
  CKqvToolbarControl& ChannelButton(int k) { return m_channelBars[k]; }
  CKqvToolbarControl& AddRemoveBar() { return m_addRemove; }
  CKqvToolbarControl& ActionBar() { return m_actions; }
  CKqvToolbarControl& ParametersBar() { return m_parametersBar; }
  // The size the pane needs for cx x cy (0 x 0: the smallest); places the
  // bars and rows.
  SIZE CalcLayout(int cx, int cy);
  const RECT& GetSliderRow(int k) const { return m_sliderRows[k]; }

  BOOL BuildSpectraList(std::vector<SpectraListEntry>* list) const;
  void OnAddChannel();
  void OnRemoveChannel();
  void OnSliderChanged();
  void OnChannelColor(int k);
  void OnExtractChannels();
  void OnLinearUnmixing();
  void OnApplyToHardware();
  void OnSaveToSpectraDatabase();
  void OnParameters();
  // The recording's configuration with one track per packed range set
  // (null after the message of the failure).
  COleRecording* BuildHardwareConfiguration(COleRecording* source);

  void ResetDisplay() override;
  void OnDraw(CDC* dc) override;
  // A picture of the strip is plain white: its controls are no part of it.
  BOOL RenderToDC(HDC dc, int x, int y, int cx, int cy) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int OnCreate();
  void OnSize(int cx, int cy);
  // The lambda stack: the owner's, else the pane's own.
  CImageDataStore* Recording() const;
  void SaveParameters();
  void Notify();
  BOOL SetChannelSwatch(int k);
  std::vector<double> BandCentres(BOOL activeOnly) const;

  CKqvToolbarControl m_addRemove, m_parametersBar, m_actions;
  CKqvToolbarControl m_channelBars[kMaxChannels];
  CZovSlider m_sliders[kMaxChannels];
  std::unique_ptr<CSpectralRoiParameters> m_parameters;
  CSpectralRoiView* m_owner = nullptr;
  std::vector<std::vector<double>> m_regionSpectra, m_componentSpectra;
  RECT m_addRemoveSize{}, m_parametersSize{}, m_actionsSize{}, m_labelSize{}, m_buttonSize{}, m_sliderSize{};
  RECT m_addRemoveRect{}, m_parametersRect{}, m_actionsRect{}, m_labelRect{};
  RECT m_buttonRows[kMaxChannels]{}, m_sliderRows[kMaxChannels]{};
};
