#pragma once
// COleRecordingDocument: the automation object of one recording document.
// Made and bound by the document on its first request; reference counted
// through its dispatch interface, so it may outlive the document: the
// document's destructor unbinds it, and an unbound object answers every
// member as for a missing document (report 3376 "No access to image data!",
// then 0, false, an empty string or an empty VARIANT). Dynamically creatable
// by its class name (unbound). While it lives the application stays locked.
//
// Threads: automation calls arrive on the main thread; sample access goes
// through the store operations, which take the image lock.
#include "interfaces/dataserver/IRecordingDocument.h"
#include "platform/afx/InterfacePart.h"

class CImageDataStore;
class CRecordingDocument;

#define YREL_OLEDOC_SLOT_(kind, dispid, name, params) YREL_OLEDOC_SLOT_##kind(name, params)
#define YREL_OLEDOC_SLOT_METHOD(name, params) STDMETHODIMP name params override;
#define YREL_OLEDOC_SLOT_PROPGET(name, params) STDMETHODIMP get_##name params override;
#define YREL_OLEDOC_SLOT_PROPPUT(name, params) STDMETHODIMP put_##name params override;

class COleRecordingDocument : public CCmdTarget,
                              public AfxInterfacePart<COleRecordingDocument, IRecordingDocument> {
  DECLARE_DYNCREATE(COleRecordingDocument)
 public:
  COleRecordingDocument();
  ~COleRecordingDocument() override;

  void Bind(CRecordingDocument* document) { m_pDocument = document; }
  void Unbind() { m_pDocument = nullptr; }
  CRecordingDocument* GetDocument() const { return m_pDocument; }
  double GetNoiseLevel() const { return m_noiseLevel; }

  // The object behind a recording document's IDispatch; null for any other.
  static COleRecordingDocument* FromDispatch(IDispatch* dispatch);

  // Every member of IRecordingDocument.
  IRECORDINGDOCUMENT_MEMBERS(YREL_OLEDOC_SLOT_)

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  // The bound document; null (after reporting 3376 when report) when unbound.
  CRecordingDocument* Document(bool report = true) const;
  // The main store (made on demand); null after reporting 3376 when none.
  CImageDataStore* Store() const;
  // The main store of another recording document's automation object; null
  // after reporting 3220 "Invalid source operand!" for anything else.
  static CImageDataStore* SourceStore(IDispatch* source);

  CRecordingDocument* m_pDocument = nullptr;  // not counted
  double m_noiseLevel = 0.0;                  // of CorrelateXY
};

#undef YREL_OLEDOC_SLOT_
#undef YREL_OLEDOC_SLOT_METHOD
#undef YREL_OLEDOC_SLOT_PROPGET
#undef YREL_OLEDOC_SLOT_PROPPUT
