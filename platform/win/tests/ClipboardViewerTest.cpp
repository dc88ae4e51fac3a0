// The clipboard viewer chain: who hears of changes, and how a viewer leaves.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

class ClipboardViewerTest : public WinTest {
 protected:
  // The chain-related messages each window heard, in order.
  std::vector<yrel::testing::RecordedMessage> Heard() {
    std::vector<yrel::testing::RecordedMessage> heard;
    for (const auto& m : recorder().Log())
      if (m.message == WM_DRAWCLIPBOARD || m.message == WM_CHANGECBCHAIN) heard.push_back(m);
    recorder().Clear();
    return heard;
  }
  static void Change(bool setData) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    if (setData) SetClipboardData(CF_TEXT, GlobalAlloc(GMEM_MOVEABLE, 4));
    ASSERT_TRUE(CloseClipboard());
  }
};

TEST_F(ClipboardViewerTest, TheFirstViewerHearsOfChangesAndOfViewersLeaving) {
  HWND first = Make();
  HWND second = Make();
  recorder().Clear();
  EXPECT_EQ(SetClipboardViewer(first), nullptr);
  EXPECT_EQ(SetClipboardViewer(second), first) << "the new viewer passes messages on to the old one";
  EXPECT_EQ(GetClipboardViewer(), second);
  auto heard = Heard();
  ASSERT_EQ(heard.size(), 2u) << "each viewer hears once when it joins";
  EXPECT_EQ(heard[0].hwnd, first);
  EXPECT_EQ(heard[1].hwnd, second);

  struct Case {
    bool setData;
    size_t messages;
  } cases[] = {{true, 1}, {false, 0}};  // opening and closing alone changes nothing
  for (const Case& c : cases) {
    Change(c.setData);
    heard = Heard();
    ASSERT_EQ(heard.size(), c.messages) << c.setData;
    if (c.messages) {
      EXPECT_EQ(heard[0].hwnd, second);
      EXPECT_EQ(heard[0].message, static_cast<UINT>(WM_DRAWCLIPBOARD));
    }
  }

  // The older viewer leaves: the first viewer is told, to pass it on.
  EXPECT_TRUE(ChangeClipboardChain(first, nullptr));
  heard = Heard();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].hwnd, second);
  EXPECT_EQ(heard[0].message, static_cast<UINT>(WM_CHANGECBCHAIN));
  EXPECT_EQ(heard[0].wParam, reinterpret_cast<WPARAM>(first));
  EXPECT_EQ(heard[0].lParam, 0);
  // The first viewer leaves: its successor leads the chain.
  EXPECT_TRUE(ChangeClipboardChain(second, first));
  EXPECT_EQ(GetClipboardViewer(), first);
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(ChangeClipboardChain(first, nullptr));
  EXPECT_EQ(GetClipboardViewer(), nullptr);
  Change(true);
  EXPECT_TRUE(Heard().empty()) << "no viewer, no message";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

}  // namespace
