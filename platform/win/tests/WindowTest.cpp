/*
 * Drives the window layer through the Win32 calls a program makes, then checks which messages the
 * windows got, where they ended up and which one holds activation, focus or capture. Most windows
 * come from Make, and their messages land in the one shared recorder. A test therefore clears the
 * log after its set-up, acts, and compares what was logged since or asks the API. A reply set with
 * Answer stays in force until ClearAnswers, which the fixture also calls. Injected mouse input is
 * checked after DrainQueue has dispatched it.
 */
#include <algorithm>

#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

using WindowTest = WinTest;
using Messages = std::vector<UINT>;

TEST_F(WindowTest, CreationSendsTheWindowsSequenceAndShowsVisibleWindows) {
  HWND hwnd = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_TRUE(hwnd);
  // The log is narrowed to the listed messages and compared in order, so others sent in between,
  // such as those of activation, do not matter.
  EXPECT_EQ(recorder().Messages(hwnd, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
            (Messages{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetActiveWindow(), hwnd);
  char text[16];
  // The returned length leaves out the terminating null, hence 4 for a buffer of 16.
  EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 4);
  EXPECT_STREQ(text, "test");
}

TEST_F(WindowTest, PlacementsBeyondTheCoordinateRangeAreHeldToIt) {
  HWND hwnd = Make(nullptr, WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(hwnd);
  // Position and size are each held to a signed 16-bit range before they are added, and a negative
  // size counts as 0. So x 1869573999 becomes 32767, the width also 32767, and the right edge
  // 65534. In the second case the width -5 leaves right equal to left, and the bottom is -32768 +
  // 32767 = -1.
  struct Case {
    int x, y, cx, cy;
    RECT expected;
  } cases[] = {
      {1869573999, 10, 1493172342, 20, {32767, 10, 65534, 30}},
      {-2000000000, -2000000000, -5, 2000000000, {-32768, -32768, -32768, -1}},
      {100, 200, 300, 400, {100, 200, 400, 600}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(MoveWindow(hwnd, c.x, c.y, c.cx, c.cy, FALSE));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(r.left, c.expected.left) << c.x;
    EXPECT_EQ(r.top, c.expected.top) << c.y;
    EXPECT_EQ(r.right, c.expected.right) << c.cx;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.cy;
  }
}

TEST_F(WindowTest, CreateRefusedByTheProcedureReturnsNullAndDestroysTheWindow) {
  // A WM_CREATE answer of -1 makes CreateWindowEx give up: the half-made window is destroyed and
  // the caller gets null.
  recorder().Answer(WM_CREATE, [](HWND, WPARAM, LPARAM) { return static_cast<LRESULT>(-1); });
  size_t before = yrel::platform::LiveWindowCount();
  HWND hwnd = Make();
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(yrel::platform::LiveWindowCount(), before);
  // No handle came back to ask by, so the log is searched with null instead of a window. The
  // window still has to see both destroy messages, since its procedure may have set things up
  // before refusing.
  auto log = recorder().Messages(nullptr, {WM_CREATE, WM_DESTROY, WM_NCDESTROY});
  EXPECT_EQ(log, (Messages{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTest, UnknownClassAndChildWithoutParentFailWithWin32Errors) {
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  // 1407 is ERROR_CANNOT_FIND_WND_CLASS. The error is read straight after the failed call, before
  // another call can overwrite it.
  EXPECT_EQ(GetLastError(), 1407u);
  // The class has to be known before the next call, or that call would fail on the class and not
  // on the missing parent, which gives 1406, ERROR_TLW_WITH_WSCHILD.
  yrel::testing::MessageRecorder::Register();
  EXPECT_EQ(CreateWindowExA(0, yrel::testing::MessageRecorder::kClassName, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), 1406u);
}

TEST_F(WindowTest, DestroyTellsParentBeforeChildrenAndFinishesChildrenFirst) {
  HWND parent = Make();
  HWND child = Make(parent, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, 5);
  HWND grandchild = Make(child, WS_CHILD | WS_VISIBLE, RECT{0, 0, 5, 5}, 6);
  recorder().Clear();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (auto& m : recorder().Log())
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.emplace_back(m.hwnd, m.message);
  // WM_DESTROY travels down the tree and WM_NCDESTROY back up. A parent can thus still reach its
  // children while it handles WM_DESTROY, and they are finished by the time its own WM_NCDESTROY
  // arrives.
  std::vector<std::pair<HWND, UINT>> expected = {{parent, WM_DESTROY},       {child, WM_DESTROY},
                                                 {grandchild, WM_DESTROY},   {grandchild, WM_NCDESTROY},
                                                 {child, WM_NCDESTROY},      {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowTest, OwnedWindowsAreDestroyedWithTheirOwner) {
  HWND owner = Make();
  // Without WS_CHILD the window passed as parent becomes the owner: the popup is a top-level
  // window, and GetParent still reports the owner for it.
  HWND popup = Make(owner, WS_POPUP);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(popup), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
}

TEST_F(WindowTest, TopLevelZOrderPutsTheNewestFirstAndChildrenKeepCreationOrder) {
  HWND a = Make();
  HWND b = Make();
  HWND c = Make();
  std::vector<HWND> walk;
  // The walk covers the whole desktop, so it keeps just the three windows made here and their
  // relative order.
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h == a || h == b || h == c) walk.push_back(h);
  EXPECT_EQ(walk, (std::vector<HWND>{c, b, a}));
  // The flags leave position, size and activation alone, so the zeros are ignored and the call
  // changes the z-order only: c, b, a becomes b, a, c.
  SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  walk.clear();
  // The desktop's first child is the top-level window highest in z-order, so this walk has the
  // same start as GetTopWindow(nullptr).
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h == a || h == b || h == c) walk.push_back(h);
  EXPECT_EQ(walk, (std::vector<HWND>{b, a, c}));

  // A new child goes behind its siblings, unlike a new top-level window, which goes in front.
  // GW_CHILD therefore finds the first one made.
  HWND first = Make(a, WS_CHILD, RECT{0, 0, 1, 1}, 1);
  HWND second = Make(a, WS_CHILD, RECT{0, 0, 1, 1}, 2);
  EXPECT_EQ(GetWindow(a, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetDlgItem(a, 2), second);
  EXPECT_EQ(GetDlgCtrlID(second), 2);
  EXPECT_TRUE(IsChild(a, second));
  EXPECT_FALSE(IsChild(b, second));
}

TEST_F(WindowTest, ClientAreaFollowsTheNonClientMetricsOfTheStyles) {
  // The expected sizes are 300 x 200 less what each style takes: 1 pixel a side for a plain
  // border, 4 a side plus a caption of 19 for the sizing frame, 3 a side plus the caption for a
  // fixed one, 2 a side for the client edge and 16 for each scroll bar. The overlapped window
  // keeps 300 - 8 = 292 by 200 - 8 - 19 = 173.
  struct Case {
    DWORD style;
    DWORD exStyle;
    int clientWidth;
    int clientHeight;
  };
  // A 300 x 200 window.
  const Case cases[] = {
      {WS_POPUP, 0, 300, 200},
      {WS_POPUP | WS_BORDER, 0, 298, 198},
      {WS_OVERLAPPEDWINDOW, 0, 292, 200 - 8 - 19},
      {WS_POPUP | WS_CAPTION, 0, 294, 200 - 6 - 19},
      {WS_CHILD, WS_EX_CLIENTEDGE, 296, 196},
      {WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, 284, 184},
  };
  HWND parent = Make();
  for (auto& c : cases) {
    // Make takes no extended style, so these windows are created directly and destroyed at the end
    // of each pass.
    HWND hwnd = CreateWindowExA(c.exStyle, yrel::testing::MessageRecorder::kClassName, "", c.style, 0, 0, 300, 200,
                                (c.style & WS_CHILD) ? parent : nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, c.clientWidth) << std::hex << c.style;
    EXPECT_EQ(client.bottom, c.clientHeight) << std::hex << c.style;
    RECT adjusted{0, 0, client.right, client.bottom};
    // AdjustWindowRectEx goes the other way, from client area to window, and must come back to
    // 300. It takes no account of scroll bars, so the case that has them is left out.
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
      EXPECT_EQ(adjusted.right - adjusted.left, 300);
    }
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowTest, MovingAndSizingSendWindowsParameters) {
  // A bare popup has no frame, so its client area starts at its own corner, 100, 50 on the screen.
  // The sums below rest on that.
  HWND parent = Make(nullptr, WS_POPUP, RECT{100, 50, 500, 450});
  HWND child = Make(parent, WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, 7);
  recorder().Clear();
  MoveWindow(child, 20, 30, 80, 50, TRUE);
  LPARAM size = 0, move = 0;
  for (auto& m : recorder().Log()) {
    if (m.hwnd != child) continue;
    if (m.message == WM_SIZE) size = m.lParam;
    if (m.message == WM_MOVE) move = m.lParam;
  }
  // WM_SIZE carries the client size, which equals the window's 80 x 50 as this child has no
  // border. WM_MOVE carries the place within the parent's client area, not on the screen.
  EXPECT_EQ(LOWORD(size), 80);
  EXPECT_EQ(HIWORD(size), 50);
  EXPECT_EQ(LOWORD(move), 20);
  EXPECT_EQ(HIWORD(move), 30);
  RECT r;
  GetWindowRect(child, &r);
  // Screen position is the parent's corner plus the child's offset: 100 + 20 = 120 and 50 + 30 =
  // 80.
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 80);
  POINT p{1, 2};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 121);
  EXPECT_EQ(p.y, 82);
  POINT q{121, 82};
  // A null source window means screen coordinates: 121 - 100 = 21 and 82 - 50 = 32.
  MapWindowPoints(nullptr, parent, &q, 1);
  EXPECT_EQ(q.x, 21);
  EXPECT_EQ(q.y, 32);
}

TEST_F(WindowTest, DeferredMovesApplyTogetherAtTheEnd) {
  HWND parent = Make(nullptr, WS_POPUP);
  HWND a = Make(parent, WS_CHILD, RECT{0, 0, 10, 10}, 1);
  HWND b = Make(parent, WS_CHILD, RECT{0, 0, 10, 10}, 2);
  // The count is only the room to start with; a batch may hold fewer moves, here two.
  HDWP batch = BeginDeferWindowPos(100);
  // Each call may hand back a different batch handle, so the result has to replace the old one.
  batch = DeferWindowPos(batch, a, nullptr, 5, 5, 20, 20, SWP_NOZORDER);
  batch = DeferWindowPos(batch, b, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RECT r;
  GetWindowRect(a, &r);
  EXPECT_EQ(r.right - r.left, 10) << "nothing moves before the batch ends";
  EXPECT_TRUE(EndDeferWindowPos(batch));
  GetWindowRect(a, &r);
  EXPECT_EQ(r.right - r.left, 20);
  // The parent was made hidden, so b does not count as visible although its own WS_VISIBLE bit is
  // now set. IsWindowVisible looks at the ancestors too, which is why the style is checked
  // separately.
  EXPECT_TRUE(IsWindowVisible(b) == IsWindowVisible(parent));
  EXPECT_TRUE(GetWindowLongPtrA(b, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowTest, FocusChangesSendKillAndSetFocusWithTheOtherWindow) {
  HWND top = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND a = Make(top, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, 1);
  HWND b = Make(top, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, 2);
  SetFocus(a);
  recorder().Clear();
  // SetFocus returns the window that had the focus before. The loser is told first, and each
  // message names the other window in wParam.
  EXPECT_EQ(SetFocus(b), a);
  auto log = recorder().Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].hwnd, a);
  EXPECT_EQ(log[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(log[0].wParam), b);
  EXPECT_EQ(log[1].hwnd, b);
  EXPECT_EQ(log[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(log[1].wParam), a);
  EXPECT_EQ(GetFocus(), b);
  // Disabling the focus window takes the focus away; hiding moves it to the parent.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  // The focus is nowhere after b was disabled, so it has to be given to a again before hiding a
  // can show where it goes.
  SetFocus(a);
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(WindowTest, ActivationSendsActivateToBothWindowsAndTracksTheLastActivePopup) {
  HWND main = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND popup = Make(main, WS_POPUP | WS_CAPTION);
  recorder().Clear();
  // The popup was created hidden, so main is still the active window until this call shows and
  // activates it.
  ShowWindow(popup, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetForegroundWindow(), popup);
  bool mainDeactivated = false, popupActivated = false;
  for (auto& m : recorder().Log()) {
    // WM_ACTIVATE carries the new state in the low word of wParam and the other window in lParam.
    // Both sides are looked for without regard to their order.
    if (m.message != WM_ACTIVATE) continue;
    if (m.hwnd == main && LOWORD(m.wParam) == WA_INACTIVE && reinterpret_cast<HWND>(m.lParam) == popup)
      mainDeactivated = true;
    if (m.hwnd == popup && LOWORD(m.wParam) == WA_ACTIVE && reinterpret_cast<HWND>(m.lParam) == main)
      popupActivated = true;
  }
  EXPECT_TRUE(mainDeactivated);
  EXPECT_TRUE(popupActivated);
  EXPECT_EQ(GetLastActivePopup(main), popup);
  DestroyWindow(popup);
  EXPECT_EQ(GetLastActivePopup(main), main);
  EXPECT_EQ(GetActiveWindow(), main) << "the owner becomes active when its active popup goes";
  HWND other = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_TRUE(SetForegroundWindow(main));
  EXPECT_EQ(GetActiveWindow(), main);
}

// The top-level windows among `of`, in z-order from the top.
std::vector<HWND> ZOrder(std::initializer_list<HWND> of) {
  std::vector<HWND> walk;
  // Only top-level windows are walked, so a child or destroyed handle in the list is simply absent
  // from the result.
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (std::find(of.begin(), of.end(), h) != of.end()) walk.push_back(h);
  return walk;
}

TEST_F(WindowTest, TheWindowActivatedComesToTheTopWithTheWindowsItOwnsAboveIt) {
  HWND a = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND owned = Make(a, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  HWND b = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND c = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Newest first gives c, b, owned, a: the owned window was made after its owner and lies directly
  // above it.
  EXPECT_EQ(ZOrder({a, owned, b, c}), (std::vector<HWND>{c, b, owned, a}));
  SetActiveWindow(b);
  EXPECT_EQ(ZOrder({a, owned, b, c}), (std::vector<HWND>{b, c, owned, a}));
  SetActiveWindow(a);
  // Activating a lifts its owned popup with it, so the pair moves from the bottom to the top and b
  // and c keep their order.
  EXPECT_EQ(ZOrder({a, owned, b, c}), (std::vector<HWND>{owned, a, b, c})) << "what a window owns stays above it";
  SetActiveWindow(c);
  // With c active the order is c, owned, a, b. Bringing b up from the bottom also activates it,
  // and the other three keep their places.
  BringWindowToTop(b);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(ZOrder({a, owned, b, c}), (std::vector<HWND>{b, c, owned, a}));
}

// A press in a window of an inactive top-level window asks the window first,
// as a user's click: its answer activates the window (which comes to the top)
// or not, and lets the press through or eats it.
TEST_F(WindowTest, APressActivatesItsTopLevelWindowAsTheWindowAnswers) {
  struct Case {
    LRESULT answer;
    bool activates, pressArrives;
  } cases[] = {
      {MA_ACTIVATE, true, true},
      {MA_ACTIVATEANDEAT, true, false},
      {MA_NOACTIVATE, false, true},
      {MA_NOACTIVATEANDEAT, false, false},
  };
  for (const Case& c : cases) {
    // The child covers 110 to 210 on the screen both ways, so the press at 150, 150 falls in it.
    // The front window is made last, which leaves the back one inactive.
    HWND back = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300});
    HWND child = Make(back, WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 110}, 7);
    HWND front = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{400, 100, 600, 300});
    ASSERT_EQ(GetActiveWindow(), front);
    HWND asked = nullptr, askedFor = nullptr;
    recorder().Answer(WM_MOUSEACTIVATE, [&](HWND hwnd, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // Only the first window asked is kept, since the question can be passed on to a parent.
      // wParam names the top-level window that would be activated, and the high word of lParam the
      // button message.
      if (!asked) asked = hwnd, askedFor = reinterpret_cast<HWND>(wParam);
      EXPECT_EQ(HIWORD(lParam), WM_LBUTTONDOWN);
      return c.answer;
    });
    // Clear empties the log but must leave the answer just set in force; ClearAnswers is the call
    // that removes it.
    recorder().Clear();
    yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{150, 150}, MK_LBUTTON, back);
    DrainQueue();
    // The answer refers to locals of this pass, so it must be gone before they are.
    recorder().ClearAnswers();
    EXPECT_EQ(asked, child) << c.answer;
    EXPECT_EQ(askedFor, back) << c.answer;
    EXPECT_EQ(GetActiveWindow() == back, c.activates) << c.answer;
    EXPECT_EQ(ZOrder({back, front}).front() == back, c.activates) << c.answer;
    EXPECT_EQ(recorder().Messages(child, {WM_LBUTTONDOWN}).size(), c.pressArrives ? 1u : 0u) << c.answer;
    // A press in the active window asks nothing.
    asked = nullptr;
    // The front window is pressed next. If back was activated, front is now inactive and is asked;
    // if not, front is still active and asked stays null.
    recorder().Answer(WM_MOUSEACTIVATE, [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT { return asked = hwnd, MA_ACTIVATE; });
    yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{450, 150}, MK_LBUTTON, front);
    DrainQueue();
    recorder().ClearAnswers();
    EXPECT_EQ(asked, c.activates ? front : nullptr) << c.answer;
    // The button is let go so that the next case does not start with it held.
    yrel::platform::InjectMouse(WM_LBUTTONUP, POINT{450, 150}, 0, front);
    DrainQueue();
    for (HWND w : {front, back})
      DestroyWindow(w);
  }
}

TEST_F(WindowTest, AClippedCursorStaysInItsRectangleUntilFreedAgain) {
  HWND a = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND b = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  DrainQueue();
  const RECT clip{10, 20, 60, 70};
  ASSERT_TRUE(ClipCursor(&clip));
  RECT got{};
  ASSERT_TRUE(GetClipCursor(&got));
  EXPECT_EQ(got.left, 10);
  EXPECT_EQ(got.top, 20);
  EXPECT_EQ(got.right, 60);
  EXPECT_EQ(got.bottom, 70);
  // The right and bottom edges are outside the clip rectangle, so the furthest point is 59, 69.
  // Each axis is held on its own: 250, 50 becomes 59, 50 and 40, 90 becomes 40, 69.
  const struct {
    POINT to, expected;
  } cases[] = {{{30, 30}, {30, 30}}, {{5, 5}, {10, 20}}, {{250, 50}, {59, 50}}, {{40, 90}, {40, 69}}};
  for (const auto& c : cases) {
    POINT at{};
    SetCursorPos(c.to.x, c.to.y);
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, c.expected.x) << c.to.x << "," << c.to.y;
    EXPECT_EQ(at.y, c.expected.y) << c.to.x << "," << c.to.y;
  }
  recorder().Clear();
  // 250, 50 lies over b, but the clip pulls the press back to 59, 50, which is inside a.
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{250, 50}, MK_LBUTTON);
  yrel::platform::InjectMouse(WM_LBUTTONUP, POINT{250, 50}, 0);
  DrainQueue();
  EXPECT_TRUE(recorder().Messages(b, {WM_LBUTTONDOWN}).empty()) << "the mouse cannot leave the rectangle";
  EXPECT_EQ(recorder().Messages(a, {WM_LBUTTONDOWN}), (Messages{WM_LBUTTONDOWN}));
  // The clip belongs to the whole screen and not to a window, so it has to be lifted here or it
  // would outlast the windows.
  ASSERT_TRUE(ClipCursor(nullptr));
  ASSERT_TRUE(GetClipCursor(&got));
  EXPECT_EQ(got.left, 0);
  EXPECT_EQ(got.right, GetSystemMetrics(SM_CXSCREEN)) << "free: the whole screen";
  SetCursorPos(250, 50);
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 250);
}

TEST_F(WindowTest, CaptureGoesToTheCapturingWindowAndReleaseTellsIt) {
  HWND a = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND b = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  DrainQueue();
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  recorder().Clear();
  yrel::platform::InjectMouse(WM_MOUSEMOVE, POINT{250, 50}, 0);
  DrainQueue();
  auto log = recorder().Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().hwnd, a);
  // The window's corner is at 0, 0, so client and screen coordinates agree. 250 is far outside its
  // width of 100 and is passed on unclamped.
  EXPECT_EQ(GET_X_LPARAM(log.back().lParam), 250) << "client coordinates of the capture window";
  recorder().Clear();
  ReleaseCapture();
  // WM_CAPTURECHANGED is sent during ReleaseCapture and not queued, so the log already holds it
  // without a drain.
  EXPECT_EQ(recorder().Messages(a, {WM_CAPTURECHANGED}), (Messages{WM_CAPTURECHANGED}));
  // With the capture gone the position decides again, and the same point now reaches b.
  yrel::platform::InjectMouse(WM_LBUTTONDOWN, POINT{250, 50}, MK_LBUTTON);
  DrainQueue();
  EXPECT_EQ(recorder().Messages(b, {WM_LBUTTONDOWN}), (Messages{WM_LBUTTONDOWN}));
  yrel::platform::InjectMouse(WM_LBUTTONUP, POINT{250, 50}, 0);
  DrainQueue();
}

// A pointer over a control drawn inside a frame reaches the control, though
// the frame comes first in z-order: a see-through frame (WS_EX_TRANSPARENT,
// or a group box) gives way to what lies inside it, and takes the pointer
// only where nothing else is. Both roads: the display's (within the
// top-level window) and WindowFromPoint's.
TEST_F(WindowTest, ThePointerReachesTheControlsInsideASeeThroughFrame) {
  HWND dialog = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND frame = Make(dialog, WS_CHILD | WS_VISIBLE, RECT{10, 10, 190, 190});
  SetWindowLongPtrA(frame, GWL_EXSTYLE, GetWindowLongPtrA(frame, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  // The group box is a system button whose messages the recorder does not log, so no case expects
  // a press there. It spans 20 to 180 across and 20 to 120 down, inside the frame.
  HWND group = CreateWindowExA(0, "Button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 20, 20, 160, 100, dialog,
                               nullptr, nullptr, nullptr);
  HWND inside = Make(dialog, WS_CHILD | WS_VISIBLE, RECT{30, 40, 60, 60});
  HWND below = Make(dialog, WS_CHILD | WS_VISIBLE, RECT{30, 150, 60, 170});
  ASSERT_NE(group, nullptr);
  DrainQueue();
  // The dialog sits at 0, 0, so these points are also screen points. At 100, 100 the frame and the
  // group box overlap with no control inside, and the frame wins as the first in z-order. 5, 5 is
  // outside both and falls to the dialog.
  const struct {
    POINT at;
    HWND expected;
  } cases[] = {{{45, 50}, inside}, {{45, 160}, below}, {{100, 100}, frame}, {{150, 180}, frame}, {{5, 5}, dialog}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    EXPECT_EQ(WindowFromPoint(c.at), c.expected);
    recorder().Clear();
    yrel::platform::InjectMouse(WM_LBUTTONDOWN, c.at, MK_LBUTTON, dialog);
    yrel::platform::InjectMouse(WM_LBUTTONUP, c.at, 0, dialog);
    DrainQueue();
    EXPECT_EQ(recorder().Messages(c.expected, {WM_LBUTTONDOWN}), (Messages{WM_LBUTTONDOWN}));
  }
  DestroyWindow(group);
}

TEST_F(WindowTest, MaximiseAndRestoreKeepTheNormalPlacement) {
  HWND hwnd = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 20, 310, 220});
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(hwnd));
  RECT r;
  GetWindowRect(hwnd, &r);
  // The maximised window is expected to be 1280 wide, while the normal rectangle is kept aside for
  // SW_RESTORE to bring back.
  EXPECT_EQ(r.right - r.left, 1280);
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(hwnd));
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 310);
  // This minimises by way of the window's own procedure, the road a title-bar button takes, and
  // not by ShowWindow.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hwnd));
}

