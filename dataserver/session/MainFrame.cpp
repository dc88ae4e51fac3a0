#include "dataserver/session/MainFrame.h"

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/session/DarvoSessionApp.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_MESSAGE(kPostedTextMessage, OnPostedTextMessage)
  ON_MESSAGE(kScanEndNoticeMessage, OnScanEndNotice)
  ON_MESSAGE(kPropertyEventMessage, OnPropertyEvent)
  ON_MESSAGE(kJobProgressNoticeMessage, OnJobProgressNotice)
END_MESSAGE_MAP()

LRESULT CMainFrame::OnPostedTextMessage(WPARAM, LPARAM lParam) { return OnPostedText(lParam); }

LRESULT CMainFrame::OnScanEndNotice(WPARAM wParam, LPARAM lParam) {
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current())
    app->DeliverScanEndNotice(reinterpret_cast<CDarvoSessionRoot*>(lParam), static_cast<LONG>(wParam));
  return 0;
}

LRESULT CMainFrame::OnPropertyEvent(WPARAM wParam, LPARAM lParam) {
  auto* record = reinterpret_cast<PropertyEventRecord*>(wParam);
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current())
    app->DeliverPropertyEvent(record, reinterpret_cast<CDarvoSessionRoot*>(lParam));
  else
    delete record;
  return 0;
}

LRESULT CMainFrame::OnJobProgressNotice(WPARAM, LPARAM lParam) {
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current())
    app->DeliverJobProgressNotice(reinterpret_cast<CDarvoSessionRoot*>(lParam));
  return 0;
}
