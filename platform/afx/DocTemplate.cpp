#include "platform/afx/DocTemplate.h"

#include <algorithm>

#include "platform/afx/Dialog.h"
#include "platform/afx/Document.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Accelerators.h"
#include "platform/win/Menus.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() {
  for (CDocument* doc : documents_) doc->m_pDocTemplate = nullptr;
  if (m_hMenuInPlace) DestroyMenu(m_hMenuInPlace);
  if (m_hAccelInPlace) DestroyAcceleratorTable(m_hAccelInPlace);
  if (m_hMenuEmbedding) DestroyMenu(m_hMenuEmbedding);
  if (m_hAccelEmbedding) DestroyAcceleratorTable(m_hAccelEmbedding);
}

void CDocTemplate::SetContainerInfo(UINT inPlaceContainer) {
  HINSTANCE resources = AfxGetResourceHandle();
  if (!m_hMenuInPlace) m_hMenuInPlace = LoadMenuA(resources, MAKEINTRESOURCE(inPlaceContainer));
  if (!m_hAccelInPlace) m_hAccelInPlace = LoadAcceleratorsA(resources, MAKEINTRESOURCE(inPlaceContainer));
}

void CDocTemplate::SetServerInfo(UINT embedding, UINT inPlace, CRuntimeClass* inPlaceFrameClass,
                                 CRuntimeClass* inPlaceViewClass) {
  HINSTANCE resources = AfxGetResourceHandle();
  m_nIDServerResource = embedding;
  m_nIDServerResourceInPlace = inPlace;
  if (!m_hMenuEmbedding) m_hMenuEmbedding = LoadMenuA(resources, MAKEINTRESOURCE(embedding));
  if (!m_hAccelEmbedding) m_hAccelEmbedding = LoadAcceleratorsA(resources, MAKEINTRESOURCE(embedding));
  m_pOleFrameClass = inPlaceFrameClass;
  m_pOleViewClass = inPlaceViewClass;
}

CFrameWnd* CDocTemplate::CreateOleFrame(CWnd* parent, CDocument* doc, BOOL createView) {
  auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pOleFrameClass ? m_pOleFrameClass->CreateObject() : nullptr);
  if (!frame) return nullptr;
  CCreateContext context;
  context.m_pNewViewClass = createView ? (m_pOleViewClass ? m_pOleViewClass : m_pViewClass) : nullptr;
  context.m_pCurrentDoc = doc;
  context.m_pNewDocTemplate = this;
  frame->m_bAutoDelete = FALSE;
  if (!frame->LoadFrame(m_nIDServerResourceInPlace, WS_CHILD | WS_CLIPSIBLINGS, parent, &context)) {
    if (frame->m_hWnd) frame->DestroyWindow();
    delete frame;
    return nullptr;
  }
  frame->m_bAutoDelete = TRUE;
  return frame;
}

CDocument* CDocTemplate::CreateNewDocument() {
  auto* doc = DYNAMIC_DOWNCAST(CDocument, m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
  if (doc) AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
  auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr);
  if (!frame) return nullptr;
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = doc;
  context.m_pNewDocTemplate = this;
  // While it is being made the frame stays ours: a window that fails in its
  // creation must not take the frame with it before we know.
  frame->m_bAutoDelete = FALSE;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
    if (frame->m_hWnd) frame->DestroyWindow();
    delete frame;
    return nullptr;
  }
  frame->m_bAutoDelete = TRUE;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* doc) {
  documents_.push_back(doc);
  doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  std::erase(documents_, doc);
  if (doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::Open(CDocument* doc, CFrameWnd* frame, LPCSTR path, BOOL makeVisible) {
  BOOL ok = path ? doc->OnOpenDocument(path) : doc->OnNewDocument();
  if (!ok) {
    frame->DestroyWindow();  // takes the views, and with the last one the document
    return nullptr;
  }
  if (path) doc->SetPathName(path);
  else if (doc->GetTitle().IsEmpty()) doc->SetTitle("Untitled");
  CWinApp* app = AfxGetApp();
  if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
  // The one document and frame are reused when they exist.
  if (!documents_.empty()) {
    CDocument* doc = documents_.front();
    BOOL ok = path ? doc->OnOpenDocument(path) : doc->OnNewDocument();
    if (!ok) return nullptr;
    if (path) doc->SetPathName(path);
    doc->UpdateAllViews(nullptr);
    return doc;
  }
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  if (!frame) {
    delete doc;
    return nullptr;
  }
  return Open(doc, frame, path, makeVisible);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  if (!frame) {
    delete doc;
    return nullptr;
  }
  return Open(doc, frame, path, makeVisible);
}