TEST_F(WindowTest, OwnedWindowsGoWithAMinimisedOwnerAndComeBackWithItsRestore) {
  HWND owner = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 20, 310, 220});
  HWND shown = Make(owner, WS_POPUP | WS_VISIBLE);
  HWND hidden = Make(owner, WS_POPUP);
  HWND stranger = Make(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Minimising has to remember which owned windows it hid, as the restore must show those and not
  // the one that was hidden before.
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_TRUE(IsWindowVisible(stranger)) << "not the owner's";
  // Owned windows are all hidden by now, so taking note of the visible ones afresh would forget
  // the popup and the restore would leave it hidden.
  ShowWindow(owner, SW_MINIMIZE);  // already minimised: nothing more
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_FALSE(IsWindowVisible(hidden)) << "one hidden before stays hidden";
  // Maximised straight from the minimised state brings them back as well.
  ShowWindow(owner, SW_MINIMIZE);
  ShowWindow(owner, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsWindowVisible(shown));
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(shown));
}

TEST_F(WindowTest, WindowDataAndStylesAreKeptPerWindow) {
  HWND hwnd = Make();
  // The call returns the previous value, which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 1234);
  recorder().Clear();
  LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
  SetWindowLongPtrA(hwnd, GWL_STYLE, style | WS_VSCROLL);
  EXPECT_EQ(recorder().Messages(hwnd, {WM_STYLECHANGING, WM_STYLECHANGED}), (Messages{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_TRUE(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(SetPropA(hwnd, "Owner", reinterpret_cast<HANDLE>(7)));
  // The property is a plain value to the window: 7 is stored and given back, never used as a real
  // handle.
  EXPECT_EQ(GetPropA(hwnd, "Owner"), reinterpret_cast<HANDLE>(7));
  EXPECT_EQ(RemovePropA(hwnd, "Owner"), reinterpret_cast<HANDLE>(7));
  EXPECT_EQ(GetPropA(hwnd, "Owner"), nullptr);
  char name[32];
  GetClassNameA(hwnd, name, sizeof name);
  EXPECT_STREQ(name, yrel::testing::MessageRecorder::kClassName);
  // Windows made by Make share this class and title, so finding this one relies on no other being
  // left alive.
  EXPECT_EQ(FindWindowA(yrel::testing::MessageRecorder::kClassName, "test"), hwnd);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedureAndCanCallTheOldOne) {
  HWND hwnd = Make();
  // A lambda turned into a window procedure cannot capture, so the old procedure is kept in a
  // static variable.
  static WNDPROC previous;
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER + 1) return 77;
        return CallWindowProcA(previous, h, m, w, l);
      })));
  // The answer sits behind the old procedure. WM_USER + 1 stops at the new one with 77, while
  // WM_USER + 2 gives 88 only if CallWindowProcA passes it through.
  recorder().Answer(WM_USER + 2, [](HWND, WPARAM, LPARAM) { return static_cast<LRESULT>(88); });
  EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 0, 0), 77);
  EXPECT_EQ(SendMessageA(hwnd, WM_USER + 2, 0, 0), 88);
}

