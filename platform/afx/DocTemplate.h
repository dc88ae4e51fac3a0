#pragma once
// Document templates: how a document class, its frame class and its view
// class are made together. A single-document template reuses its one
// document and frame; a multiple-document one makes a frame per document.
//
// A template of container documents names the menu and keys that stand in
// the frame while an item is active in place (SetContainerInfo); one of
// server documents names the menus and keys of a document embedded in
// another program and active in place there, and the in-place frame class
// (SetServerInfo, CreateOleFrame).
//
// Ownership: the application owns its templates; a template lists its open
// documents but does not own them, and owns the menus and keys it loaded.
#include <vector>

#include "platform/afx/CmdTarget.h"

class CDocument;
class CFrameWnd;
class CWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
  ~CDocTemplate() override;

  // Opens a document from a file, or a new one for a null path; null on failure.
  virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);
  const std::vector<CDocument*>& Documents() const { return documents_; }

  // The container's in-place menu and keys (resource `inPlaceContainer`).
  void SetContainerInfo(UINT inPlaceContainer);
  // The server's menus and keys when embedded and when active in place, its
  // in-place frame class and the view class there (null: the template's).
  void SetServerInfo(UINT embedding, UINT inPlace, CRuntimeClass* inPlaceFrameClass,
                     CRuntimeClass* inPlaceViewClass = nullptr);
  // The in-place frame of a server document in `parent` (with its view when
  // asked); null on failure. The frame's menu and keys are the in-place ones.
  CFrameWnd* CreateOleFrame(CWnd* parent, CDocument* doc, BOOL createView);

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  HMENU m_hMenuInPlace = nullptr;
  HACCEL m_hAccelInPlace = nullptr;
  UINT m_nIDServerResource = 0;
  UINT m_nIDServerResourceInPlace = 0;
  HMENU m_hMenuEmbedding = nullptr;
  HACCEL m_hAccelEmbedding = nullptr;
  CRuntimeClass* m_pOleFrameClass = nullptr;
  CRuntimeClass* m_pOleViewClass = nullptr;

 protected:
  // Loads or starts the document in its new frame; on failure the frame goes.
  CDocument* Open(CDocument* doc, CFrameWnd* frame, LPCSTR path, BOOL makeVisible);
  std::vector<CDocument*> documents_;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  using CDocTemplate::CDocTemplate;
  CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
};

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  using CDocTemplate::CDocTemplate;
  CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
};
