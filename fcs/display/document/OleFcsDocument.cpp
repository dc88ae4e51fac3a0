/*
 * Forwards automation calls to the bound document. Each method rejects a null out pointer, presets
 * the result to null or FALSE, and fetches the document through Document(). An unbound object
 * therefore still answers S_OK, and the caller has to look at the result.
 */
#include "fcs/display/document/OleFcsDocument.h"

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/afx/OleLock.h"

BEGIN_DISPATCH_MAP(COleFcsDocument, CCmdTarget)
  DISP_INTERFACE(IFcsDocument)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFcsDocument, CCmdTarget)
  INTERFACE_PART(COleFcsDocument, IID_IFcsDocument, IFcsDocument)
END_INTERFACE_MAP()

COleFcsDocument::COleFcsDocument(CFcsDocument* document) : m_document(document) {
  // The application lock taken here is released in the destructor, one for one.
  EnableAutomation();
  AfxOleLockApp();
}

COleFcsDocument::~COleFcsDocument() { AfxOleUnlockApp(); }

// Reports on every call while unbound, so the methods need no message of their own. GetDocument is
// the silent counterpart.
CFcsDocument* COleFcsDocument::Document() const {
  if (!m_document) ReportMessage(kMsgNoImageData);
  return m_document;
}

STDMETHODIMP COleFcsDocument::FcsMeasureParameters(LONG index, IDispatch** parameters) {
  if (!parameters) return E_POINTER;
  *parameters = nullptr;
  CFcsDocument* document = Document();
  if (!document) return S_OK;
  // The cast gives null for a null pointer or another type of parameters; the caller then sees
  // S_OK with a null object.
  auto* measure = dynamic_cast<CFcsMeasureParameters*>(document->GetData()->GetMeasureParameters(index));
  if (measure) *parameters = measure->GetAutomationObject();
  return S_OK;
}

STDMETHODIMP COleFcsDocument::CloseWindow(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CFcsDocument* document = Document();
  if (!document) return S_OK;
  // After this call only the caller's result is touched, neither the document nor m_document.
  document->OnCloseDocument();  // unbinds this object on its way out
  *result = VARIANT_TRUE;
  return S_OK;
}

STDMETHODIMP COleFcsDocument::Reuse(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CFcsDocument* document = Document();
  if (!document) return S_OK;
  document->Reuse();
  *result = VARIANT_TRUE;
  return S_OK;
}
