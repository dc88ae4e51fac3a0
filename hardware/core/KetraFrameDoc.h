#pragma once
// CKetraFrameDoc: the window side of a server document (CKetraDoc), the
// document its child frame and view show. KetraApplication makes it when
// the server document opens and closes it when that one goes; while the
// server document is open its client holds it, so the user cannot close
// its frame. Main window thread only; it deletes itself with its last view.
#include "platform/afx/Document.h"

namespace yrel::hardware {

class CKetraDoc;

class CKetraFrameDoc : public CDocument {
  DECLARE_DYNAMIC(CKetraFrameDoc)
 public:
  explicit CKetraFrameDoc(CKetraDoc* document);
  ~CKetraFrameDoc() override;
  CKetraDoc* ServerDocument() const { return document_; }
  // Called when the server document goes: its frame may close then.
  void ServerDocumentClosed() { document_ = nullptr; }
  BOOL CanCloseFrame(CFrameWnd* frame) override;

 private:
  CKetraDoc* document_;
};

}  // namespace yrel::hardware
