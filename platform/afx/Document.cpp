/*
 * Links a document with its views in both directions and ties its lifetime to them. AddView and
 * RemoveView keep the list and the view's back pointer in step, then call OnChangedViewList, which
 * closes an auto-deleting document once the list is empty. OnCloseDocument destroys the frames,
 * clears the contents and may delete the object, so callers must not touch the document after it,
 * nor after removing the last view.
 */
#include "platform/afx/Document.h"

#include <algorithm>

#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
  for (CView* view : m_viewList) view->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title) {
  m_strTitle = title;
  for (CView* view : m_viewList)
    if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCSTR path, BOOL addToRecent) {
  m_strPathName = path;
  CString name(path);
  // ReverseFind gives -1 for a missing separator, so a bare name is taken from index 0. For
  // C:\a/b.txt the later separator is at 4 and the title becomes b.txt.
  int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  SetTitle(name.Mid(slash + 1));
  if (addToRecent && AfxGetApp()) AfxGetApp()->AddToRecentFileList(path);
}

void CDocument::AddView(CView* view) {
  m_viewList.push_back(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // A document without views ends.
  if (m_viewList.empty() && m_bAutoDelete) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const {
  // A position is a one-based index cast to a pointer, which leaves null free to mean the end.
  // With two views a walk goes 1, 2, null.
  return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& position) const {
  auto index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > m_viewList.size()) {
    position = nullptr;
    return nullptr;
  }
  CView* view = m_viewList[index - 1];
  position = index < m_viewList.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return view;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // The loop runs over a copy, so an OnUpdate that adds or removes views does not invalidate its
  // iterators.
  std::vector<CView*> views = m_viewList;
  for (CView* view : views)
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
  // Documents that keep data read it in their own override.
  DeleteContents();
  SetModifiedFlag(FALSE);
  return path != nullptr;
}

BOOL CDocument::OnSaveDocument(LPCSTR) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // closing the frames below must not delete us twice
  // A frame takes all its views with it, so the list is read afresh after each one.
  std::vector<CFrameWnd*> closed;
  for (;;) {
    CFrameWnd* next = nullptr;
    for (CView* view : m_viewList) {
      CFrameWnd* frame = view->GetParentFrame();
      // A frame already told to close is passed over even if its views are still listed; otherwise
      // the loop might not end.
      if (frame && std::find(closed.begin(), closed.end(), frame) == closed.end()) {
        next = frame;
        break;
      }
    }
    if (!next) break;
    closed.push_back(next);
    next->DestroyWindow();
  }
  // Restored only after the frames are gone: while they close, the last RemoveView must find FALSE
  // here.
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
  CString prompt;
  prompt.Format("Save changes to %s?", static_cast<LPCSTR>(name));
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      // The save's result decides whether closing goes on, so an override that returns FALSE keeps
      // the document open. A document without a path passes null.
      return OnSaveDocument(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCSTR>(m_strPathName));
    default:
      return TRUE;
  }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  // Another frame of the document keeps it open.
  for (CView* view : m_viewList)
    if (view->GetParentFrame() != frame) return TRUE;
  return SaveModified();
}
