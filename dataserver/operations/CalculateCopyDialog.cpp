/*
 * Copies a single source through the session's StartCopy, using forms registered without a second
 * source or a preview.
 */
#include "dataserver/operations/CalculateCopyDialog.h"

#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"

IMPLEMENT_DYNAMIC(CCalculateCopyDialog, CCalculationDialog)

CCalculateCopyDialog::CCalculateCopyDialog(CWnd* parent) : CCalculationDialog(kModalTemplate, parent) {
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? kModalTemplate : kModelessTemplate);
    form.caption = "Copy";
    form.modal = modal;
    form.source2 = false;
    form.preview = false;
    RegisterCalculationTemplate(form);
  }
  m_modelessTemplate = kModelessTemplate;
  // The base initialisation clears the handle of an operand whose flag is not set.
  m_useSource1 = m_useDestination = TRUE;
}

CRecordingDocument* CCalculateCopyDialog::Calculate() {
  return m_session ? m_session->StartCopy(m_descriptor) : nullptr;
}

CRecordingDocument* CCalculateCopyDialog::CalculatePreview(CCalculationDescriptor& preview) {
  // Starts the same copy from the descriptor passed in, and gives null without a session.
  return m_session ? m_session->StartCopy(preview) : nullptr;
}
