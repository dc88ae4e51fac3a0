#pragma once
// CLinearUnmixingDialog ("Linear Unmixing"): the modeless image operation
// dialog of linear unmixing. The user picks up to eight reference spectra
// from the dye database (or loads them from an image that was unmixed, or
// from an unmixing parameter file), sees them in a diagram, sets the options
// and applies image operation 22 to a spectral recording, or with
// MultiChannel Unmixing (automatic component extraction) to a recording of
// several channels. One spectrum can be filed into the spectra database.
//
// The parameter set lives in the dialog and in the profile ("SpectralDcv"):
// options are written at once, channel entries at a colour choice and at
// Close. Life as every calculation dialog (CalculationDialog.h); the
// session services (dye database, predefined channel colours) are the
// session root's, handed over before the dialog runs.
#include <memory>
#include <vector>

#include "dataserver/operations/CalculationDialog.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/tools/LinearUnmixingTemplate.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "platform/com/Unknown.h"

class CDiagram;
class CDyeSelectPopup;

// What the dialog needs of the session root beside the calculation face.
class IUnmixingServices {
 public:
  virtual ~IUnmixingServices() = default;
  // The session's dye database (no reference added); null without one.
  virtual IUnknown* GetDyeDatabase() = 0;
  // The session's predefined channel colours, in their order.
  virtual std::vector<COLORREF> GetPredefinedChannelColors() = 0;
};

class CLinearUnmixingDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CLinearUnmixingDialog)
 public:
  explicit CLinearUnmixingDialog(CWnd* parent = nullptr);
  ~CLinearUnmixingDialog() override;

  void SetServices(IUnmixingServices* services) { m_services = services; }
  CSpectralDcvParameters& Parameters() { return m_parameters; }
  const CDiagram* GetDiagram() const { return m_diagram.get(); }
  BOOL IsSplineDiagram() const { return m_splineDiagram; }
  int GetPopupRow() const { return m_popupRow; }
  CKqvToolbarControl& ColorButton(int channel) { return m_colorButtons[channel]; }
  CKqvToolbarControl& DyeButton(int channel) { return m_dyeButtons[channel]; }
  CDyeSelectPopup* GetDyePopup() const { return m_dyePopup.get(); }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetPreviewTimeCount() override { return GetSourceTimeCount(2, TRUE); }
  int GetPreviewPlaneCount() override { return GetSourcePlaneCount(2, TRUE); }
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;

  // The user's actions, also reached through the controls.
  void OnApply();
  void OnLoadFromImageDone(POINT screen);
  void OnWriteToDatabase();
  void OnLoadFile();
  void OnSaveFile();
  void OnDiagramMenu();
  // Every control from the parameter set and the mode.
  void RefreshAllControls();

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  BOOL ReplaceChannelButtons(int channel);
  void FillColorPalette(int channel);
  void ShowColorSwatch(int channel);
  void ShowDyeName(int channel);
  void UpdateModeLayout();
  void RefreshDiagram();
  void OnEnableClicked(int channel);
  void OnColorChosen(HWND toolbar);
  void OnDyeButton(int channel);
  void OnDyeChosen();
  void OnOptionClicked(int id);
  void StartLoadFromImage();
  BOOL Checked(int id) const;
  void Check(int id, BOOL on);
  RECT ScreenRectOf(CKqvToolbarControl& toolbar, int id) const;

  CSpectralDcvParameters m_parameters;
  CKqvToolbarControl m_colorButtons[linear_unmixing::kChannels];
  CKqvToolbarControl m_dyeButtons[linear_unmixing::kChannels];
  std::unique_ptr<CDyeSelectPopup> m_dyePopup;
  std::unique_ptr<CDiagram> m_diagram;
  IUnmixingServices* m_services = nullptr;
  int m_popupRow = -1;
  int m_dyeCount = 2;
  BOOL m_splineDiagram;
};
