#pragma once
// CDatabaseFrameLink: what both database frame classes do alike: the
// document they show (not owned; set at client creation), which builds the
// views and bars into the frame and tears the views down with it; the
// window's centre written while the user moves it, for placing the next
// first database window; commands the view does not take go to the document.
// Embedded in its frame; main thread only.
#include <functional>

#include "platform/afx/FrameWnd.h"

class CDatabaseDocument;

// Where the centres of database windows are kept.
inline constexpr const char* kFirstDatabaseSection = "FirstDatabaseDocument";
inline constexpr const char* kOpenedDatabaseSection = "MROpenedDatabaseDocument";

class CDatabaseFrameLink {
 public:
  explicit CDatabaseFrameLink(CFrameWnd& frame) : m_frame(frame) {}

  // FALSE without a document in the context, else the document's CreateViewsAndBars.
  BOOL OnCreateClient(CCreateContext* context);
  void OnDestroy();
  void OnMoving(const RECT* moving);
  // The frame's window procedure around its base's (`base`): the moving
  // centre after the default step, the views' end before the window's.
  LRESULT WindowProc(UINT message, LPARAM lParam, const std::function<LRESULT()>& base);
  // The base's routing first, then the document.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo, BOOL routed);
  CDatabaseDocument* GetDocument() const { return m_document; }

 private:
  CFrameWnd& m_frame;
  CDatabaseDocument* m_document = nullptr;
};
