/*
 * Runs one of four arithmetic calculations on two source channels, chosen by the Layout that a
 * derived class passes in. The constructor registers the forms, OnInitDialog ties the four
 * coefficients to their edit fields, and a change in one of these fields refreshes the preview.
 * The real run and the preview both go through Launch, which picks the session's starter for the
 * operation.
 */
#include "dataserver/operations/ArithDialog.h"

#include <memory>

#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/TwoSourcePreview.h"

IMPLEMENT_DYNAMIC(CArithDialog, CCalculationDialog)

namespace {

// Builds the formula row of the form. An entry with an empty text carries the id of a
// coefficient's edit field, a label carries 0. In the divide form Source 2 moves to the second
// group and the third coefficient to the last one.
std::string Body(const CArithDialog::Layout& layout) {
  const int* f = layout.fields;
  switch (layout.operation) {
    case CArithParameters::kAdd:
      return FormulaRow(12, 0, {{"Source 1", 0}, {"*", 0}, {"", f[0]}, {"+", 0}, {"Source 2", 0}, {"*", 0}, {"", f[1]}},
                        {{"", f[2]}}, {{"+", 0}, {"", f[3]}});
    case CArithParameters::kSubtract:
      return FormulaRow(12, 0, {{"Source 1", 0}, {"*", 0}, {"", f[0]}, {"_", 0}, {"Source 2", 0}, {"*", 0}, {"", f[1]}},
                        {{"", f[2]}}, {{"+", 0}, {"", f[3]}});
    case CArithParameters::kMultiply:
      return FormulaRow(12, 0,
                        {{"( Source 1", 0}, {"+", 0}, {"", f[0]}, {")", 0}, {"*", 0}, {"( Source 2", 0}, {"+", 0},
                         {"", f[1]}, {")", 0}},
                        {{"", f[2]}}, {{"+", 0}, {"", f[3]}});
    case CArithParameters::kDivide:
    default:
      return FormulaRow(12, 0, {{"Source 1", 0}, {"+", 0}, {"", f[0]}}, {{"Source 2", 0}, {"+", 0}, {"", f[1]}},
                        {{"*", 0}, {"", f[2]}, {"+", 0}, {"", f[3]}});
  }
}

// Registers the same form twice, under the modeless and the modal id, as either kind of run may be
// asked for.
void RegisterTemplates(const CArithDialog::Layout& layout) {
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? layout.modalTemplate : layout.modelessTemplate);
    form.caption = layout.caption;
    form.modal = modal;
    static const char* const kGroups[] = {" Add", " Subtract", " Multiply", " Divide"};
    // The operation's value is the index, so the titles must stay in the order of the
    // enumeration's values.
    form.groupTitle = kGroups[layout.operation];
    form.body = Body(layout);
    form.bodyHeight = 32;
    RegisterCalculationTemplate(form);
  }
}

}  // namespace

CArithDialog::CArithDialog(const Layout& layout, CWnd* parent)
    : CCalculationDialog(layout.modalTemplate, parent), m_layout(layout), m_parameters(layout.operation) {
  // Has to happen before a run creates the window from one of these ids.
  RegisterTemplates(layout);
  m_modelessTemplate = layout.modelessTemplate;
  m_useSource1 = m_useSource2 = m_useDestination = TRUE;
  m_allowAllChannels = TRUE;
  // Replaces the list that the base constructor made.
  SetSourceList(std::make_unique<CEveryRecordingSourceList>());
}

BOOL CArithDialog::OnInitDialog() {
  // Just the modeless dialog of a session offers a preview. This is set before the base
  // initialisation because that already sets up the preview controls and requests the first
  // preview.
  m_previewAvailable = m_sessionDialog;
  // The base class destroys the window when its set-up fails, and then there are no fields to
  // bind.
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  BOOL result = FALSE;
  // Position decides the pairing: coefficient i is edited in fields[i], whatever the ids are.
  for (int i = 0; i < CArithParameters::kCoefficients; ++i)
    result = AddDoubleControl(&m_parameters.Coefficients()[i], m_layout.fields[i], 0, 0, 0.01, 1, -4096, 4096, 1, 10);
  return result;
}

void CArithDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  for (int field : m_layout.fields)
    if (editId == field) {
      UpdatePreview();
      return;
    }
}

CRecordingDocument* CArithDialog::Launch(const CCalculationDescriptor& descriptor) {
  if (!m_session) return nullptr;
  switch (m_layout.operation) {
    case CArithParameters::kAdd: return m_session->StartAdd(descriptor, m_parameters);
    case CArithParameters::kSubtract: return m_session->StartSubtract(descriptor, m_parameters);
    case CArithParameters::kMultiply: return m_session->StartMultiply(descriptor, m_parameters);
    case CArithParameters::kDivide: return m_session->StartDivide(descriptor, m_parameters);
  }
  return nullptr;
}

CRecordingDocument* CArithDialog::CalculatePreview(CCalculationDescriptor& preview) {
  if (!m_session || !TwoSourcesMatch(*this, preview)) return nullptr;
  // The dialog counts planes and times from 1, the parameters from 0: preview plane 1 becomes 0.
  m_parameters.m_previewPlane = m_previewPlane - 1;
  m_parameters.m_previewTime = m_previewTime - 1;
  // The preview result goes to channel 0, whichever destination channel the descriptor came with.
  preview.DestinationChannel = 0;
  return Launch(preview);
}
