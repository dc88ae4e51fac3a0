/*
 * Answers automation clients from the session's recording template, read anew on each call, so no
 * list of documents is kept here. Item reads its selector as a number first and as a title only
 * when it is not numeric. Without a session or template the collection is empty, which is not an
 * error.
 */
#include "dataserver/document/RecordingDocuments.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/Exception.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

IMPLEMENT_DYNCREATE(CRecordingDocuments, CCmdTarget)

BEGIN_DISPATCH_MAP(CRecordingDocuments, CCmdTarget)
  DISP_INTERFACE(IRecordingDocuments)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CRecordingDocuments, CCmdTarget)
  INTERFACE_PART(CRecordingDocuments, IID_IRecordingDocuments, IRecordingDocuments)
END_INTERFACE_MAP()

CRecordingDocuments::CRecordingDocuments(IRecordingSession* session) : m_pSession(session) {
  EnableAutomation();
  // Held for the object's whole life and undone in the destructor; the two calls must stay paired.
  AfxOleLockApp();
}

CRecordingDocuments::~CRecordingDocuments() { AfxOleUnlockApp(); }

STDMETHODIMP CRecordingDocuments::Count(LONG* count) {
  if (!count) return E_POINTER;
  CDocTemplate* docTemplate = m_pSession ? m_pSession->GetRecordingTemplate() : nullptr;
  *count = docTemplate ? static_cast<LONG>(docTemplate->Documents().size()) : 0;
  return S_OK;
}

STDMETHODIMP CRecordingDocuments::Item(VARIANT Selector, IDispatch** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  CDocTemplate* docTemplate = m_pSession ? m_pSession->GetRecordingTemplate() : nullptr;
  if (!docTemplate) return S_OK;
  // A copy of the list, so the bounds check, the indexing and the title search all work on the
  // same documents.
  const std::vector<CDocument*> documents = docTemplate->Documents();
  auto answer = [&](CDocument* found) {
    if (auto* recording = DYNAMIC_DOWNCAST(CRecordingDocument, found)) *document = recording->GetAutomationObject();
  };
  VARIANT converted;
  VariantInit(&converted);
  // Text made of digits converts too: the selector "2" means the third document, not one titled
  // "2".
  HRESULT hr = VariantChangeType(&converted, &Selector, 0, VT_I4);
  if (SUCCEEDED(hr)) {
    const LONG index = V_I4(&converted);
    if (index >= 0 && static_cast<size_t>(index) < documents.size()) answer(documents[static_cast<size_t>(index)]);
    return S_OK;
  }
  // Only a type mismatch leads on to the title search. Other failures, such as a number too large
  // for a LONG, end with a null document.
  if (hr != DISP_E_TYPEMISMATCH) return S_OK;
  if (FAILED(VariantChangeType(&converted, &Selector, 0, VT_BSTR))) return S_OK;
  const std::string title = yrel::com::BstrToUtf8(V_BSTR(&converted));
  VariantClear(&converted);
  try {
    // The first match wins when two documents share a title.
    for (CDocument* candidate : documents)
      if (candidate->GetTitle() == title.c_str()) {
        answer(candidate);
        break;
      }
  } catch (CException* e) {
    // An exception from the search must not cross the COM boundary, so it ends as no match.
    e->Delete();
  }
  return S_OK;
}
