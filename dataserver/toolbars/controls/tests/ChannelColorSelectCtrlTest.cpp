#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "platform/afx/Afx.h"

namespace {

// The recording's colour table, as the image data store hands it out.
struct TableServer : IImageDataLink {
  CImageDataStore* store = nullptr;
  LinkResult GetChannelColorTable(LinkWord out) override {
    // The link passes addresses as plain words, so out is cast back to the pointer the caller
    // wants filled. Without a store the answer is 0.
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
  LinkResult GetMainImageStore(LinkWord out) override {
    *reinterpret_cast<CImageDataStore**>(out) = store;
    return store != nullptr;
  }
};

// The session's predefined colours: black, red, green, blue, white.
struct FixedColors : IChannelColorLink {
  int edits = 0;
  LinkResult GetColorCount(LinkWord out) override {
    *reinterpret_cast<INT32*>(out) = 5;
    return 1;
  }
  LinkResult GetColor(LinkWord index, LinkWord out) override {
    static const COLORREF colors[] = {0, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    // An index outside the five colours answers 0 and leaves out unwritten.
    if (index < 0 || index > 4) return 0;
    *reinterpret_cast<INT32*>(out) = static_cast<INT32>(colors[index]);
    return 1;
  }
  // The running count doubles as a non-zero result, so the call reports success while the test can
  // see how often it came.
  LinkResult EditPredefinedColors() override { return ++edits; }
};

class Parent : public CFrameWnd {
 public:
  std::vector<int> commands;
  // Returning TRUE marks the command as handled, so the frame does not route it further.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

class ChannelColorSelectTest : public ReportingTest {
 protected:
  // The order matters: the table is filled before the selector is connected, and the channel count
  // is set before CalcSize because the size follows from it. The window then takes exactly that
  // size, so the item rectangles used by the tests lie inside it.
  void SetUp() override {
    ReportingTest::SetUp();
    server.store = new CImageDataStore;
    const int types[] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
    ASSERT_EQ(server.store->Allocate(3, 1, 1, 2, 2, types, 0, nullptr), 1);
    CChannelLookupTables* lookup = nullptr;
    ASSERT_TRUE(server.store->GetLookupTables(&lookup));
    // Each table fetched from the store is paired with a DropUse once it is no longer needed.
    lookup->DropUse();
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(server.store->GetChannelColorTable(&table));
    table->SetChannelColor(0, RGB(255, 0, 0));
    table->SetChannelColor(1, RGB(0, 255, 0));
    // Black is the special colour here: the paint test expects this channel to show OFF.
    table->SetChannelColor(2, 0);
    table->SetChannelName(0, "Ch1");
    table->SetChannelName(1, "Ch2");
    table->SetChannelName(2, "Ch3");
    table->DropUse();
    parent = new Parent;
    ASSERT_TRUE(parent->Create(nullptr, "Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 400, 500}));
    ASSERT_TRUE(selector.CreateIn(parent, kChannelColorSelectId, nullptr));
    selector.ConnectPipes(&server, &colors);
    selector.SetChannelCount(3);
    RECT size{};
    ASSERT_TRUE(selector.CalcSize(&size));
    selector.MoveWindow(&size, TRUE);
  }
  // The selector goes before its parent window, and the store is released last because the
  // selector reaches it through the server link. The parent has no delete here, since a CFrameWnd
  // deletes itself once its window is destroyed.
  void TearDown() override {
    selector.DestroyWindow();
    parent->DestroyWindow();
    Pump();
    server.store->Release();
    ReportingTest::TearDown();
  }
  // Runs the message queue first so that posted commands arrive, then empties the record. Each
  // call therefore returns what came since the call before.
  std::vector<int> Commands() {
    Pump();
    auto got = parent->commands;
    parent->commands.clear();
    return got;
  }
  void Press(int item) {
    const RECT r = selector.GetItemRect(item);
    selector.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  void Release(int item) {
    const RECT r = selector.GetItemRect(item);
    selector.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
  // Reads the store's table rather than the selector, so a match shows that the colour really got
  // through.
  COLORREF TableColor(int channel) {
    CChannelColorTable* table = nullptr;
    server.store->GetChannelColorTable(&table);
    const COLORREF c = static_cast<COLORREF>(table->GetChannelColor(channel));
    table->DropUse();
    return c;
  }

  TableServer server;
  FixedColors colors;
  Parent* parent = nullptr;
  CChannelColorSelectCtrl selector;
};

}  // namespace

TEST(ChannelColorSelectGeometry, ColumnsRowsAndSwatchesFollowTheChannelCount) {
  struct Case {
    int channels, columns, rows, swatch, gap;
  };
  // Rows are the channels plus two further items, shared among the columns: 3 channels give 5
  // rows, 16 channels in two columns give 18 / 2 = 9. In these cases the gap is 0 from 10 rows on,
  // and the swatch shrinks from 20 to 8 at 17 rows.
  for (const Case& c : {Case{1, 1, 3, 20, 4}, Case{3, 1, 5, 20, 4}, Case{8, 1, 10, 20, 0}, Case{9, 1, 11, 20, 0},
                        Case{15, 1, 17, 8, 0}, Case{16, 2, 9, 20, 4}, Case{32, 2, 17, 8, 0}}) {
    const auto g = CChannelColorSelectCtrl::GeometryFor(c.channels, 13);
    EXPECT_EQ(g.columns, c.columns) << c.channels;
    EXPECT_EQ(g.rows, c.rows) << c.channels;
    EXPECT_EQ(g.swatchHeight, c.swatch) << c.channels;
    EXPECT_EQ(g.gap, c.gap) << c.channels;
    // The 13 is the second argument given to GeometryFor: a swatch of 20 gives an item of 41, one
    // of 8 gives 29.
    EXPECT_EQ(g.itemHeight, c.swatch + 13 + 8);
  }
}

TEST_F(ChannelColorSelectTest, ReadsColoursAndNamesFromTheRecordingsTable) {
  EXPECT_EQ(selector.GetChannelColor(1), RGB(0, 255, 0));
  CSafeString name;
  ASSERT_TRUE(selector.GetChannelName(name, 2));
  EXPECT_STREQ(name, "Ch3");
  // A selector that was never created or connected must answer with harmless defaults: colour 0,
  // no name and an empty size.
  CChannelColorSelectCtrl loose;
  EXPECT_EQ(loose.GetChannelColor(0), 0u) << "no table, no colour";
  EXPECT_FALSE(loose.GetChannelName(name, 0));
  RECT none{};
  loose.CalcSize(&none);
  EXPECT_TRUE(IsRectEmpty(&none));
}

TEST_F(ChannelColorSelectTest, PaintsSwatchesOffMonoRampAndRainbow) {
  RECT client{};
  selector.GetClientRect(&client);
  DibCanvas canvas(client.right, client.bottom);
  selector.PaintInto(canvas.Dc());
  auto swatchMiddle = [&](int item) {
    const RECT r = selector.GetItemRect(item);
    // Six pixels below the item's top falls within the swatch, above the channel name.
    return POINT{(r.left + r.right) / 2, r.top + 6};
  };
  EXPECT_EQ(canvas.At(swatchMiddle(0).x, swatchMiddle(0).y), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(swatchMiddle(1).x, swatchMiddle(1).y), RGB(0, 255, 0));
  const RECT black = selector.GetItemRect(2);
  EXPECT_TRUE(canvas.Holds(black.left + 5, black.top + 5, black.right - 5, black.top + 20, RGB(255, 255, 255)))
      << "a black channel shows OFF in white";
  const RECT mono = selector.GetItemRect(3);
  // Sampled six pixels in from either end to miss the border. Equal red and green at the dark end
  // rule out a tint there.
  const COLORREF dark = canvas.At(mono.left + 6, mono.top + 8), light = canvas.At(mono.right - 6, mono.top + 8);
  EXPECT_EQ(GetRValue(dark), GetGValue(dark));
  EXPECT_LT(GetRValue(dark), 40);
  EXPECT_GT(GetRValue(light), 200) << "a grey ramp from black to white";
  const RECT rainbow = selector.GetItemRect(4);
  EXPECT_GT(GetBValue(canvas.At(rainbow.left + 4, rainbow.top + 8)), 150) << "blue at the left";
  EXPECT_GT(GetRValue(canvas.At(rainbow.right - 6, rainbow.top + 8)), 150) << "red at the right";
}

TEST_F(ChannelColorSelectTest, MonoFlipsTheFlagAndColorsEditsThePredefinedColours) {
  Press(3);
  Release(3);
  EXPECT_TRUE(selector.IsMonochrome());
  EXPECT_EQ(Commands(), std::vector<int>{static_cast<int>(kChannelColorSelectId)});
  Press(3);
  Release(3);
  EXPECT_FALSE(selector.IsMonochrome());
  // Discards the command of the second click, so the count below belongs to the colours item
  // alone.
  Commands();
  Press(4);
  Release(4);
  EXPECT_EQ(colors.edits, 1);
  EXPECT_EQ(Commands().size(), 1u);
}

// Pressing a channel opens the popup at once, and the choice is made by the button-up that reaches
// the popup. Cell 3 is blue because FixedColors answers blue for index 3.
TEST_F(ChannelColorSelectTest, AChosenColourReachesTheRecordingsTable) {
  Press(0);
  CPredefinedColorPopup* popup = selector.GetPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(selector.GetPopupWindow(), nullptr);
  EXPECT_EQ(popup->GetCount(), 5);
  const RECT blue = popup->GetCellRect(3);
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(blue.left + 3, blue.top + 3));
  EXPECT_EQ(selector.GetPopupWindow(), nullptr) << "closed";
  EXPECT_EQ(TableColor(0), RGB(0, 0, 255));
  EXPECT_EQ(Commands(), std::vector<int>{static_cast<int>(kChannelColorSelectId)});
  // The selector itself received no button-up, so closing the popup has to clear the pressed item.
  EXPECT_EQ(selector.m_pressedItem, -1);

  // Closed without a choice: the channel keeps its colour, the command still comes.
  Press(1);
  ASSERT_NE(selector.GetPopupWindow(), nullptr);
  // Key 27 is Escape.
  selector.GetPopup()->SendMessage(WM_KEYDOWN, 27, 0);
  EXPECT_EQ(TableColor(1), RGB(0, 255, 0));
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(ChannelColorSelectTest, EachItemShowsItsTipAndEmptySpaceShowsNone) {
  struct Case {
    int item;
    const char* tip;
  } cases[] = {{0, "Use channel for display"},
               {2, "Use channel for display"},
               {3, "Toggle monochrome display"},
               {4, "Select the channel color"}};
  for (const Case& c : cases) {
    const RECT r = selector.GetItemRect(c.item);
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    // The answer is the item index plus one, which leaves 0 free to mean that no item was hit, as
    // the last check expects.
    EXPECT_EQ(selector.OnToolHitTest(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, &info), c.item + 1)
        << c.item;
    ASSERT_NE(info.lpszText, nullptr) << c.item;
    EXPECT_STREQ(info.lpszText, c.tip) << c.item;
    EXPECT_TRUE(EqualRect(&info.rect, &r)) << c.item;
    EXPECT_EQ(info.hwnd, selector.m_hWnd);
    // The tip text is handed over as a malloc block, so the caller frees it.
    free(info.lpszText);
  }
  RECT client{};
  selector.GetClientRect(&client);
  EXPECT_EQ(selector.OnToolHitTest(POINT{client.right + 20, client.bottom + 20}, nullptr), 0);
}
