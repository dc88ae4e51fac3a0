/*
 * Lets the user pick one of three ratio formulas with its coefficients and starts the calculation
 * on two sources. The constructor registers the form and sets the base class's options,
 * OnInitDialog ties the edit fields to m_parameters, and a changed coefficient or formula asks for
 * a new preview. Calculate and CalculatePreview both pass m_parameters to the session's
 * StartRatio, one with the dialog's own descriptor, the other with the preview's.
 */
#include "dataserver/operations/OfflineRatioDialog.h"

#include <algorithm>
#include <memory>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/OperationMessages.h"
#include "dataserver/operations/TwoSourcePreview.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(COfflineRatioDialog, CCalculationDialog)

namespace {

// Builds one row per formula, 36 units apart. Each radio button sits 6 units below the top of its
// row: offsets 6, 42 and 78 go with rows 0, 36 and 72. The first two formulas take four
// coefficient fields each, the third takes six, which uses up the fourteen ids.
std::string RatioBody() {
  const int* e = COfflineRatioDialog::kCoefficientEdit;
  std::string body;
  body += "    AUTORADIOBUTTON \"\", 2574, 12, @+6, 10, 10, WS_GROUP | WS_TABSTOP\n";
  body += FormulaRow(26, 0, {{"Source 1", 0}, {"_", 0}, {"Source 2", 0}, {"*", 0}, {"", e[0]}},
                     {{"Source 2", 0}, {"+", 0}, {"", e[2]}}, {{"*", 0}, {"", e[1]}, {"+", 0}, {"", e[3]}});
  body += "    AUTORADIOBUTTON \"\", 2575, 12, @+42, 10, 10\n";
  body += FormulaRow(26, 36, {{"Source 1", 0}, {"+", 0}, {"", e[4]}}, {{"Source 2", 0}, {"+", 0}, {"", e[5]}},
                     {{"*", 0}, {"", e[6]}, {"+", 0}, {"", e[7]}});
  body += "    AUTORADIOBUTTON \"\", 2576, 12, @+78, 10, 10\n";
  body += FormulaRow(26, 72, {{"Source 1", 0}, {"_", 0}, {"Source 2", 0}, {"*", 0}, {"", e[8]}, {"+", 0}, {"", e[9]}},
                     {{"Source 1", 0}, {"+", 0}, {"Source 2", 0}, {"*", 0}, {"", e[10]}, {"+", 0}, {"", e[11]}},
                     {{"*", 0}, {"", e[12]}, {"+", 0}, {"", e[13]}});
  return body;
}

void RegisterTemplates() {
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? COfflineRatioDialog::kModalTemplate : COfflineRatioDialog::kModelessTemplate);
    form.caption = "Ratio";
    form.modal = modal;
    form.firstImages = true;
    form.groupTitle = " Ratio";
    form.body = RatioBody();
    form.bodyHeight = 104;
    RegisterCalculationTemplate(form);
  }
}

}  // namespace

COfflineRatioDialog::COfflineRatioDialog(CWnd* parent) : CCalculationDialog(kModalTemplate, parent) {
  RegisterTemplates();
  m_modelessTemplate = kModelessTemplate;
  m_useSource1 = m_useSource2 = m_useDestination = TRUE;
  m_allowAllChannels = TRUE;
  m_firstImagesOption = TRUE;
  SetSourceList(std::make_unique<CEveryRecordingSourceList>());
}

BOOL COfflineRatioDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  BOOL ok = TRUE;
  // Binds each field to the address of its coefficient, with limits of -4096 and 4096, and stops
  // at the first failure.
  for (int i = 0; ok && i < CRatioParameters::kCoefficients; ++i)
    ok = AddDoubleControl(&m_parameters.Coefficients()[i], kCoefficientEdit[i], 0, 0, 0.01, 1, -4096, 4096, 1, 10);
  // A stored type outside 0 to 2 still checks a button: 5 checks the third one. The stored value
  // itself is not changed here.
  if (ok) ok = SetCheck(kTypeRadio[std::clamp(m_parameters.GetType(), 0, 2)], BST_CHECKED);
  if (!ok) {
    ReportMessage(kMsgDialogInitFailed);
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

BOOL COfflineRatioDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED)
    for (int type = 0; type < 3; ++type)
      if (id == kTypeRadio[type]) {
        m_parameters.SetType(type);
        UpdatePreview();
        return TRUE;
      }
  return CCalculationDialog::OnCommand(wParam, lParam);
}

void COfflineRatioDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  // The range test relies on the coefficient ids being consecutive, 2560 to 2573.
  if (editId >= kCoefficientEdit[0] && editId <= kCoefficientEdit[CRatioParameters::kCoefficients - 1]) UpdatePreview();
}

CRecordingDocument* COfflineRatioDialog::Calculate() {
  return m_session ? m_session->StartRatio(m_descriptor, m_parameters) : nullptr;
}

CRecordingDocument* COfflineRatioDialog::CalculatePreview(CCalculationDescriptor& preview) {
  if (!m_session || !TwoSourcesMatch(*this, preview)) return nullptr;
  // The dialog's preview position counts from 1, the parameters count from 0.
  m_parameters.m_previewPlane = m_previewPlane - 1;
  m_parameters.m_previewTime = m_previewTime - 1;
  preview.DestinationChannel = 0;
  return m_session->StartRatio(preview, m_parameters);
}
