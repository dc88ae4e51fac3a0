#pragma once
// A document: the data that views show, with its title, path and modified
// flag. Commands that views do not handle come here.
//
// Ownership: made by its template; it deletes itself when its last view
// closes (OnCloseDocument). Threads: the window thread.
#include <vector>

#include "platform/afx/CmdTarget.h"
#include "platform/afx/String.h"

class CDocTemplate;
class CFrameWnd;
class CView;

typedef struct __POSITION* POSITION;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument() = default;
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCSTR path, BOOL addToRecent = TRUE);
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR path);
  virtual BOOL OnSaveDocument(LPCSTR path);
  virtual void OnCloseDocument();
  // Asked before the document closes: a modified document asks whether to
  // save it (Yes saves, No drops the changes, Cancel keeps it open).
  // FALSE keeps the document open.
  virtual BOOL SaveModified();
  // Whether the frame may close: the last frame of the document asks SaveModified.
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void DeleteContents() {}
  virtual void OnChangedViewList();

  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  BOOL m_bAutoDelete = TRUE;
  std::vector<CView*> m_viewList;
};
