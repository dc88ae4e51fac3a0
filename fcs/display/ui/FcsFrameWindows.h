#pragma once
// The frames of an FCS document window: CFcsVbFrameWindow, owned by the host
// program's window, and CFcsMdiChildWindow, an MDI child of the library's
// main frame. A frame holds no views of its own: when its client area is
// made it hands itself to its document, whose view manager builds the
// views and bars in it. It then posts a 100 ms tick (3627) to the current
// view, makes its document the current one when it is activated, keeps
// its size and centre in "FirstFcsDocument" while it is moved or sized, and
// lets the document release its jobs and views when it is destroyed.
//
// Owner: the framework (made by runtime class, deleted with its window).
// Threads: the main thread.
#include "dataserver/display/VbFrameWindow.h"
#include "fcs/display/CorvistoResource.h"
#include "platform/afx/MdiChildWnd.h"

class CFrameWnd;
class CWnd;
struct CCreateContext;

class IFcsData;
class CFcsViewManager;

enum FcsDocumentOrigin { kFcsOriginOther = 0, kFcsOriginRawDataFile = 3 };

// What a document frame asks of its document.
class IFcsFrameDocument {
 public:
  virtual ~IFcsFrameDocument() = default;
  // The view manager builds the frame's views and bars in the mode.
  virtual BOOL AttachFrame(CFrameWnd* frame, int mode) = 0;
  // The view of the current mode; null when there is none.
  virtual CWnd* GetCurrentView() = 0;
  // Running jobs stop or pass to the root object's job list.
  virtual void ReleaseJobs() = 0;
  // The view manager lets go of the frame and destroys its views.
  virtual void DetachFrame(CFrameWnd* frame) = 0;
  virtual void MakeCurrentDocument() = 0;
  // The document's FCS data; null when it has none.
  virtual IFcsData* GetFcsData() { return nullptr; }
  // The document's window set; null when it has none.
  virtual CFcsViewManager* GetViewManager() { return nullptr; }
  // An entry's excluded flag changed: what depends on it is worked out
  // again (nothing here).
  virtual void OnEntryExcludedChanged(int g, int repeat) {
    (void)g;
    (void)repeat;
  }
  // Where the document's data came from (kFcsOriginRawDataFile: correlated
  // from a raw photon file, which it can then correlate again).
  virtual int GetOrigin() const { return kFcsOriginOther; }
  // Correlates its raw photon file again in place of its data; FALSE, and
  // the data kept, when it has none or that fails (reported).
  virtual BOOL ReloadRawData() { return FALSE; }
};

inline constexpr UINT_PTR kFcsFrameTick = 3627;
inline constexpr UINT kFcsFrameTickPeriodMs = 100;

// The display mode a frame opens in for the view class it is made with.
int FcsDisplayModeOfViewClass(const CRuntimeClass* viewClass);

// What both frames do alike.
class CFcsFrameLink {
 public:
  // Client-area creation: the document from the context, the tick, the
  // attach; FALSE (and no document) when one of them is missing or fails.
  BOOL Create(CFrameWnd* frame, CCreateContext* context);
  void Tick(CFrameWnd* frame, WPARAM id);
  void Destroy(CFrameWnd* frame);
  void Activated();
  // The four "FirstFcsDocument" keys from a proposed frame rectangle.
  static void StoreGeometry(const RECT* rect);

  IFcsFrameDocument* GetDocument() const { return m_document; }
  UINT_PTR GetTimerId() const { return m_timerId; }

 private:
  IFcsFrameDocument* m_document = nullptr;
  UINT_PTR m_timerId = 0;
};

// Its views hear 1147 before the window goes.
class CFcsVbFrameWindow : public CVbFrameWindow {
  DECLARE_DYNCREATE(CFcsVbFrameWindow)
 public:
  static constexpr UINT kDestroyCommand = ID_FCS_FRAME_DESTROY;
  CFcsVbFrameWindow() : CVbFrameWindow(kDestroyCommand) {}
  IFcsFrameDocument* GetFcsDocument() const { return m_link.GetDocument(); }
  UINT_PTR GetTimerId() const { return m_link.GetTimerId(); }

 protected:
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CFcsFrameLink m_link;
};

class CFcsMdiChildWindow : public CMDIChildWnd {
  DECLARE_DYNCREATE(CFcsMdiChildWindow)
 public:
  IFcsFrameDocument* GetFcsDocument() const { return m_link.GetDocument(); }
  UINT_PTR GetTimerId() const { return m_link.GetTimerId(); }

 protected:
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CFcsFrameLink m_link;
};
