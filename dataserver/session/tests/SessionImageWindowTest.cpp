// An image window of the session: its channel colour control offers the
// session's predefined colours (the pop-up lists them, a picked one colours
// the channel, the colours item opens their dialog), and its events reach
// the session's client.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/PredefinedChannelColorList.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/tests/CalculationSession.h"
#include "dataserver/session/tests/ClientEventNumbers.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/controls/PredefinedColorPopup.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "platform/com/DispatchCall.h"
#include "platform/registry/Registry.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/DisplayMetrics.h"

namespace {

// Opens a calculation session, makes image documents through its operations, and drives their
// windows with real mouse messages. CalculationSession supplies root, darvo and operations; SetUp
// opens it before the image window views are registered, and TearDown closes it before the factory
// is taken away. A new document's window is ready after Pump has run the posted messages, so the
// tests pump before they look for its bars or views. What a click did is then read from the
// control, the recorded interface calls or the client's event list.
class SessionImageWindowTest : public ::testing::Test, protected CalculationSession {
 protected:
  void SetUp() override {
    yrel::platform::SetDisplayMonitors({{{0, 0, 1600, 1200}, {0, 0, 1600, 1200}}});
    ASSERT_NO_FATAL_FAILURE(OpenSession());
    RegisterImageWindowViews();
  }
  void TearDown() override {
    CloseSession();
    // The factory is set on the class, not on an object, so it would otherwise stay in place for
    // the tests that follow.
    CImageWindowPart::SetFactory(nullptr);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Presses and releases three pixels inside the top left corner of the rectangle; right and
  // bottom are not read. The Pump afterwards runs what the click posted.
  static void Click(CWnd& control, const RECT& at) {
    const LPARAM point = MAKELPARAM(at.left + 3, at.top + 3);
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    control.SendMessage(WM_LBUTTONUP, 0, point);
    Pump();
  }
};

TEST_F(SessionImageWindowTest, TheChannelColourPopupOffersTheSessionsColoursAndItsItemOpensTheirDialog) {
  CPredefinedChannelColorList& colors = root->ChannelColors();
  ASSERT_TRUE(colors.AddColor(0x123456));
  // Taken after AddColor, so the count includes the new colour, whose cell is the last one: count
  // - 1.
  const int count = colors.Count();
  root->Options().SetShowChannelsToolbar(TRUE);  // the user's choice: the Channels bar shows
  CRecordingDocument* window = operations->MakeNewImageDocument(16, 16, 1, 1, 2, 1, 2, TRUE);
  ASSERT_NE(window, nullptr);
  Pump();
  CImageWindowPart* part = window->ViewManager().GetWindowPart();
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->GetBars(), nullptr);
  CChannelsDialogBar* channels = part->GetBars()->Channels();
  ASSERT_NE(channels, nullptr);
  ASSERT_NE(channels->m_selector.m_hWnd, nullptr);

  // A press on the first channel opens the pop-up of the session's colours.
  const RECT first = channels->m_selector.GetItemRect(0);
  // The press is sent without a release, because the pop-up is looked at while it is open; the
  // release goes to the pop-up itself.
  channels->m_selector.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 3, first.top + 3));
  CPredefinedColorPopup* popup = channels->m_selector.GetPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(channels->m_selector.GetPopupWindow(), nullptr) << "the pop-up opens on the session's colours";
  EXPECT_EQ(popup->GetCount(), count);
  const RECT own = popup->GetCellRect(count - 1);
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(own.left + 3, own.top + 3));
  Pump();
  EXPECT_EQ(channels->m_selector.GetChannelColor(0), static_cast<COLORREF>(0x123456)) << "the user's colour";

  // The item after the mono item edits the colours.
  yrel::platform::TakeUiCalls();
  // Items count from 0: the channels first, then the mono item at GetChannelCount(), then the
  // colours item at GetChannelCount() + 1. The calls recorded so far were dropped just before, so
  // a dialog found below comes from this click.
  Click(channels->m_selector, channels->m_selector.GetItemRect(channels->m_selector.GetChannelCount() + 1));
  bool dialog = false;
  for (const auto& call : yrel::platform::TakeUiCalls())
    dialog |= call.kind == yrel::platform::UiKind::Dialog && call.caption == "Channel Colors";
  EXPECT_TRUE(dialog) << "the colours' dialog ran";
}

TEST_F(SessionImageWindowTest, ImageWindowEventsAClientSwitchedOnAndDisplaySwitchesReachItsHandler) {
  EventNumbers events;
  SHORT ok = 0;
  ASSERT_EQ(darvo->SetEventHandler(&events, &ok), S_OK);
  CRecordingDocument* window = operations->MakeNewImageDocument(16, 16, 4, 1, 1, 1, 2, TRUE);
  ASSERT_NE(window, nullptr);
  Pump();
  IDispatch* object = window->GetAutomationObject();
  ASSERT_NE(object, nullptr);
  // The macro's call: presses are told, releases not.
  VARIANT args[2] = {};
  args[0].vt = VT_I4, args[0].lVal = 203;
  args[1].vt = VT_BOOL, args[1].boolVal = VARIANT_TRUE;
  VARIANT done{};
  ASSERT_EQ(yrel::com::DispatchInvoke(object, 8, DISPATCH_METHOD, args, 2, &done), S_OK);
  // The automation object came with a reference for the caller.
  object->Release();
  auto* handle = dynamic_cast<CWindowModeView*>(window->ViewManager().GetCurrentView());
  ASSERT_NE(handle, nullptr);
  CWnd* view = handle->GetView();
  ASSERT_NE(view, nullptr);
  RECT client{};
  ::GetClientRect(view->m_hWnd, &client);
  // Opening the window may have told events already; the comparison below wants the click's alone.
  events.events.clear();
  // Click reads left and top only, so this rectangle stands for a point near the middle of the
  // view.
  Click(*view, RECT{client.right / 2, client.bottom / 2, 0, 0});
  EXPECT_EQ(events.events, std::vector<LONG>{203}) << "the press, not the release";

  events.events.clear();
  ASSERT_TRUE(window->SwitchDisplayMode(eDisplayModeGallery, 0));
  Pump();
  // Searched for rather than compared as a whole list, since the switch may tell other events
  // besides 205.
  EXPECT_NE(std::find(events.events.begin(), events.events.end(), 205L), events.events.end())
      << "the switched display is told";
  darvo->ReleaseEventHandler();
}

}  // namespace
