// A tool bar's buttons: images from a bitmap resource, clicks as commands,
// update handlers enabling and checking them.
#include <gtest/gtest.h>

#include "platform/afx/Afx.h"
#include "platform/win/Resources.h"
#include "platform/win/WindowCapture.h"

namespace {

// Drives a tool bar in a real frame with a bitmap built in memory, simulated mouse messages and a
// captured picture of the window. ImageStrip supplies the button images, and SetUp registers them
// before LoadBitmap asks for them. A click goes to the bar, comes back to ToolFrame as a command
// and is recorded in its commands vector. The idle update runs the other way: the frame's update
// handlers read openEnabled and gridCheck and set the button states. ID_TOOL_ORPHAN has no handler
// in the message map.
constexpr UINT ID_TOOL_OPEN = 3101, ID_TOOL_GRID = 3102, ID_TOOL_ORPHAN = 3103, IDB_TOOLS = 3100;
const COLORREF kImageColors[] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 160, 0)};

// A 24-bit .bmp file of 16x15 images side by side, each one colour.
std::vector<BYTE> ImageStrip() {
  // Bitmap rows must fill whole groups of four bytes. Here 48 pixels of 3 bytes give 144, so no
  // padding is needed and the file is 54 + 144 * 15 = 2214 bytes.
  const int width = 16 * 3, height = 15, row = width * 3;  // a multiple of 4
  std::vector<BYTE> file(54 + static_cast<size_t>(row * height));
  // Writes the lowest byte first, as the format requires: 54 becomes 54, 0, 0, 0.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
  };
  file[0] = 'B', file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  // The pixels start after the 14-byte file header and the 40-byte info header.
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Columns 0 to 15 take the first colour, 16 to 31 the second and 32 to 47 the third. All
      // rows are alike, so the format's bottom-up row order makes no difference.
      COLORREF c = kImageColors[x / 16];
      BYTE* p = &file[54 + static_cast<size_t>(y * row + x * 3)];
      // 24-bit pixels are stored blue, green, red.
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  return file;
}

class ToolFrame : public CFrameWnd {
 public:
  CToolBar bar;
  std::vector<UINT> commands;
  BOOL openEnabled = TRUE;
  int gridCheck = 0;
  void OnOpen() { commands.push_back(ID_TOOL_OPEN); }
  void OnGrid() { commands.push_back(ID_TOOL_GRID); }
  void OnUpdateOpen(CCmdUI* ui) { ui->Enable(openEnabled); }
  void OnUpdateGrid(CCmdUI* ui) { ui->SetCheck(gridCheck); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ToolFrame, CFrameWnd)
  ON_COMMAND(ID_TOOL_OPEN, OnOpen)
  ON_COMMAND(ID_TOOL_GRID, OnGrid)
  ON_UPDATE_COMMAND_UI(ID_TOOL_OPEN, OnUpdateOpen)
  ON_UPDATE_COMMAND_UI(ID_TOOL_GRID, OnUpdateGrid)
END_MESSAGE_MAP()

class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(yrel::platform::AddBitmapResource(nullptr, MAKEINTRESOURCE(IDB_TOOLS), ImageStrip()));
    app_ = std::make_unique<CWinApp>("Tool bar test");
    frame_ = new ToolFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Tools", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 200}));
    ASSERT_TRUE(frame_->bar.Create(frame_));
    ASSERT_TRUE(frame_->bar.LoadBitmap(IDB_TOOLS));
    // The separator uses up no image: the button at index 2 shows image 1 and the one at index 3
    // has image 2.
    const UINT ids[] = {ID_TOOL_OPEN, ID_SEPARATOR, ID_TOOL_GRID, ID_TOOL_ORPHAN};
    frame_->bar.SetButtons(ids, 4);
    frame_->RecalcLayout();
    frame_->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    frame_->DestroyWindow();
    app_.reset();
  }
  // Presses 3 pixels inside the button's corner and releases upOffset pixels further right; an
  // offset of 200 ends outside the button.
  void Click(int index, int upOffset = 0) {
    CRect r;
    frame_->bar.GetItemRect(index, &r);
    frame_->bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 3, r.top + 3));
    frame_->bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 3 + upOffset, r.top + 3));
  }
  std::unique_ptr<CWinApp> app_;
  ToolFrame* frame_ = nullptr;
};

