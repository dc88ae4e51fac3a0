/*
 * Checks how a tree of panes divides an area among child windows, how the bars between panes are
 * hit, dragged and drawn, and how bad paths are reported. The fixture creates a visible parent
 * and, on request, hidden child windows, while each test builds its own tree over them. A place in
 * the tree is a depth followed by one child index per level, so depth 0 is the root and "2, 0, 1"
 * is the second child of the first child. Layout tests split, assign and show panes, then call
 * MoveWindows and compare client rectangles with literal values that count 8 pixels for each bar.
 */
#include "dataserver/display/PaneLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/testing/ReportingFixture.h"

namespace pane_layout_test {
namespace {

// Owns the parent and all pane windows, so the plain pointers that a tree holds stay valid until
// TearDown, even after a tree drops a pane or goes out of scope.
class PaneLayoutTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    parent_ = std::make_unique<CWnd>();
    // The parent needs WS_VISIBLE: IsWindowVisible also looks at the ancestors, so under a hidden
    // parent every pane would count as hidden.
    ASSERT_TRUE(parent_->CreateEx(0, nullptr, "panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 600, 400},
                                  nullptr, 0));
  }
  void TearDown() override {
    // Children go before the parent, because destroying a parent window destroys its child windows
    // with it. The base class is torn down last, mirroring SetUp.
    for (auto& w : windows_) w->DestroyWindow();
    windows_.clear();
    parent_->DestroyWindow();
    ReportingTest::TearDown();
  }
  // Creates a child window without WS_VISIBLE, so a pane that is visible later was shown by the
  // layout. The vector stores owning pointers, so the returned address survives when the vector
  // grows.
  CWnd* Pane() {
    auto window = std::make_unique<CWnd>();
    EXPECT_TRUE(window->Create(nullptr, "pane", WS_CHILD, RECT{0, 0, 10, 10}, parent_.get(), 0));
    windows_.push_back(std::move(window));
    return windows_.back().get();
  }
  // Gives the window's rectangle in its parent's client coordinates, the system that the expected
  // values use. GetWindowRect answers in screen coordinates; a RECT is two consecutive POINTs, so
  // each corner is converted in place through a cast.
  static RECT Placed(CWnd* window) {
    RECT r;
    window->GetWindowRect(&r);
    ::ScreenToClient(::GetParent(window->m_hWnd), reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(::GetParent(window->m_hWnd), reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  // Collects the texts of the recorded UI calls. Tests that loop over cases count on getting just
  // the calls made since the previous Boxes(), otherwise a second case would see two boxes instead
  // of one.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  std::unique_ptr<CWnd> parent_;
  std::vector<std::unique_ptr<CWnd>> windows_;
};

struct Expected {
  bool visible;
  RECT rect;  // when visible
};

// Uses EXPECT for each edge, so one wrong layout shows all its wrong edges at once, together with
// the pane index.
void ExpectRect(const RECT& got, const RECT& want, int pane) {
  EXPECT_EQ(got.left, want.left) << "pane " << pane;
  EXPECT_EQ(got.top, want.top) << "pane " << pane;
  EXPECT_EQ(got.right, want.right) << "pane " << pane;
  EXPECT_EQ(got.bottom, want.bottom) << "pane " << pane;
}

}  // namespace

TEST_F(PaneLayoutTest, TreesLayTheirWindowsOutByWeightsFixedSizesAndGaps) {
  struct Case {
    const char* name;
    RECT area;
    int panes;
    // Builds the tree over the pane windows.
    std::function<void(CPaneLayout&, std::vector<CWnd*>&)> build;
    // One entry per checked pane, in the order of w. The list may be shorter than the number of
    // panes; the loop below runs over this list, so panes after its end are not compared.
    std::vector<Expected> expected;
  } cases[] = {
      {"weights 1, 1, 2 in 408 pixels", {0, 0, 408, 100}, 3,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         // Two bars take 16 of the 408 pixels and leave 392. Weights 1, 1 and 2 make a quarter 98
         // pixels wide, so the panes get 98, 98 and 196.
         t.SplitIntoColumns(3, 0);
         for (int i = 0; i < 3; ++i) t.SetPaneWindow(w[i], 1, i), t.ShowPane(1, 1, i);
         // The other two panes keep their default weight, which the expected widths show to be 1.
         t.SetPaneWeight(2.0, 1, 2);
       },
       {{true, {0, 0, 98, 100}}, {true, {106, 0, 204, 100}}, {true, {212, 0, 408, 100}}}},
      {"one visible pane takes everything, a new pane stays hidden", {10, 20, 310, 220}, 2,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         t.SplitIntoRows(2, 0);
         t.SetPaneWindow(w[0], 1, 0), t.SetPaneWindow(w[1], 1, 1);
         // Pane 0 has a window but is never shown. It takes neither space nor a bar, so pane 1
         // fills the area including its offset of 10, 20.
         t.ShowPane(1, 1, 1);
       },
       {{false, {}}, {true, {10, 20, 310, 220}}}},
      {"weights of zero share equally", {0, 0, 208, 50}, 2,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         // With a weight sum of zero there is no ratio to divide by, so the 208 - 8 = 200 pixels
         // are split evenly into 100 and 100.
         t.SplitIntoColumns(2, 0);
         for (int i = 0; i < 2; ++i) t.SetPaneWindow(w[i], 1, i), t.ShowPane(1, 1, i), t.SetPaneWeight(0.0, 1, i);
       },
       {{true, {0, 0, 100, 50}}, {true, {108, 0, 208, 50}}}},
      {"a fixed width stays, the others share the rest", {0, 0, 416, 60}, 3,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         t.SplitIntoColumns(3, 0);
         for (int i = 0; i < 3; ++i) t.SetPaneWindow(w[i], 1, i), t.ShowPane(1, 1, i);
         // The arguments are width, height, then the path. Of 416 - 16 = 400 pixels 50 are fixed,
         // and the other 350 give 175 to each weighted pane: 58 to 233 and 241 to 416.
         t.SetPaneFixedSize(50, 0, 1, 0);
       },
       {{true, {0, 0, 50, 60}}, {true, {58, 0, 233, 60}}, {true, {241, 0, 416, 60}}}},
      {"fixed widths beyond the extent leave the weighted panes nothing", {0, 0, 408, 60}, 3,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         t.SplitIntoColumns(3, 0);
         for (int i = 0; i < 3; ++i) t.SetPaneWindow(w[i], 1, i), t.ShowPane(1, 1, i);
         t.SetPaneFixedSize(300, 0, 1, 0);
         // The fixed widths add up to 500 where just 392 pixels are free. The weighted pane
         // between them gets width 0 rather than a negative one: it starts and ends at 300 + 8 =
         // 308.
         t.SetPaneFixedSize(200, 0, 1, 2);
       },
       {{true, {0, 0, 300, 60}}, {true, {308, 0, 308, 60}}}},
      {"no weight left beside the fixed pane: the others get nothing", {0, 0, 416, 60}, 3,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         t.SplitIntoColumns(3, 0);
         for (int i = 0; i < 3; ++i) t.SetPaneWindow(w[i], 1, i), t.ShowPane(1, 1, i);
         t.SetPaneFixedSize(50, 0, 1, 0);
         // The middle pane has no weight and stays at 58 to 58. The last visible pane is still
         // extended to the end of the area, so it runs from 58 + 8 = 66 to 416 in spite of its
         // zero weight.
         t.SetPaneWeight(0.0, 1, 1), t.SetPaneWeight(0.0, 1, 2);
       },
       {{true, {0, 0, 50, 60}}, {true, {58, 0, 58, 60}}, {true, {66, 0, 416, 60}}}},
      {"nested columns in the first row", {0, 0, 408, 208}, 3,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         t.SplitIntoRows(2, 0);
         // Depth 1, index 0 selects the first row, which turns from a leaf into an inner node;
         // windows then go to its children at depth 2. Rows are (208 - 8) / 2 = 100 high and the
         // columns (408 - 8) / 2 = 200 wide.
         t.SplitIntoColumns(2, 1, 0);
         t.SetPaneWindow(w[0], 2, 0, 0), t.ShowPane(1, 2, 0, 0);
         t.SetPaneWindow(w[1], 2, 0, 1), t.ShowPane(1, 2, 0, 1);
         t.SetPaneWindow(w[2], 1, 1), t.ShowPane(1, 1, 1);
       },
       {{true, {0, 0, 200, 100}}, {true, {208, 0, 408, 100}}, {true, {0, 108, 408, 208}}}},
      {"a composite pane is hidden by hiding its leaves", {0, 0, 408, 208}, 3,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         t.SplitIntoRows(2, 0);
         t.SplitIntoColumns(2, 1, 0);
         // Both leaves get windows but are never shown, so the first row counts as hidden and the
         // second one takes the full height without a bar.
         t.SetPaneWindow(w[0], 2, 0, 0), t.SetPaneWindow(w[1], 2, 0, 1);
         t.ShowPane(1, 1, 0);  // the flag of the composite itself is not consulted
         t.SetPaneWindow(w[2], 1, 1), t.ShowPane(1, 1, 1);
       },
       {{false, {}}, {false, {}}, {true, {0, 0, 408, 208}}}},
      {"a composite pane of fixed leaves is as tall as its tallest", {0, 0, 408, 208}, 3,
       [](CPaneLayout& t, std::vector<CWnd*>& w) {
         t.SplitIntoRows(2, 0);
         t.SplitIntoColumns(2, 1, 0);
         t.SetPaneWindow(w[0], 2, 0, 0), t.ShowPane(1, 2, 0, 0), t.SetPaneFixedSize(40, 30, 2, 0, 0);
         // The first row gets the larger of the heights 30 and 20, so the second row starts at 30
         // + 8 = 38. Across the row, the last leaf is stretched to the right edge at 408 instead
         // of keeping its fixed width of 60.
         t.SetPaneWindow(w[1], 2, 0, 1), t.ShowPane(1, 2, 0, 1), t.SetPaneFixedSize(60, 20, 2, 0, 1);
         t.SetPaneWindow(w[2], 1, 1), t.ShowPane(1, 1, 1);
       },
       {{true, {0, 0, 40, 30}}, {true, {48, 0, 408, 30}}, {true, {0, 38, 408, 208}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CWnd*> w;
    for (int i = 0; i < c.panes; ++i) w.push_back(Pane());
    CPaneLayout tree;
    c.build(tree, w);
    // Showing and sizing the windows is left to this call; the build step just describes the tree.
    tree.MoveWindows(c.area, TRUE);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(w[i]->IsWindowVisible() != FALSE, c.expected[i].visible) << "pane " << i;
      if (c.expected[i].visible) ExpectRect(Placed(w[i]), c.expected[i].rect, static_cast<int>(i));
    }
    // A valid tree must be laid out without a single message box.
    EXPECT_TRUE(Boxes().empty());
  }
}

