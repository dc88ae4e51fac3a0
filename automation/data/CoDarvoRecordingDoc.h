#pragma once
// CoDarvoRecordingDoc: the recording document object (IDarvoRecordingDoc)
// over its own CDarvoRecordingDoc, handed out by the root object's scan,
// open, import and calculation members around the document the data server
// answered. Each member is one wrapper call in the member frame; Recording
// and VectorOverlay hand out new objects over the document's recording and
// overlay. GetRecordingDoc answers a checked id of this object that
// CopySubregion of another document turns back into its source. It records
// nothing.
//
// Owner: its clients' references; its wrapper holds one reference on the
// data server's document from Attach to its end. Threads: the host's main
// thread.
#include "automation/core/KqvHandle.h"
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoRecordingDoc.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"

class CoDarvoRecordingDoc : public CoDarvoObject<CoDarvoRecordingDoc, IDarvoRecordingDoc, CDarvoRecordingDoc,
                                                 &CLSID_DarvoRecordingDoc> {
 public:
  CoDarvoRecordingDoc() : CoDarvoObject("CoDarvoRecordingDoc", "RecordingDoc") {}

  // The data server's document (not a new reference), or null.
  IDispatch* GetDocument() const { return const_cast<CoDarvoRecordingDoc*>(this)->wrapper_.GetDispatch(); }
  // The live document object behind a GetRecordingDoc id, or null.
  static CoDarvoRecordingDoc* FromHandle(LONG id) { return CKqvHandle<CoDarvoRecordingDoc>::FromId(id); }

  YREL_DISP_OVERRIDES(IDARVORECORDINGDOC_MEMBERS)

 private:
  CKqvHandle<CoDarvoRecordingDoc> handle_;
};
