/*
 * Keeps a frame open while its server document is set, leaves the decision to CDocument
 * afterwards, and tells KetraApplication when the window document is destroyed.
 */
#include "hardware/core/KetraFrameDoc.h"

#include "hardware/core/KetraApp.h"

namespace yrel::hardware {

IMPLEMENT_DYNAMIC(CKetraFrameDoc, CDocument)

CKetraFrameDoc::CKetraFrameDoc(CKetraDoc* document) : document_(document) { m_strTitle = "Ketra"; }

CKetraFrameDoc::~CKetraFrameDoc() { KetraApplication::WindowDocumentGone(this); }

BOOL CKetraFrameDoc::CanCloseFrame(CFrameWnd* frame) {
  return document_ ? FALSE : CDocument::CanCloseFrame(frame);
}

}  // namespace yrel::hardware
