/*
 * Tests a concrete dialog bar and a dialog view inside a real frame made by a document template.
 * The fixture opens a new document to get frame and view, and tests that need a bar create it with
 * MakeBar. They then send window messages and compare what the bar, its bound value and the frame
 * recorded. Posted messages take effect only when Drain runs, so checks that depend on them come
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/dialogs/ExtendedDialogBar.h"
#include "dataserver/dialogs/ExtendedDialogView.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/afx/Afx.h"
#include "platform/win/VirtualKeys.h"

namespace {

constexpr int kZoomEdit = 3828, kZoomSlider = 3829, kLiveCheck = 4051;  // ids with module strings: tool tips
constexpr UINT kBarId = 0xE810;

class BarFrame : public CFrameWnd {
  DECLARE_DYNCREATE(BarFrame)
 public:
  std::vector<std::pair<UINT, int>> commands;  // id, code that reached the frame
  // Records the command before the normal routing. Update queries such as CN_UPDATE_COMMAND_UI
  // carry another code and stay out of the list, so tests can count its entries.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override {
    if (code == 0 || code == BN_CLICKED) commands.emplace_back(id, code);
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
  }
};
IMPLEMENT_DYNCREATE(BarFrame, CFrameWnd)

class BarDocument : public CDocument {
  DECLARE_DYNCREATE(BarDocument)
};
IMPLEMENT_DYNCREATE(BarDocument, CDocument)

class ControlView : public CExtendedDialogView {
  DECLARE_DYNCREATE(ControlView)
};
IMPLEMENT_DYNCREATE(ControlView, CExtendedDialogView)

// A concrete bar: an edit with a slider bound to a zoom factor, a check box,
// laid out one above the other.
class ZoomBar : public CExtendedDialogBar {
 public:
  std::vector<std::pair<int, int>> asked;  // CalcLayout's arguments
  double zoom = 2;
  int ownClicks = 0;
  CSliderCtrl slider;

  BOOL Create(CWnd* parent, DWORD style, UINT id) override {
    // The bar's window must exist first, since the controls become its children.
    if (!CExtendedDialogBar::Create(parent, style, id)) return FALSE;
    if (!m_helper.CreateNumericEdit(nullptr, kZoomEdit, WS_BORDER, 0) ||
        !m_helper.CreateSlider(&slider, kZoomSlider, 0, 0, 1, 100) ||
        !m_helper.CreateCheckBox(nullptr, kLiveCheck, 0, 0, kLiveCheck))
      return FALSE;
    // Binds zoom to the edit and the slider, with 0 for no spin control: resolution 0.5, scale 1,
    // range 1 to 100, a step of 0.5 and a page of 5. The slider counts in units of the resolution,
    // so a zoom of 2.5 stands at position 5.
    return m_helper.AddDoubleControl(&zoom, kZoomEdit, kZoomSlider, 0, 0.5, 1, 1, 100, 0.5, 5);
  }
  // Logs what it was asked and answers with a fixed size, so the docking tests can tell the width
  // 54 from the height 40 in whatever the bar does with it.
  CSize CalcLayout(int width, int height) override {
    asked.emplace_back(width, height);
    m_helper.MoveControl(this, kZoomEdit, RECT{2, 2, 50, 22});
    m_helper.MoveControl(this, kZoomSlider, RECT{2, 26, 50, 126});
    return CSize(54, 40);
  }
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override {
    if (id == static_cast<UINT>(kLiveCheck) && code == BN_CLICKED) ++ownClicks;
    return CExtendedDialogBar::OnCmdMsg(id, code, extra, info);
  }
  // The slider is a member and needs no delete, so it is not in the list. The lookup goes through
  // m_hWnd, so the bar's window must still exist at this point.
  ~ZoomBar() override {
    // The controls made without an object belong to the bar.
    for (int id : {kZoomEdit, kLiveCheck})
      if (CWnd* w = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id))) {
        w->DestroyWindow();
        delete w;
      }
  }
};

class DialogBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->AddDocTemplate(
        new CSingleDocTemplate(1, RUNTIME_CLASS(BarDocument), RUNTIME_CLASS(BarFrame), RUNTIME_CLASS(ControlView)));
    // Creates document, frame and view from the template just added; the frame becomes the main
    // window.
    app->OnFileNew();
    frame = DYNAMIC_DOWNCAST(BarFrame, app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    // The bar goes before its frame: destroying the frame would take the bar's window along, and
    // ~ZoomBar could no longer find the controls it has to delete.
    bar.reset();
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    Drain();
    ReportingTest::TearDown();
  }
  // Dispatches what is waiting and returns once the queue is empty. A WM_QUIT is removed without
  // being dispatched, so it does not end the loop early.
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessageA(&msg);
  }
  ZoomBar& MakeBar(DWORD style) {
    bar = std::make_unique<ZoomBar>();
    EXPECT_TRUE(bar->Create(frame, style, kBarId));
    return *bar;
  }
  BarFrame* frame = nullptr;
  std::unique_ptr<ZoomBar> bar;
};

}  // namespace

// Each step is checked twice: by the size that results, and by the last pair of arguments
// CalcLayout received. Docked at the left the bar passes (55, 350); moved to the top it passes the
// pair the other way round.
TEST_F(DialogBarTest, ADockedBarAsksItsLayoutForTheEdgeItIsDockedAt) {
  ZoomBar& zoomBar = MakeBar(CBRS_LEFT | WS_VISIBLE);
  ASSERT_FALSE(zoomBar.asked.empty());
  EXPECT_EQ(zoomBar.asked.back(), std::make_pair(55, 350));
  RECT r;
  zoomBar.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 54);  // the width the layout asked for
  frame->DockControlBar(&zoomBar, CBRS_ALIGN_TOP);
  EXPECT_EQ(zoomBar.asked.back(), std::make_pair(350, 55));
  zoomBar.GetWindowRect(&r);
  EXPECT_EQ(r.bottom - r.top, 40);
  zoomBar.SetDockLengthHint(200);
  EXPECT_EQ(zoomBar.asked.back(), std::make_pair(55, 200));
  // Asking for a floating size goes through CalcLayout too. The height query passes (0, 1) and
  // returns the 40, the horizontal one passes (1, 0) and returns the 54.
  EXPECT_EQ(zoomBar.GetFloatingHeight(), 40);
  EXPECT_EQ(zoomBar.asked.back(), std::make_pair(0, 1));
  EXPECT_EQ(zoomBar.CalcDynamicLayout(-1, LM_HORZ).cx, 54);
  EXPECT_EQ(zoomBar.asked.back(), std::make_pair(1, 0));
  // The controls were made with the bar's font, and the bar carries its id.
  EXPECT_EQ(reinterpret_cast<HFONT>(::SendDlgItemMessageA(zoomBar.m_hWnd, kZoomEdit, WM_GETFONT, 0, 0)),
            static_cast<HFONT>(zoomBar.m_helper.Font()));
  EXPECT_EQ(zoomBar.GetDlgCtrlID(), static_cast<int>(kBarId));
  EXPECT_EQ(zoomBar.GetBarId(), kBarId);
}

TEST_F(DialogBarTest, ABarCreatedWithoutVisibleStaysHidden) {
  ZoomBar& zoomBar = MakeBar(CBRS_TOP);
  EXPECT_FALSE(zoomBar.GetStyle() & WS_VISIBLE);
  // The last argument asks for no delay, so the style can be read straight after the call.
  frame->ShowControlBar(&zoomBar, TRUE, FALSE);
  EXPECT_TRUE(zoomBar.GetStyle() & WS_VISIBLE);
}

TEST_F(DialogBarTest, BoundFieldOfABarStepsWithItsKeysAndTellsTheFrame) {
  ZoomBar& zoomBar = MakeBar(CBRS_TOP | WS_VISIBLE);
  HWND edit = ::GetDlgItem(zoomBar.m_hWnd, kZoomEdit);
  ASSERT_TRUE(CWnd::FromHandlePermanent(edit)->IsKindOf(RUNTIME_CLASS(CEdit)));
  // The numeric edit reports Up to the bar, which steps the value once.
  ::SendMessageA(edit, WM_KEYDOWN, VK_UP, 0);
  ::SendMessageA(edit, WM_KEYUP, VK_UP, 0);
  // One press adds the step once: 2 + 0.5 = 2.5. The key's release must not add another.
  EXPECT_DOUBLE_EQ(zoomBar.zoom, 2.5);
  EXPECT_EQ(::SendDlgItemMessageA(zoomBar.m_hWnd, kZoomSlider, TBM_GETPOS, 0, 0), 5);
  char text[16] = {};
  ::GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "2.5");
  // The frame is looked at after draining, so a posted notification has arrived by then.
  Drain();
  // The changed value reaches the frame as a command with code 0.
  ASSERT_FALSE(frame->commands.empty());
  EXPECT_EQ(frame->commands.back(), std::make_pair(static_cast<UINT>(kZoomEdit), 0));

  // A click on the check box reaches the bar's handlers and the frame.
  frame->commands.clear();
  ::SendMessageA(zoomBar.m_hWnd, WM_COMMAND, MAKEWPARAM(kLiveCheck, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(zoomBar.m_hWnd, kLiveCheck)));
  Drain();
  EXPECT_EQ(zoomBar.ownClicks, 1);
  // Exactly one entry: the click must reach the frame, but not twice.
  ASSERT_EQ(frame->commands.size(), 1u);
  EXPECT_EQ(frame->commands[0], std::make_pair(static_cast<UINT>(kLiveCheck), static_cast<int>(BN_CLICKED)));
}

// The messages go straight to the bar, so its own handling is tested whichever control lies at the
// point. The framework's control bars normally start a drag on such a click.
TEST_F(DialogBarTest, ClicksOnTheBackgroundDoNotDragTheBar) {
  ZoomBar& zoomBar = MakeBar(CBRS_TOP | WS_VISIBLE);
  RECT before, after;
  zoomBar.GetWindowRect(&before);
  EXPECT_EQ(zoomBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30)), 0);
  // A drag would capture the mouse, so no capture means none has begun.
  EXPECT_NE(::GetCapture(), zoomBar.m_hWnd);
  zoomBar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 200));
  zoomBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
  zoomBar.GetWindowRect(&after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(zoomBar.RepeatLayout(), 0);
}

TEST_F(DialogBarTest, ToolTipsNameTheControlUnderThePointAndTakeItsModuleString) {
  ZoomBar& zoomBar = MakeBar(CBRS_TOP | WS_VISIBLE);
  // Places the controls at known spots: the edit spans 2 to 50 across and 2 to 22 down, the slider
  // 26 to 126 down. So (10, 10) hits the edit, (40, 60) the slider, and (300, 30) neither.
  zoomBar.CalcLayout(0, 0);
  TOOLINFOA info{};
  EXPECT_EQ(zoomBar.OnToolHitTest(POINT{10, 10}, &info), kZoomEdit);
  EXPECT_EQ(info.hwnd, zoomBar.m_hWnd);
  EXPECT_EQ(info.uId, static_cast<UINT_PTR>(kZoomEdit));
  EXPECT_TRUE(info.uFlags & TTF_CENTERTIP);
  // This value makes the tool tip ask for its text with TTN_NEEDTEXT, which the second half of the
  // test answers through OnNotify.
  EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKA);
  EXPECT_EQ(info.rect.left, 2);
  EXPECT_EQ(info.rect.bottom, 22);
  EXPECT_EQ(zoomBar.OnToolHitTest(POINT{40, 60}, nullptr), kZoomSlider);
  EXPECT_EQ(zoomBar.OnToolHitTest(POINT{300, 30}, nullptr), -1);

  NMTTDISPINFOA tip{};
  tip.hdr = NMHDR{nullptr, static_cast<UINT_PTR>(kZoomEdit), TTN_NEEDTEXT};
  LRESULT result = 0;
  ASSERT_TRUE(zoomBar.OnNotify(0, reinterpret_cast<LPARAM>(&tip), &result));
  EXPECT_STREQ(tip.szText, "Bleach end");
  // With this flag idFrom holds a window handle, not a control id, so the bar must not look up a
  // string for it.
  tip.uFlags = TTF_IDISHWND;
  EXPECT_FALSE(zoomBar.OnNotify(0, reinterpret_cast<LPARAM>(&tip), &result));
}

TEST_F(DialogBarTest, ADialogViewFromTheTemplateUsesItsOwnFontAndCommitsOnEnter) {
  auto* view = DYNAMIC_DOWNCAST(ControlView, frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  HFONT font = reinterpret_cast<HFONT>(view->SendMessage(WM_GETFONT));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font, static_cast<HFONT>(view->m_helper.Font()));
  LOGFONTA log{};
  ASSERT_TRUE(::GetObjectA(font, sizeof log, &log));
  EXPECT_STREQ(log.lfFaceName, "MS Sans Serif");
  // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign asks for character height, not cell
  // height.
  EXPECT_EQ(log.lfHeight, -11);  // 8 points at 96 dots per inch

  double gain = 10;
  CEdit* edit = view->m_helper.CreateNumericEdit(nullptr, kZoomEdit, WS_BORDER, 0);
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(view->m_helper.AddDoubleControl(&gain, kZoomEdit, 0, 0, 1, 1, 0, 100, 1, 10));
  edit->SetWindowText("42");
  // Setting the text from the program leaves the field unmodified, and Enter would then commit
  // nothing.
  edit->SendMessage(EM_SETMODIFY, TRUE);
  edit->SendMessage(WM_CHAR, VK_RETURN);
  Drain();  // Enter in a modified field commits it without leaving it
  EXPECT_DOUBLE_EQ(gain, 42);
  // The edit was made without an object of the caller's, so the test destroys and deletes it, as
  // ~ZoomBar does.
  edit->DestroyWindow();
  delete edit;
}

TEST_F(DialogBarTest, ErasingTheBarLeavesItsControlsUntouched) {
  ZoomBar& zoomBar = MakeBar(CBRS_TOP | WS_VISIBLE);
  zoomBar.CalcLayout(0, 0);
  RECT client;
  zoomBar.GetClientRect(&client);
  DibCanvas canvas(client.right, client.bottom);
  // The marker colour survives wherever the bar does not paint, so it shows which parts the
  // erasing left out.
  canvas.Fill(RGB(1, 2, 3));
  zoomBar.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()));
  EXPECT_EQ(canvas.At(10, 10), RGB(1, 2, 3));          // under the edit
  EXPECT_NE(canvas.At(client.right - 2, 5), RGB(1, 2, 3));  // background
}
