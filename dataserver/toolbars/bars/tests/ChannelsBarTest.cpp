/*
 * Checks how the channels bar presents a recording: a colour selector for ordinary channels, one
 * check box per channel for spectral ones. The bar reaches the recording and the predefined
 * colours through the host's pipes, whose ends are the two small link structs here. A choice in
 * the bar must change the store's colour table and post one command to the host. A test therefore
 * builds its recording before it shows the bar, then reads back both the table and the recorded
 * commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"

namespace {

// The recording: its main store and that store's colour table.
struct Recording : IImageDataLink {
  CImageDataStore* store = nullptr;
  // The out word is the address of the caller's pointer. It is written even without a store, as
  // null, and the result 0 then tells that there is none.
  LinkResult GetMainImageStore(LinkWord out) override {
    *reinterpret_cast<CImageDataStore**>(out) = store;
    return store ? 1 : 0;
  }
  LinkResult GetChannelColorTable(LinkWord out) override {
    return store ? store->GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out)) : 0;
  }
};

// A fixed palette in which index 1 is red, the cell the selector test picks. An index outside 0 to
// 4 returns 0 and leaves the out value untouched.
struct FiveColors : IChannelColorLink {
  LinkResult GetColorCount(LinkWord out) override {
    *reinterpret_cast<INT32*>(out) = 5;
    return 1;
  }
  LinkResult GetColor(LinkWord index, LinkWord out) override {
    static const COLORREF colors[] = {0, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
    if (index < 0 || index > 4) return 0;
    *reinterpret_cast<INT32*>(out) = static_cast<INT32>(colors[index]);
    return 1;
  }
};

class ChannelsBarTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    host = BarHostFrame::Open(RECT{10, 10, 610, 760});
    ASSERT_NE(host, nullptr);
    // The store is still null at this point, so the bar is only added here; each test shows it
    // once its recording exists.
    host->m_imageData.m_linkA = &recording;
    host->m_colors.m_linkA = &colors;
    ASSERT_TRUE(host->AddBar(&bar, true, true));
  }
  void TearDown() override {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    // Released after the window is gone, since the bar can reach the store through its pipe until
    // then.
    if (recording.store) recording.store->Release();
    ReportingTest::TearDown();
  }
  // Spectral channels all start white; otherwise the first is red and the rest green, so three
  // channels are red, green, green. Names count from 1 while indexes count from 0. Each table
  // fetched from the store is given back with DropUse.
  void MakeRecording(int channels, bool spectral) {
    recording.store = new CImageDataStore;
    std::vector<int> types(channels, 1);
    ASSERT_TRUE(recording.store->Allocate(channels, 1, 1, 4, 4, types.data(), kStorageMemory, 0));
    recording.store->SetSpectral(spectral);
    CChannelLookupTables* lookup = nullptr;
    ASSERT_TRUE(recording.store->GetLookupTables(&lookup));
    lookup->DropUse();
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(recording.store->GetChannelColorTable(&table));
    for (int i = 0; i < channels; ++i) {
      table->SetChannelName(i, ("Ch" + std::to_string(i + 1)).c_str());
      table->SetChannelColor(i, spectral ? RGB(255, 255, 255) : (i == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0)));
    }
    table->DropUse();
  }
  COLORREF TableColor(int channel) {
    CChannelColorTable* table = nullptr;
    recording.store->GetChannelColorTable(&table);
    const COLORREF c = static_cast<COLORREF>(table->GetChannelColor(channel));
    table->DropUse();
    return c;
  }
  // Returns the ids posted with code 0 and empties the host's list, so a second call sees only
  // newer commands.
  std::vector<int> Posted() {
    std::vector<int> ids;
    for (const auto& c : host->TakeCommands())
      if (c.code == 0) ids.push_back(c.id);
    return ids;
  }

  BarHostFrame* host = nullptr;
  Recording recording;
  FiveColors colors;
  CChannelsDialogBar bar;
};

}  // namespace

TEST_F(ChannelsBarTest, WithoutARecordingTheBarCannotBeBuilt) {
  EXPECT_FALSE(host->ShowBar(&bar, TRUE));
}

TEST_F(ChannelsBarTest, AColourRecordingShowsTheSelectorAndAChoicePostsOnce) {
  MakeRecording(3, false);
  ASSERT_TRUE(host->ShowBar(&bar, TRUE));
  ASSERT_TRUE(bar.SetChannelCount(3));
  EXPECT_EQ(bar.GetCheckBoxCount(), 0);
  EXPECT_TRUE(bar.m_selector.IsWindowVisible());
  EXPECT_EQ(bar.m_selectorRect.top, bar.m_title.m_rect.bottom + 4);
  host->TakeCommands();
  const RECT item = bar.m_selector.GetItemRect(1);
  bar.m_selector.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 5, item.top + 5));
  CPredefinedColorPopup* popup = bar.m_selector.GetPopup();
  ASSERT_NE(popup, nullptr);
  // Channel 1 starts green, so picking the red cell makes a visible change. The choice is made by
  // the button release alone.
  const RECT red = popup->GetCellRect(1);
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(red.left + 2, red.top + 2));
  EXPECT_EQ(TableColor(1), RGB(255, 0, 0));
  EXPECT_EQ(Posted(), std::vector<int>{static_cast<int>(kChannelColorSelectId)});
  struct Case {
    double factor;
    int channel;
    COLORREF expected;
  };
  // Each colour part is multiplied by the factor, cut to a whole number and limited to 255: 0.5 *
  // 255 = 127.5 gives 127, and 2.0 still gives 255. Channel 1 is red through the choice above.
  for (const Case& c : {Case{0.5, 0, RGB(127, 0, 0)}, Case{1.0, 1, RGB(255, 0, 0)}, Case{0.0, 0, 0},
                        Case{2.0, 0, RGB(255, 0, 0)}})
    EXPECT_EQ(bar.GetChannelDisplayColor(c.factor, c.channel), c.expected) << c.factor;
}

TEST_F(ChannelsBarTest, ASpectralRecordingGetsOneCheckBoxPerChannel) {
  MakeRecording(8, true);
  ASSERT_TRUE(host->ShowBar(&bar, TRUE));
  ASSERT_TRUE(bar.SetChannelCount(8));
  ASSERT_EQ(bar.GetCheckBoxCount(), 8);
  EXPECT_FALSE(bar.m_selector.IsWindowVisible());
  for (int i = 0; i < 8; ++i) {
    CString text;
    bar.GetCheckBox(i)->GetWindowText(text);
    EXPECT_EQ(std::string(text), "Ch" + std::to_string(i + 1));
    EXPECT_EQ(bar.GetCheckBox(i)->GetCheck(), BST_CHECKED);
    EXPECT_TRUE(bar.GetCheckBox(i)->IsWindowVisible());
  }
  host->TakeCommands();
  CButton* third = bar.GetCheckBox(2);
  third->SetCheck(BST_UNCHECKED);
  // SetCheck notifies nobody, so the click is reported by hand. The window handle tells the bar
  // which box it was, as the id is the same one the selector's choice is posted under.
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(kChannelColorSelectId, BN_CLICKED), reinterpret_cast<LPARAM>(third->m_hWnd));
  EXPECT_EQ(TableColor(2), 0u) << "an unchecked channel turns black";
  EXPECT_EQ(TableColor(3), RGB(255, 255, 255));
  EXPECT_EQ(Posted(), std::vector<int>{static_cast<int>(kChannelColorSelectId)});
  EXPECT_EQ(bar.GetChannelDisplayColor(0.5, 2), RGB(127, 127, 127)) << "spectral channels display white";
  // Fewer channels: the extra check boxes go.
  recording.store->SetSpectral(FALSE);
  // The count stays at 8; it is the cleared spectral flag that makes this call remove the boxes
  // and bring back the selector.
  ASSERT_TRUE(bar.SetChannelCount(8));
  EXPECT_EQ(bar.GetCheckBoxCount(), 0);
  EXPECT_TRUE(bar.m_selector.IsWindowVisible());
}
