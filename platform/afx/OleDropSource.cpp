/*
 * Answers OLE's questions during a drag from the key state and two configurable button masks, with
 * the nested interface forwarding to virtual methods.
 */
#include "platform/afx/OleDropSource.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropSource, CCmdTarget)
  INTERFACE_MEMBER(COleDropSource, IID_IDropSource, m_xDropSource)
END_INTERFACE_MAP()

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
  // Cancel is tested first: with both buttons down the default masks cancel, not continue.
  if (bEscapePressed || (dwKeyState & m_dwButtonCancel)) return DRAGDROP_S_CANCEL;
  return dwKeyState & m_dwButtonDrop ? S_OK : DRAGDROP_S_DROP;
}

// Leaves the cursors to OLE.
SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

HRESULT COleDropSource::XDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  return static_cast<COleDropSource*>(m_pOuter)->QueryContinueDrag(escapePressed, keyState);
}

HRESULT COleDropSource::XDropSource::GiveFeedback(DWORD effect) {
  return static_cast<COleDropSource*>(m_pOuter)->GiveFeedback(effect);
}