// Follows the whole course of a drag: find the bar under a point, apply the drag, lay the windows
// out again. With three equal panes in 416 pixels each is about 133 wide, so the bars start near
// 133 and 274.
TEST_F(PaneLayoutTest, ADragPastTheNextPaneDrivesItToZeroAndTheExcessGoesOn) {
  struct Case {
    const char* name;
    POINT onBar;  // a point on the bar that is dragged
    POINT to;
    RECT expected[3];
  } cases[] = {
      // Δ = (133 - 396) / 400 x 3: the middle weight goes negative, its excess into the last.
      {"forward past the middle pane", {136, 50}, {400, 50},
       {{0, 0, 396, 100}, {404, 0, 404, 100}, {412, 0, 416, 100}}},
      // The second bar dragged to the far left: the first two panes end at zero.
      {"backward past the first pane", {277, 50}, {10, 50},
       {{0, 0, 0, 100}, {8, 0, 8, 100}, {16, 0, 416, 100}}},
  };
  const RECT area{0, 0, 416, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CWnd*> w{Pane(), Pane(), Pane()};
    CPaneLayout tree;
    tree.SplitIntoColumns(3, 0);
    for (int i = 0; i < 3; ++i) tree.SetPaneWindow(w[i], 1, i), tree.ShowPane(1, 1, i);
    // A bar is identified by a node pointer into this tree, and the same pointer goes on to
    // GetParentOrientation and ApplySplitterDrag. Both calls with an area need the same one, or
    // the point and the bar would not match.
    CPaneLayout* bar = tree.HitTestSplitter(parent_.get(), c.onBar, &area);
    ASSERT_NE(bar, nullptr);
    int orientation = -1;
    EXPECT_EQ(tree.GetParentOrientation(&orientation, bar), 1);
    // Orientation 0 stands for columns here, the split made above.
    EXPECT_EQ(orientation, 0);
    EXPECT_EQ(tree.ApplySplitterDrag(parent_.get(), bar, c.to, &area), 1);
    // Going forward, the bar is centred on x = 400 and starts at 396, which leaves 4 pixels for
    // the last pane. Going backward, two empty panes and the first bar still need 8 pixels, so the
    // dragged bar stops at 8 to 16.
    tree.MoveWindows(area, TRUE);
    for (int i = 0; i < 3; ++i) ExpectRect(Placed(w[i]), c.expected[i], i);
  }
}

