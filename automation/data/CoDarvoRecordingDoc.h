#pragma once
// CoDarvoRecordingDoc: the automation object of a recording document of the
// data server (IDarvoRecordingDoc), handed out by the root object's scan,
// recording and calculation members around the document the data server
// answered. This far it binds the document and the root; the document's
// members answer E_NOTIMPL until the recording document's own face comes.
//
// Owner: its clients' references; it holds one reference on the data
// server's document from Attach to its end. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

DEFINE_GUID(CLSID_DarvoRecordingDoc, 0x03D080C1, 0x9DC4, 0x11D3, 0xA6, 0x4A, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);

class CoDarvoRecordingDoc : public CComObjectRootEx<CComSingleThreadModel>,
                            public CComCoClass<CoDarvoRecordingDoc, &CLSID_DarvoRecordingDoc>,
                            public IDispatchImpl<IDarvoRecordingDoc>,
                            public ISupportErrorInfoImpl<&IID_IDarvoRecordingDoc>,
                            public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoDarvoRecordingDoc)
  COM_INTERFACE_ENTRY(IDarvoRecordingDoc)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  END_COM_MAP()

  CoDarvoRecordingDoc() { CoDarvoRecordingDoc::Initialize(); }
  ~CoDarvoRecordingDoc() override;
  // Binds the root and the data server's document; the document's reference
  // is taken over on success. FALSE (nothing taken) for a null argument.
  BOOL Attach(CKqvInterface* root, IDispatch* document);
  // The data server's document (not a new reference), or null.
  IDispatch* GetDocument() const { return document_; }

  void Disconnect() override;
  void Initialize() override;

  YREL_DISP_OVERRIDES(IDARVORECORDINGDOC_MEMBERS)

 private:
  CKqvInterface* root_ = nullptr;
  IDispatch* document_ = nullptr;
};
