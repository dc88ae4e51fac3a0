#pragma once
// COleFcsDocument: the automation face (IFcsDocument) of one FCS document.
// The document makes it on the first request for its dispatch and unbinds
// it when it goes; an unbound object reports "No access to image data!"
// and answers null or FALSE. While it lives the application stays locked.
//
// Owner: reference counted through its dispatch interface (the document
// holds one reference while it lives). Threads: the main thread.
#include "interfaces/fcsdisplay/IFcsDocument.h"
#include "platform/afx/InterfacePart.h"

class CFcsDocument;

class COleFcsDocument : public CCmdTarget, public AfxInterfacePart<COleFcsDocument, IFcsDocument> {
 public:
  explicit COleFcsDocument(CFcsDocument* document);
  ~COleFcsDocument() override;

  void Unbind() { m_document = nullptr; }
  CFcsDocument* GetDocument() const { return m_document; }

  YREL_DISP_OVERRIDES(IFCSDOCUMENT_MEMBERS)

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  // The bound document; null after the report when unbound.
  CFcsDocument* Document() const;

  CFcsDocument* m_document;  // not counted
};
