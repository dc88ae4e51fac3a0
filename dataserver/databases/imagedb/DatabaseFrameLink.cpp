/*
 * Ties a frame window to its database document. Client creation finds the document and lets it
 * build its views, WM_DESTROY takes them down again, and commands left over by the frame reach the
 * document in between. GetDocument gives null before and after that span.
 */
#include "dataserver/databases/imagedb/DatabaseFrameLink.h"

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/win/WinUser.h"

BOOL CDatabaseFrameLink::OnCreateClient(CCreateContext* context) {
  m_document = context ? dynamic_cast<CDatabaseDocument*>(context->m_pCurrentDoc) : nullptr;
  if (m_document == nullptr) return FALSE;
  return m_document->CreateViewsAndBars(&m_frame);
}

void CDatabaseFrameLink::OnDestroy() {
  // Without its views the document may be gone: the frame forgets it first.
  CDatabaseDocument* document = m_document;
  m_document = nullptr;
  if (document) document->DestroyViews(&m_frame);
}

void CDatabaseFrameLink::OnMoving(const RECT* moving) {
  if (moving == nullptr) return;
  WriteProfileLong(kFirstDatabaseSection, "WindowCenterX", (moving->left + moving->right) / 2);
  WriteProfileLong(kFirstDatabaseSection, "WindowCenterY", (moving->top + moving->bottom) / 2);
}

BOOL CDatabaseFrameLink::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo, BOOL routed) {
  // The document is asked only if the frame's routing took nothing.
  return routed || (m_document && m_document->OnCmdMsg(id, code, extra, handlerInfo));
}

LRESULT CDatabaseFrameLink::WindowProc(UINT message, LPARAM lParam, const std::function<LRESULT()>& base) {
  if (message == WM_MOVING) {
    // The default step may still adjust the rectangle, so the centre is taken afterwards.
    const LRESULT result = base();
    OnMoving(reinterpret_cast<const RECT*>(lParam));
    return result;
  }
  if (message == WM_DESTROY) OnDestroy();
  return base();
}
