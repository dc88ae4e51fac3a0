#pragma once
// The frame of a server document shown in place in a container's window: a
// child of the container's window around the document's view, with the
// template's in-place server keys (LoadFrame's table: Esc for
// ID_CANCEL_EDIT_SRVR). Its bars go into the container's frames
// (OnCreateControlBars with the container's top-level frame and document
// frame as framework frames, COleCntrFrameWnd): they are laid out in the
// border space the container gives there. A resize bar (COleResizeBar)
// around the view lets the user ask the container for a new place.
//
// Ownership: made by its server document's template (CreateOleFrame) when
// the document is activated in place, destroyed when it is deactivated; it
// deletes itself with its window and owns the container frames it made.
// Threads: the window thread.
#include "platform/afx/FrameWnd.h"
#include "platform/com/OleInPlace.h"

class COleIPFrameWnd;
class COleServerDoc;

// A container's frame as the server's bars see it: their parent window and
// dock site. It is no window of its own (the container's frame is), lays
// the bars out in the border the container gives and asks for their space.
class COleCntrFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(COleCntrFrameWnd)
 public:
  COleCntrFrameWnd(COleIPFrameWnd* inPlaceFrame, HWND window, IOleInPlaceUIWindow* uiWindow);
  ~COleCntrFrameWnd() override;
  void RecalcLayout(BOOL notify = TRUE) override;
  // Shows or hides every bar the server put here (their space with them).
  void ShowBars(BOOL show);

  COleIPFrameWnd* m_pInPlaceFrame;
  IOleInPlaceUIWindow* m_lpUIWindow;  // one reference
};

class COleIPFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(COleIPFrameWnd)
 public:
  COleIPFrameWnd() = default;
  ~COleIPFrameWnd() override;

  // Makes the bars shown in the container's frames (base: none); FALSE fails the activation.
  virtual BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc);
  // Places the frame at the document's place (the container window's client pixels).
  virtual void RepositionFrame(LPCRECT position, LPCRECT clip);
  // The resize bar asks for the frame's new rectangle (the container window's client pixels).
  virtual void OnResizeChild(LPCRECT frameRect);
  // The resize bar takes the client area; the view goes inside its border.
  void RecalcLayout(BOOL notify = TRUE) override;

  // The container's frames (made by the document when the user interface is first shown).
  BOOL MakeContainerFrames(IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document);
  COleCntrFrameWnd* GetContainerFrame() const { return m_pMainFrame; }
  COleCntrFrameWnd* GetContainerDocFrame() const { return m_pDocFrame; }
  const CRect& GetItemPosition() const { return m_rectPos; }

  IOleInPlaceSite* m_lpIPSite = nullptr;  // the document's site while in place (no reference)
  COleServerDoc* m_pServerDoc = nullptr;  // the document shown, until it lets the frame go

 protected:
  COleCntrFrameWnd* m_pMainFrame = nullptr;
  COleCntrFrameWnd* m_pDocFrame = nullptr;
  CRect m_rectPos;
  CRect m_rectClip;
};
