#pragma once
// The OLE items of a macro project: the container item of an object
// embedded in the project (shown as an active document in the project's
// view), the in-place frame the project is shown in when it is itself
// embedded in another program and active in place there, and the project's
// server item, its picture and data for that program.
//
// Owner: the framework (the project's document holds its items; the
// in-place frame deletes itself with its window). Threads: the host's main thread.
#include "platform/afx/OleDocObjectItem.h"
#include "platform/afx/OleDropTarget.h"
#include "platform/afx/OleIPFrameWnd.h"
#include "platform/afx/OleResizeBar.h"
#include "platform/afx/OleServerItem.h"
#include "platform/afx/ToolBar.h"

class CKqvVbaDoc;
class CKqvVbaView;

class CKqvVbaCntrItem : public COleDocObjectItem {
  DECLARE_SERIAL(CKqvVbaCntrItem)
 public:
  explicit CKqvVbaCntrItem(CKqvVbaDoc* container = nullptr);
  CKqvVbaDoc* GetDocument() const;

  // The framework's step, then every view of the project is updated.
  void OnChange(OLE_NOTIFICATION code, DWORD param) override;
  BOOL OnChangeItemPosition(const CRect& position) override;
  // An inside-out object is hidden when its user interface goes.
  void OnDeactivateUI(BOOL undoable) override;
  // Never while the project itself is active in place in another program.
  BOOL CanActivate() override;
  void Serialize(CArchive& archive) override;
};

// The frame of a project active in place in another program: a resize bar
// and a drop target that keeps drops from falling through to the container,
// and its toolbar (resource 4) docked in the container's frame.
class CInPlaceFrame : public COleIPFrameWnd {
  DECLARE_DYNCREATE(CInPlaceFrame)
 public:
  // With the host's own resources (its keys), wherever the host is loaded.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override;

  CToolBar m_wndToolBar;
  COleResizeBar m_wndResizeBar;
  COleDropTarget m_dropTarget;

 protected:
  int OnCreate(LPCREATESTRUCTA cs);
  DECLARE_MESSAGE_MAP()
};

// The project as another program's object: 3000 x 3000 (0.01 mm), drawn as
// its first embedded object.
class CKqvVbaSrvrItem : public COleServerItem {
  DECLARE_DYNAMIC(CKqvVbaSrvrItem)
 public:
  static constexpr DWORD kContentAspect = 1;
  explicit CKqvVbaSrvrItem(CKqvVbaDoc* container);
  CKqvVbaDoc* GetDocument() const;

  BOOL OnDraw(CDC* dc, CSize& size) override;
  // 3000 x 3000 for the content aspect; the framework's answer (none) otherwise.
  BOOL OnGetExtent(DVASPECT aspect, CSize& size) override;
  // Only the document's embedded item writes or reads the document.
  void Serialize(CArchive& archive) override;
};
