// The brightness and contrast window over two channels of known colours:
// the legend lines beside "Shape" and "Result" as the window shows them.
#include <gtest/gtest.h>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/window/BrightnessContrastDialog.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Supplies the dialog with two channels whose colours are known, so that expected pixels can be
// written as constants. The getters add a use for the caller, who has to drop it again.
class TwoChannelOwner : public IDisplayToolOwner {
 public:
  TwoChannelOwner() {
    tables->SetChannelCount(2);
    colours->Reset(2);
    colours->SetChannelColor(0, RGB(200, 100, 40));
    colours->SetChannelColor(1, RGB(0, 250, 0));
  }
  ~TwoChannelOwner() override {
    // Drops only the owner's own use. The tables are counted objects, so they are released this
    // way and not with delete.
    tables->DropUse();
    colours->DropUse();
  }
  CChannelLookupTables* GetLookupTables() override {
    tables->AddUse();
    return tables;
  }
  CChannelLookupTables* GetPaletteTables() override { return nullptr; }
  CChannelColorTable* GetColorTable() override {
    colours->AddUse();
    return colours;
  }
  bool IsSingleChannelDisplay() override { return false; }
  bool IsShapeEditingAllowed() override { return true; }
  bool IsPaletteEditingAllowed() override { return true; }

  CChannelLookupTables* tables = new CChannelLookupTables;
  CChannelColorTable* colours = new CChannelColorTable;
};

class BrightnessContrastDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    MakeMainFrame();
  }
  // Empties the message queue so that pending painting is done before the window is captured.
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
};

TEST_F(BrightnessContrastDialogTest, TheLegendLinesRunFromFiveToFiftyPixelsIntoTheirLabels) {
  // Declared before the dialog and therefore destroyed after it, since the dialog holds pointers
  // to the owner.
  TwoChannelOwner owner;
  CBrightnessContrastDialog dialog;
  dialog.SetOwnerInterfaces(&owner, &owner);
  ASSERT_TRUE(dialog.Create(CWnd::FromHandle(frame)));
  for (auto attach : {&CImageToolDialog::SetAttachment1, &CImageToolDialog::SetAttachment2,
                      &CImageToolDialog::SetAttachment3})
    (dialog.*attach)(&owner);
  ASSERT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  // The expected legend colours below are those of channel 0, so it has to be the selected one.
  dialog.SelectChannel(0);
  // Sends the same command as a click on the button. The shape flag checked next confirms that it
  // took effect before anything is drawn.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CBrightnessContrastDialog::kMoreButton, BN_CLICKED), 0);
  ASSERT_EQ(owner.tables->GetShapeFlag(), 1);
  ::RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  HBITMAP drawn = yrel::platform::win::CaptureWindow(dialog.m_hWnd);
  ASSERT_NE(drawn, nullptr);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, drawn);
  // The shape line has half the channel's brightness: (200, 100, 40) becomes (100, 50, 20).
  // Shifting the packed colour moves each component's lowest bit into its neighbour, and the mask
  // 0x7F7F7F removes it.
  const struct {
    int label;
    COLORREF colour;
  } legends[] = {
      {CBrightnessContrastDialog::kShapeLabel, (RGB(200, 100, 40) >> 1) & 0x7F7F7F},
      {CBrightnessContrastDialog::kResultLabel, RGB(200, 100, 40)},
  };
  for (const auto& legend : legends) {
    SCOPED_TRACE(legend.label);
    RECT label{};
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, legend.label), &label);
    ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&label), 2);
    // The label's rectangle arrives in screen coordinates and is mapped to the dialog first,
    // because the captured pixels are addressed relative to the window. The line is expected at
    // half the label's height.
    const int y = (label.top + label.bottom) / 2;
    // The line covers offsets 5 to 49, which is 45 pixels. Testing both end pixels and their outer
    // neighbours 4 and 50 catches a shift by one.
    for (int dx : {5, 20, 49}) EXPECT_EQ(::GetPixel(dc, label.left + dx, y), legend.colour) << dx;
    for (int dx : {4, 50}) EXPECT_NE(::GetPixel(dc, label.left + dx, y), legend.colour) << dx;
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::DeleteObject(drawn);
}

}  // namespace
