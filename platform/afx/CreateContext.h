#pragma once
// What a frame needs to make its view: the view's class, the document and
// the template they come from.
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

// Framework ids: the first pane of a frame, the dialog bar, print commands.
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_APP_EXIT 0xE141
// Sent to views (and frames) once document and view are joined.
#define WM_INITIALUPDATE 0x0364
