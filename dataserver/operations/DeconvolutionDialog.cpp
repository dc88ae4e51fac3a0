/*
 * Collects a source recording and deconvolution parameters in a modeless dialog and starts the
 * calculation through the session given to RunModeless. The parameters are loaded from the profile
 * in the constructor, bound to the pages in OnInitDialog and written back by SaveSettings. Two
 * channel boxes are kept in step, the source channel in m_descriptor and the PSF channel in
 * m_pages, with each handler updating the other side without triggering it again. OnCommand
 * handles Apply and the source channel itself, then asks m_pages, and passes on what that does not
 * know.
 */
#include "dataserver/operations/DeconvolutionDialog.h"

#include <algorithm>
#include <string>

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CDeconvolutionDialog, CCalculationDialog)

namespace {


// Stacks or planes of more than two samples per line and more than two
// lines or planes; no spectral data, no animation.
class CDeconvolutionSourceList : public CCalculationSourceList {
 public:
  BOOL AcceptRecording(CRecordingDocument* recording) override {
    if (!CCalculationSourceList::AcceptRecording(recording) || recording->IsAnimation()) return FALSE;
    CImageDataStore* store = recording->PeekMainStore();
    if (!store || !store->HasData() || store->IsSpectral()) return FALSE;
    const CImageGeometry g = store->GetGeometry();
    // Three samples are the minimum, together with three lines or three planes: 512 samples by 1
    // line by 20 planes pass, 512 by 2 by 2 do not.
    return g.m_nSamples > 2 && (g.m_nLines > 2 || g.m_nPlanes > 2);
  }
};

void RegisterTemplate() {
  CDeconvolutionPages::RegisterTemplates();
  CalculationTemplate form;
  form.id = static_cast<int>(CDeconvolutionDialog::kTemplate);
  form.caption = "3D Deconvolution";
  form.source2 = false;
  form.destination = false;
  form.groupTitle = " Deconvolution";
  form.body = "    CONTROL \"\", 3440, \"SysTabControl32\", WS_TABSTOP, 12, @+0, 276, 160\n";
  form.bodyHeight = 162;
  RegisterCalculationTemplate(form);
}

CImageDataStore* Store(CRecordingDocument* recording) {
  CImageDataStore* store = recording ? recording->PeekMainStore() : nullptr;
  return store && store->HasData() ? store : nullptr;
}

}  // namespace

CDeconvolutionDialog::CDeconvolutionDialog(CWnd* parent) : CCalculationDialog(kTemplate, parent) {
  RegisterTemplate();
  m_modelessTemplate = kTemplate;
  m_useSource1 = TRUE;
  m_allowAllChannels = TRUE;
  SetSourceList(std::make_unique<CDeconvolutionSourceList>());
  m_parameters.LoadFromProfile();
  CDeconvolutionPages::InstallRatioScale(m_helper);
}

int CDeconvolutionDialog::RunModeless(CCalculationOperations* session) {
  m_session = session;
  if (!session) return 0;
  // "All" is offered but not where the dialog starts.
  m_descriptor.Source1Channel = 0;
  m_descriptor.Source2Channel = 1;
  m_helper.Reset(kTemplate);
  if (!AddTabPage(kTab, kMethodPage) || !AddTabPage(kTab, kPsfPage)) return 0;
  // Set before the window is created, because OnInitDialog copies it into m_previewAvailable.
  m_sessionDialog = TRUE;
  CreateModeless();
  return m_hWnd && ::IsWindow(m_hWnd) ? 1 : 0;
}

BOOL CDeconvolutionDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  if (!m_pages.Bind(0)) {
    EndDialog(-1);
    return FALSE;
  }
  const int records = m_parameters.GetCount();
  const int channel = m_descriptor.Source1Channel;
  // Bind has just refilled the channel box without selecting an entry, so that happens here. A
  // source channel beyond the records falls back to 0.
  CDialogControlHelper::SetComboSel(m_hWnd, kChannelCombo, channel < records ? channel : 0);
  OnPsfChannelChanged();
  UpdatePreviewControls();
  return TRUE;
}

