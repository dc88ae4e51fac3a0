#pragma once
// CDatabaseMdiChildWindow: a database window inside the data server's own
// multiple-document frame. Made by the database document template; deleted
// with its window. Main thread only.
#include "dataserver/databases/imagedb/DatabaseFrameLink.h"
#include "dataserver/display/MdiChildFrameWnd.h"

class CDatabaseMdiChildWindow : public CMDIChildFrameWnd {
  DECLARE_DYNCREATE(CDatabaseMdiChildWindow)
 public:
  CDatabaseMdiChildWindow() = default;
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  CDatabaseDocument* GetDatabaseDocument() const { return m_link.GetDocument(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CDatabaseFrameLink m_link{*this};
};
