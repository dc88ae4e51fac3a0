#pragma once
// CDatabaseVbFrameWindow: a top-level database window, used while a client
// drives the data server through automation. Made by the database document
// template; deleted with its window. Main thread only.
#include "dataserver/databases/imagedb/DatabaseFrameLink.h"
#include "dataserver/display/VbFrameWindow.h"

class CDatabaseVbFrameWindow : public CVbFrameWindow {
  DECLARE_DYNCREATE(CDatabaseVbFrameWindow)
 public:
  CDatabaseVbFrameWindow() = default;
  BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
  CDatabaseDocument* GetDatabaseDocument() const { return m_link.GetDocument(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CDatabaseFrameLink m_link{*this};
};
