#pragma once
// CDeconvolutionChannelDialog ("2D Deconvolution"): the modal dialog with
// which the deconvolution views change the parameters of their live
// deconvolution: the "Method" page (method, restoration, iterations, auto
// stop with its logarithmic ratio slider, neighbours, sharpness, automatic
// regularization) and the "PSF" page (per channel NLO, excitation,
// emission and pinhole; the objective values). Nearest neighbour is never
// offered here. Exists only during Run; the main thread.
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/operations/DeconvolutionPages.h"
#include "dataserver/dialogs/ExtendedDialog.h"

class CDeconvolutionChannelDialog : public CExtendedDialog, public DeconvolutionPageIds {
  DECLARE_DYNAMIC(CDeconvolutionChannelDialog)
 public:
  static constexpr UINT kTemplate = 3077;

  explicit CDeconvolutionChannelDialog(CWnd* parent = nullptr);

  // 1 on "&Ok" (set receives the edited copy), else 0.
  int Run(CDeconvolutionParameters* set, BOOL psfEditable);

  CDeconvolutionParameters& Parameters() { return m_parameters; }
  int GetCurrentChannel() const { return m_channel; }
  static double RatioAtPosition(double position) { return CDeconvolutionPages::RatioAtPosition(position); }
  static double PositionOfRatio(double ratio) { return CDeconvolutionPages::PositionOfRatio(ratio); }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void UpdateTabControls();

 private:
  void OnChannelChanged();
  void OnBoundValueChanged(int editId) override;

  CDeconvolutionParameters m_parameters;
  CDeconvolutionPages m_pages{*this, m_parameters};
  int m_channel = 0;
  BOOL m_psfEditable = FALSE;
};
