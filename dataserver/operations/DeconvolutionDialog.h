#pragma once
// CDeconvolutionDialog ("3D Deconvolution"): the modeless image operation
// dialog that deconvolves one source recording (one channel or all) into a
// new recording through the session's launcher. It shows the "Method" and
// "PSF" pages of the 2D dialog; the PSF records follow the source's
// channels and are refilled from its acquisition description whenever
// source 1 becomes another recording. It has no preview and no modal form.
//
// Owner: the session's list of open operation dialogs (one at a time).
// Threads: the main thread.
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/operations/CalculationDialog.h"
#include "dataserver/operations/DeconvolutionPages.h"

class CDeconvolutionDialog : public CCalculationDialog, public DeconvolutionPageIds {
  DECLARE_DYNAMIC(CDeconvolutionDialog)
 public:
  static constexpr UINT kTemplate = 3089;

  explicit CDeconvolutionDialog(CWnd* parent = nullptr);

  CDeconvolutionParameters& Parameters() { return m_parameters; }
  BOOL HasNoNearestNeighbour() const { return m_pages.m_noNearestNeighbour; }

  int RunModeless(CCalculationOperations* session) override;
  int RunModal(CCalculationOperations*) override { return 0; }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSource1Changed() override;
  void UpdatePreviewControls() override;
  int GetPreviewPlaneCount() override { return 1; }
  int GetPreviewTimeCount() override { return 1; }
  void SaveSettings() override;
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor&) override { return nullptr; }
  // The source 1 channel box chose a channel: "Channel" follows it.
  virtual void OnSourceChannelChanged();

  void FillMethodList() { m_pages.FillMethodList(); }
  void UpdateTabControls();
  void OnPsfChannelChanged();

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  CDeconvolutionParameters m_parameters;
  CDeconvolutionPages m_pages{*this, m_parameters};
  std::uint32_t m_lastSourceId = 0;  // the checked id of source 1 last seen
};
