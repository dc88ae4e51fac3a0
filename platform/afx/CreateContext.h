#pragma once
// What a frame needs to make its view: the view's class, the document and
// the template they come from.
#include "platform/afx/CommandIds.h"
#include "platform/afx/RuntimeClass.h"

class CDocument;
class CDocTemplate;
class CView;

struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
};

// Framework ids: the first pane of a frame, the dialog bar.
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
// Sent to views (and frames) once document and view are joined.
#define WM_INITIALUPDATE 0x0364