// Two rows of 100 pixels put the bar at 100 to 108. The tree has no windows and the parent is
// null, so the given area alone decides the geometry.
TEST_F(PaneLayoutTest, TheTrackingBarFollowsThePointInsideItsNode) {
  CPaneLayout tree;
  tree.SplitIntoRows(2, 0);
  // Both panes must be shown first, since a bar exists only between visible panes.
  tree.ShowPane(1, 1, 0), tree.ShowPane(1, 1, 1);
  const RECT area{0, 0, 100, 208};
  CPaneLayout* bar = tree.HitTestSplitter(nullptr, POINT{50, 103}, &area);
  ASSERT_NE(bar, nullptr);
  // A point inside a pane hits no bar and yields null.
  EXPECT_EQ(tree.HitTestSplitter(nullptr, POINT{50, 50}, &area), nullptr);
  struct Case {
    const char* name;
    const POINT* point;
    RECT expected;
  };
  // At y = 150 the 8 pixel bar spans 146 to 154. For 500 and -20 it would leave the area, so it is
  // moved back whole to 200 to 208 or 0 to 8 and keeps its thickness.
  const POINT middle{30, 150}, beyond{30, 500}, before{30, -20};
  const Case cases[] = {{"the current bar", nullptr, {0, 100, 100, 108}},
                        {"centred on the point", &middle, {0, 146, 100, 154}},
                        {"shifted back from the end", &beyond, {0, 200, 100, 208}},
                        {"shifted back from the start", &before, {0, 0, 100, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RECT track;
    ASSERT_EQ(tree.GetTrackRect(nullptr, bar, &track, c.point, &area), 1);
    ExpectRect(track, c.expected, 0);
  }
}

TEST_F(PaneLayoutTest, SplitterBarsAreDrawnInFiveStripsAndOnlyBetweenVisiblePanes) {
  CPaneLayout tree;
  tree.SplitIntoColumns(3, 0);
  // The hidden column takes no room, so two panes of 100 pixels remain and the single bar covers
  // columns 100 to 107.
  tree.ShowPane(1, 1, 0), tree.ShowPane(1, 1, 1);  // the third stays hidden
  DibCanvas canvas(208, 20);
  const COLORREF before = GetBkColor(canvas.Dc());
  tree.DrawSplitters(RECT{0, 0, 208, 20}, canvas.Dc());
  // Drawing must hand the device context back with the background colour it came with.
  EXPECT_EQ(GetBkColor(canvas.Dc()), before);
  // The eight columns form five strips of 1, 1, 4, 1 and 1 pixels: black, highlight, face, shadow,
  // black.
  const COLORREF strips[8] = {RGB(0, 0, 0),
                              GetSysColor(COLOR_BTNHIGHLIGHT),
                              GetSysColor(COLOR_BTNFACE),
                              GetSysColor(COLOR_BTNFACE),
                              GetSysColor(COLOR_BTNFACE),
                              GetSysColor(COLOR_BTNFACE),
                              GetSysColor(COLOR_BTNSHADOW),
                              RGB(0, 0, 0)};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(canvas.At(100 + x, 10), strips[x]) << "column " << 100 + x;
  EXPECT_EQ(canvas.At(99, 10), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(108, 10), RGB(255, 255, 255));
  EXPECT_FALSE(canvas.Holds(109, 0, 208, 20, RGB(0, 0, 0))) << "no bar after the last visible pane";
}

TEST_F(PaneLayoutTest, TheTrackingBarDrawnTwiceRestoresTheScreen) {
  CPaneLayout tree;
  HDC dc = ::GetDC(parent_->m_hWnd);
  RECT all{0, 0, 40, 40};
  SetBkColor(dc, RGB(10, 200, 30));
  // Opaque text output without any text just fills the rectangle with the background colour,
  // giving every sampled pixel a known start value.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
  // Pixels are stored row by row, so the pixel at x, y has the index y * 40 + x.
  auto snapshot = [&] {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) pixels.push_back(GetPixel(dc, x, y));
    return pixels;
  };
  const std::vector<COLORREF> original = snapshot();
  const RECT bar{4, 0, 12, 40};
  // The first call draws the bar and the second one, on the same rectangle, removes it. Any
  // painting in between would break that pairing.
  ASSERT_EQ(tree.InvertTrackRect(parent_.get(), bar), 1);
  const std::vector<COLORREF> once = snapshot();
  EXPECT_NE(once, original);
  EXPECT_EQ(once[20 * 40 + 30], original[20 * 40 + 30]) << "outside the bar nothing changes";
  // Exactly one of the neighbours at x = 4 and x = 5 in row 0 may have changed, hence the
  // comparison of two comparisons.
  EXPECT_NE(once[0 * 40 + 4] == original[0 * 40 + 4], once[0 * 40 + 5] == original[0 * 40 + 5])
      << "a checkerboard: neighbours differ";
  ASSERT_EQ(tree.InvertTrackRect(parent_.get(), bar), 1);
  EXPECT_EQ(snapshot(), original);
  ::ReleaseDC(parent_->m_hWnd, dc);
  // Without a window there is nothing to draw on, and the call returns 0.
  EXPECT_EQ(tree.InvertTrackRect(nullptr, bar), 0);
}

// The tree is a root with two leaf columns, so the valid paths are depth 0 and depth 1 with index
// 0 or 1. Each case breaks one rule and must return 0 with exactly one message box.
TEST_F(PaneLayoutTest, BadPathsReportTheSplitterErrorAndChangeNothing) {
  CPaneLayout tree;
  ASSERT_EQ(tree.SplitIntoColumns(2, 0), 1);
  CWnd* window = nullptr;
  int flag = 0;
  struct Case {
    const char* name;
    std::function<int()> call;
  } cases[] = {
      {"index beyond the children", [&] { return tree.ShowPane(1, 1, 2); }},
      {"negative index", [&] { return tree.SetPaneWeight(2.0, 1, -1); }},
      {"negative depth", [&] { return tree.SplitIntoRows(2, -1); }},
      {"through a leaf", [&] { return tree.SplitIntoRows(2, 2, 0, 0); }},
      {"a window on an inner node", [&] { return tree.SetPaneWindow(Pane(), 0); }},
      {"an entry without depth", [&] { return tree.IsPaneVisible(&flag, 0); }},
      {"a window read from an inner node", [&] { return tree.GetPaneWindow(&window, 0); }},
      {"no children", [&] { return tree.SplitIntoColumns(0, 1, 0); }},
      {"fixed size of a missing pane", [&] { return tree.SetPaneFixedSize(1, 1, 2, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 0);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Internal program error, building splitter windows."), std::string::npos);
  }
  int gap = 0;
  // Depth 0 names no entry between siblings, and the second path is deeper than the tree. Both
  // return 0 as above, but without a box.
  EXPECT_EQ(tree.GetSplitterGap(&gap, 0), 0);
  EXPECT_EQ(tree.GetSplitterGap(&gap, 3, 5, 5, 5), 0);
  EXPECT_TRUE(Boxes().empty()) << "the gap query fails silently";
  ASSERT_EQ(tree.GetSplitterGap(&gap, 1, 0), 1);
  EXPECT_EQ(gap, 8);
  EXPECT_EQ(tree.IsPaneVisible(&flag, 1, 1), 1);
  EXPECT_EQ(flag, 0) << "panes start hidden";
}

TEST_F(PaneLayoutTest, ATreeReportsTheMessagesItsLibraryGivesDownToItsChildren) {
  // Another library's codes; here two of the data server's own texts stand in.
  CPaneLayout::Messages messages;
  // Replaces the text for a bad path by one that differs from the default, so the box shows which
  // message set was used.
  messages.badPath = kMsgOutOfMemory;
  CPaneLayout tree(messages);
  ASSERT_EQ(tree.SplitIntoColumns(2, 0), 1);
  // The second case needs this nested split: its path passes through child 1 and fails at index 7
  // of two rows, so the replaced message must hold below the root too.
  ASSERT_EQ(tree.SplitIntoRows(2, 1, 1), 1);
  const struct {
    const char* name;
    std::function<int()> call;
  } cases[] = {{"at the root", [&] { return tree.ShowPane(1, 1, 5); }},
               {"below a child", [&] { return tree.ShowPane(1, 2, 1, 7); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 0);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("System is low on memory."), std::string::npos) << boxes[0];
  }
  // Starts at 1, so reading 0 proves that the query wrote the value.
  int visible = 1;
  ASSERT_EQ(tree.IsPaneVisible(&visible, 2, 1, 0), 1);
  EXPECT_EQ(visible, 0) << "nothing changed";
}

TEST_F(PaneLayoutTest, WindowsAreCountedDepthFirstAndSplittingKeepsExistingPanes) {
  std::vector<CWnd*> w{Pane(), Pane(), Pane()};
  CPaneLayout tree;
  tree.SplitIntoColumns(2, 0);
  tree.SplitIntoRows(2, 1, 0);
  // The leaf before this one, the first row, has no window. Counting skips it, so w[0] gets index
  // 0 and w[1] in the second column gets index 1.
  tree.SetPaneWindow(w[0], 2, 0, 1);
  tree.SetPaneWindow(w[1], 1, 1);
  EXPECT_EQ(tree.GetWindowByIndex(0), w[0]);
  EXPECT_EQ(tree.GetWindowByIndex(1), w[1]);
  EXPECT_EQ(tree.GetWindowByIndex(2), nullptr);
  tree.SetPaneWeight(3.0, 1, 1);
  tree.ShowPane(1, 1, 1);
  // Splitting a node again the same way changes the number of children but leaves those that
  // remain, with their window and shown flag.
  ASSERT_EQ(tree.SplitIntoColumns(3, 0), 1);  // grows
  tree.SetPaneWindow(w[2], 1, 2);
  CWnd* kept = nullptr;
  EXPECT_EQ(tree.GetPaneWindow(&kept, 1, 1), 1);
  EXPECT_EQ(kept, w[1]);
  int visible = 0;
  tree.IsPaneVisible(&visible, 1, 1);
  EXPECT_EQ(visible, 1);
  // Shrinking drops columns 1 and 2 from the tree but does not destroy their windows, so just w[0]
  // is left for DestroyWindows. The fixture destroys the others.
  ASSERT_EQ(tree.SplitIntoColumns(1, 0), 1);  // shrinks to the first column
  EXPECT_EQ(tree.GetWindowByIndex(1), nullptr);
  tree.DestroyWindows();
  EXPECT_FALSE(::IsWindow(w[0]->m_hWnd));
  EXPECT_TRUE(::IsWindow(w[1]->m_hWnd)) << "only the tree's leaves are destroyed";
}
}  // namespace pane_layout_test