TEST_F(ToolBarTest, ClicksSendTheButtonsCommandsUnlessDisabled) {
  frame_->OnIdleUpdateCmdUI();
  EXPECT_NE(frame_->bar.GetButtonStyle(3) & TBBS_DISABLED, 0u) << "a command nobody handles";
  struct Case {
    BOOL openEnabled;
    int index;
    int upOffset;  // released elsewhere: no click
    std::vector<UINT> commands;
  } cases[] = {
      {TRUE, 0, 0, {ID_TOOL_OPEN}},
      {TRUE, 0, 200, {}},
      {FALSE, 0, 0, {}},
      {TRUE, 1, 0, {}},  // the separator
      {TRUE, 2, 0, {ID_TOOL_GRID}},
      {TRUE, 3, 0, {}},
  };
  for (const Case& c : cases) {
    frame_->openEnabled = c.openEnabled;
    // The new openEnabled reaches the button through this pass, so it must come before the click.
    frame_->OnIdleUpdateCmdUI();
    frame_->commands.clear();
    Click(c.index, c.upOffset);
    EXPECT_EQ(frame_->commands, c.commands) << "button " << c.index << " offset " << c.upOffset;
    // The pressed look must be gone after the release, also when no command was sent.
    EXPECT_EQ(frame_->bar.GetButtonStyle(c.index) & TBBS_PRESSED, 0u);
  }
  EXPECT_EQ(frame_->bar.CommandToIndex(ID_TOOL_GRID), 2);
  EXPECT_EQ(frame_->bar.CommandToIndex(0), -1);
}

TEST_F(ToolBarTest, UpdateHandlersCheckButtonsAndImagesComeFromTheStrip) {
  const struct {
    int check;
    UINT style;
  } checks[] = {{1, TBBS_CHECKED}, {2, TBBS_INDETERMINATE}, {0, 0}};
  for (const auto& c : checks) {
    frame_->gridCheck = c.check;
    frame_->OnIdleUpdateCmdUI();
    // Both bits are masked together, so a state left over from the previous case would fail the
    // comparison.
    EXPECT_EQ(frame_->bar.GetButtonStyle(2) & (TBBS_CHECKED | TBBS_INDETERMINATE), c.style) << c.check;
  }
  frame_->openEnabled = TRUE;
  frame_->OnIdleUpdateCmdUI();
  // Paints what is still pending, so that the capture shows the button states just set.
  frame_->UpdateWindow();
  HBITMAP picture = yrel::platform::win::CaptureWindow(frame_->m_hWnd);
  ASSERT_TRUE(picture);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, picture);
  CRect barRect;
  frame_->bar.GetWindowRect(&barRect);
  // Button rectangles are relative to the bar, so the bar's place in the frame is added to find
  // the pixel in the picture.
  frame_->ScreenToClient(&barRect);
  // Each button's centre shows its own image; the orphan (disabled) shows none.
  const struct {
    int index;
    COLORREF colour;
    bool shown;
  } centres[] = {{0, kImageColors[0], true}, {2, kImageColors[1], true}, {3, kImageColors[2], false}};
  for (const auto& c : centres) {
    CRect r;
    frame_->bar.GetItemRect(c.index, &r);
    COLORREF at = GetPixel(dc, barRect.left + r.CenterPoint().x, barRect.top + r.CenterPoint().y);
    EXPECT_EQ(at == c.colour, c.shown) << "button " << c.index;
  }
  // The picture is still selected into this context, and a selected bitmap cannot be deleted, so
  // the context goes first.
  DeleteDC(dc);
  DeleteObject(picture);
}

}  // namespace
