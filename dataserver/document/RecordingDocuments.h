#pragma once
// CRecordingDocuments: the automation collection of the open recording
// documents, as the session root's recording-document template lists them.
// The session root makes one bound to itself and releases it at its end;
// clients that still hold it keep the application locked. Dynamically
// creatable by its class name (unbound: empty).
//
// Threads: the main thread.
#include "interfaces/dataserver/IRecordingDocuments.h"
#include "platform/afx/InterfacePart.h"

class IRecordingSession;

class CRecordingDocuments : public CCmdTarget, public AfxInterfacePart<CRecordingDocuments, IRecordingDocuments> {
  DECLARE_DYNCREATE(CRecordingDocuments)
 public:
  explicit CRecordingDocuments(IRecordingSession* session = nullptr);
  ~CRecordingDocuments() override;

  void Bind(IRecordingSession* session) { m_pSession = session; }

  // The number of documents of the template; 0 when unbound or without one.
  STDMETHODIMP Count(LONG* count) override;
  // A document's automation object by 0-based position or by its shown
  // title (exact, with a modified document's " *"); null when none matches.
  STDMETHODIMP Item(VARIANT Selector, IDispatch** document) override;

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  IRecordingSession* m_pSession;  // not counted
};
