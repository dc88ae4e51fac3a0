#include "dataserver/operations/CalculateCopyDialog.h"

#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"

IMPLEMENT_DYNAMIC(CCalculateCopyDialog, CCalculationDialog)

CCalculateCopyDialog::CCalculateCopyDialog(CWnd* parent) : CCalculationDialog(kModalTemplate, parent) {
  for (bool modal : {false, true}) {
    CalculationTemplate spec;
    spec.id = static_cast<int>(modal ? kModalTemplate : kModelessTemplate);
    spec.caption = "Copy";
    spec.modal = modal;
    spec.source2 = false;
    spec.preview = false;
    RegisterCalculationTemplate(spec);
  }
  m_modelessTemplate = kModelessTemplate;
  m_useSource1 = m_useDestination = TRUE;
}

CRecordingDocument* CCalculateCopyDialog::Calculate() {
  return m_session ? m_session->StartCopy(m_descriptor) : nullptr;
}

CRecordingDocument* CCalculateCopyDialog::CalculatePreview(CCalculationDescriptor& preview) {
  return m_session ? m_session->StartCopy(preview) : nullptr;
}
