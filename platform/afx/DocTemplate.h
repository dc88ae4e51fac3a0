#pragma once
// Document templates: how a document class, its frame class and its view
// class are made together. A single-document template reuses its one
// document and frame; a multiple-document one makes a frame per document.
//
// Ownership: the application owns its templates; a template lists its open
// documents but does not own them.
#include <vector>

#include "platform/afx/CmdTarget.h"

class CDocument;
class CFrameWnd;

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

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;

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