void CDeconvolutionDialog::OnSource1Changed() {
  CCalculationDialog::OnSource1Changed();
  CRecordingDocument* source = GetSource1();
  CImageDataStore* store = Store(source);
  // The records are rebuilt only for a different recording; doing it again for the same source
  // would overwrite optics the user has edited.
  if (source && store && source->GetHandleId() != m_lastSourceId) {
    const CImageGeometry g = store->GetGeometry();
    // Must be set before FillMethodList, which reads it and turns method 0 into 2 when a
    // single-line source rules out nearest neighbour.
    m_pages.m_noNearestNeighbour = g.m_nLines == 1;
    m_pages.FillMethodList();
    UpdatePreviewControls();
    const int channels = static_cast<int>(g.m_nChannels);
    m_parameters.SetSize(channels);
    CDialogControlHelper::ResetCombo(m_hWnd, kChannelCombo);
    for (int i = 0; i < m_parameters.GetCount(); ++i) {
      // The name becomes Ch1, Ch2 and so on when the copy fails, even if the record still has a
      // name from the previous source, or when the copy leaves it empty.
      CPsfChannelParameters& record = *m_parameters.ElementAt(i);
      // A channel without acquisition description keeps the default optics.
      if (!CopyOpticsFromRecording(&m_parameters, i, store) || record.name.IsEmpty())
        record.name.Assign(("Ch" + std::to_string(i + 1)).c_str());
      CDialogControlHelper::AddComboString(m_hWnd, kChannelCombo, record.name, static_cast<DWORD_PTR>(i));
    }
    const int channel = m_descriptor.Source1Channel;
    CDialogControlHelper::SetComboSel(m_hWnd, kChannelCombo, channel < channels ? channel : 0);
    m_lastSourceId = source->GetHandleId();
  }
  OnPsfChannelChanged();
}

void CDeconvolutionDialog::OnPsfChannelChanged() {
  const int chosen = m_pages.ChosenChannel();
  if (chosen < 0) return;
  m_pages.SelectChannel(chosen);
  const int records = m_parameters.GetCount();
  const int channel = m_descriptor.Source1Channel;
  if (channel == kAllChannels || channel >= records || channel == chosen) return;
  // A single source channel follows the PSF channel chosen.
  m_descriptor.Source1Channel = std::min(chosen, static_cast<int>(kAllChannels));
  CDialogControlHelper::SetComboSel(m_hWnd, kSource1ChannelCombo, m_descriptor.Source1Channel);
  // Selecting an entry from code sends no CBN_SELCHANGE, so the base class is told by hand. The
  // call bypasses this class's own OnCommand, so OnSourceChannelChanged does not run and the two
  // boxes cannot chase each other. With source channel 0 and PSF channel 2 chosen, both end at 2.
  CCalculationDialog::OnCommand(MAKEWPARAM(kSource1ChannelCombo, CBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, kSource1ChannelCombo)));
}

// The opposite direction of OnPsfChannelChanged: it selects the PSF record and leaves m_descriptor
// alone. With all channels chosen, the PSF page stays on its current channel.
void CDeconvolutionDialog::OnSourceChannelChanged() {
  const int channel = m_descriptor.Source1Channel;
  if (channel == kAllChannels || channel >= m_parameters.GetCount()) return;
  m_pages.SelectChannel(channel);
}

void CDeconvolutionDialog::UpdateTabControls() { m_pages.UpdateControls(TRUE, TRUE); }

void CDeconvolutionDialog::UpdatePreviewControls() {
  CCalculationDialog::UpdatePreviewControls();
  UpdateTabControls();
}

void CDeconvolutionDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  // The wavelength and pinhole edits are bound to members of m_pages; without this step the
  // channel's record, which Calculate passes on, would keep the old values.
  m_pages.StoreChannelValues();
  UpdatePreviewControls();
  UpdatePreview();
}

void CDeconvolutionDialog::SaveSettings() { m_parameters.SaveToProfile(); }

CRecordingDocument* CDeconvolutionDialog::Calculate() {
  return m_session ? m_session->StartDeconvolution(m_descriptor, m_parameters) : nullptr;
}

BOOL CDeconvolutionDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED && id == static_cast<int>(kApplyCommand)) {
    // When DirectToNewRecording fails, the click is consumed and the base class does not see it.
    if (!DirectToNewRecording()) return TRUE;
    return CCalculationDialog::OnCommand(wParam, lParam);
  }
  if (code == CBN_SELCHANGE && id == kSource1ChannelCombo) {
    // The base class goes first, since OnSourceChannelChanged reads the channel from m_descriptor.
    CCalculationDialog::OnCommand(wParam, lParam);
    OnSourceChannelChanged();
    return TRUE;
  }
  switch (m_pages.OnCommand(id, code)) {
    case CDeconvolutionPages::kNone:
      return CCalculationDialog::OnCommand(wParam, lParam);
    case CDeconvolutionPages::kMethod:
      UpdatePreviewControls();
      UpdatePreview();
      return TRUE;
    case CDeconvolutionPages::kAutoDetect:
      UpdatePreviewControls();
      return TRUE;
    case CDeconvolutionPages::kChannel:
      OnPsfChannelChanged();
      return TRUE;
    default:
      UpdatePreview();
      return TRUE;
  }
}