// A library loaded again registers its class again: the class left by the
// earlier load names a procedure that is gone and must not be reused.
LRESULT CALLBACK FirstLoadProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The reply to WM_USER + 5 tells the two procedures apart: 1 here, 2 from the other one.
  return message == WM_USER + 5 ? 1 : DefWindowProcA(hwnd, message, wParam, lParam);
}
LRESULT CALLBACK SecondLoadProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_USER + 5 ? 2 : DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, AModuleClassReplacesAStaleProcedureAndKeepsItsOwn) {
  WNDCLASSA first{};
  first.lpfnWndProc = FirstLoadProcedure;
  first.lpszClassName = "ReloadedLibraryClass";
  const ATOM atom = RegisterModuleWindowClass(first);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterModuleWindowClass(first), atom) << "the same procedure keeps its class";

  WNDCLASSA second = first;
  second.lpfnWndProc = SecondLoadProcedure;
  // Same name, different procedure: the earlier class has to give way. No window of the class
  // exists at this point.
  ASSERT_NE(RegisterModuleWindowClass(second), 0);
  HWND hwnd = CreateWindowExA(0, "ReloadedLibraryClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Made without Make, the window is noted by hand; TearDown passes over it once it is destroyed.
  created_.push_back(hwnd);
  EXPECT_EQ(SendMessageA(hwnd, WM_USER + 5, 0, 0), 2) << "a window of the class runs the new procedure";
  // A class cannot be unregistered while a window of it exists, so the window goes first.
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassA("ReloadedLibraryClass", nullptr));
}

}  // namespace
