// The brightness and contrast interpolation dialog.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/operations/InterpolateCbDialog.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

using V = CInterpolateCbParameters::Value;

// Each test starts from the dialog's defaults, because its profile section is deleted first, and
// from one open recording, the stack. Tests act on the dialog through its controls and then look
// at its parameters, its profile entries or the launches that the fake operations recorded.
class InterpolateCbDialogTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    AfxGetApp()->WriteProfileString("InterpolateCB", nullptr, nullptr);
    // Four channels and ten images; being the first recording, it is entry 0 in the source list.
    stack = ops->AddRecording("Stack", 4, 10, 1, 4, 4, kImageType12Bit);
  }
  CInterpolateCbDialog* Open(CRecordingDocument* source) { return OpenModeless<CInterpolateCbDialog>(source, nullptr, nullptr); }
  static RECT Rect(CInterpolateCbDialog* dialog, int id) {
    RECT r{};
    dialog->GetControlRect(id, &r);
    return r;
  }
  CRecordingDocument* stack = nullptr;
};

TEST_F(InterpolateCbDialogTest, StartAndEndImagesKeepTheirOrderWithinTheStack) {
  auto* dialog = Open(stack);
  HWND w = dialog->m_hWnd;
  double minimum = 0, maximum = 0;
  dialog->GetBindingRange(CInterpolateCbDialog::kStartImageEdit, &minimum, &maximum);
  // Images count from 1 here. The start stops one short of the last image and the end begins at 2,
  // so in a stack there is room for the start to stay below the end.
  EXPECT_EQ(maximum, 9);
  dialog->GetBindingRange(CInterpolateCbDialog::kEndImageEdit, &minimum, &maximum);
  EXPECT_EQ(minimum, 2);
  EXPECT_EQ(maximum, 10);
  Type(w, CInterpolateCbDialog::kEndImageEdit, "8");
  Type(w, CInterpolateCbDialog::kStartImageEdit, "5");
  // An end equal to the start pushes the start down by one, from 5 to 4, instead of being refused.
  Type(w, CInterpolateCbDialog::kEndImageEdit, "5");
  EXPECT_EQ(dialog->GetStartImage(), 4);
  Shown();
  // 11 is outside the start's range, so it is reported and the start stays at 4.
  Type(w, CInterpolateCbDialog::kStartImageEdit, "11");
  EXPECT_FALSE(Shown().empty());
  EXPECT_EQ(dialog->GetStartImage(), 4);
  // Works the other way too: the end is 5, below the new start, and moves to 10, one past it.
  Type(w, CInterpolateCbDialog::kStartImageEdit, "9");
  EXPECT_EQ(dialog->GetEndImage(), 10);
  // The parameters count images from 0, one less than the dialog shows.
  EXPECT_EQ(dialog->Parameters().m_startIndex, 8);
  EXPECT_EQ(dialog->Parameters().m_endIndex, 9);
  Click(w, CInterpolateCbDialog::kFirstButton);
  EXPECT_EQ(dialog->GetStartImage(), 1);
  Click(w, CInterpolateCbDialog::kLastButton);
  EXPECT_EQ(dialog->GetEndImage(), 10);
}

TEST_F(InterpolateCbDialogTest, ASinglePlaneHasOneImageAndNoStartOrEndPreviewButtons) {
  CRecordingDocument* plane = ops->AddRecording("Plane", 2, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = Open(plane);
  HWND w = dialog->m_hWnd;
  // With the preview switched on, the button below can be hidden only because the source has a
  // single image.
  SetChecked(w, kPreviewCheck, true);
  double minimum = 0, maximum = 0;
  dialog->GetBindingRange(CInterpolateCbDialog::kEndImageEdit, &minimum, &maximum);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 1);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, CInterpolateCbDialog::kPreviewStart)));
  Select(w, kSource1Combo, 0);  // the stack
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, CInterpolateCbDialog::kPreviewStart)));
  Type(w, CInterpolateCbDialog::kEndImageEdit, "7");
  Click(w, CInterpolateCbDialog::kPreviewEnd);
  EXPECT_EQ(Text(w, kPreviewPlaneEdit), "7");
  // Image 7 in the edit field is plane 6 in the launch, which counts from 0.
  EXPECT_EQ(ops->launches.back().previewPlane, 6);
}

TEST_F(InterpolateCbDialogTest, ChannelButtonsAreLaidOutInEqualCellsWithAllLast) {
  // lastRowStart: the cell of the last row's first button, whose row ends at All.
  struct Case {
    // The last row is aligned to the right, so lastRowStart is the number of empty cells before
    // it: rows * columns - channels. For 9 channels that is 2 * 5 - 9 = 1, with five buttons above
    // and four below.
    int channels, rows, columns, lastRowStart;
  } cases[] = {{3, 1, 3, 0}, {9, 2, 5, 1}, {11, 2, 6, 1}, {16, 2, 8, 0}};
  for (const Case& c : cases) {
    CRecordingDocument* r = ops->AddRecording("R", c.channels, 2, 1, 4, 4, kImageType8Bit);
    auto* dialog = Open(r);
    HWND w = dialog->m_hWnd;
    // Goes over all channel buttons, so those beyond the source's channel count are checked to be
    // hidden.
    for (int i = 0; i < CInterpolateCbDialog::kChannelButtons; ++i)
      EXPECT_EQ(CDialogControlHelper::IsControlVisible(CWnd::FromHandle(w), CInterpolateCbDialog::kFirstChannelButton + i) != 0,
                i < c.channels)
          << c.channels << " " << i;
    const RECT first = Rect(dialog, CInterpolateCbDialog::kFirstChannelButton);
    const RECT all = Rect(dialog, CInterpolateCbDialog::kAllButton);
    // The All button takes one further column, so 9 channels give 5 + 1 cells across. Positions
    // are whole pixels, hence the tolerance of 1 in the checks below.
    const double cell = static_cast<double>(all.right - first.left) / (c.columns + 1);
    EXPECT_NEAR(first.right - first.left, cell, 1) << c.channels;
    EXPECT_NEAR(all.left - first.left, c.columns * cell, 1) << c.channels;
    EXPECT_EQ(all.bottom - all.top, c.rows * (first.bottom - first.top)) << c.channels;
    // The first button of the second row, as the first row holds c.columns buttons. It has a
    // meaning only with more than one row, so both checks on it are guarded.
    const RECT second = Rect(dialog, CInterpolateCbDialog::kFirstChannelButton + c.columns);
    if (c.rows > 1) EXPECT_EQ(second.top, first.bottom) << c.channels;
    if (c.rows > 1) EXPECT_NEAR(second.left - first.left, c.lastRowStart * cell, 1) << c.channels;
    const RECT last = Rect(dialog, CInterpolateCbDialog::kFirstChannelButton + c.channels - 1);
    EXPECT_NEAR(last.right, all.left, 1) << c.channels;
    EXPECT_EQ(last.top, first.top + (c.rows - 1) * (first.bottom - first.top)) << c.channels;
    const RECT overwrite = Rect(dialog, CInterpolateCbDialog::kOverwriteCheck);
    // The controls below follow the button block, whose height depends on the number of rows.
    EXPECT_EQ(overwrite.top, all.bottom + 20) << c.channels;
    Click(w, kCloseButton);
  }
}

TEST_F(InterpolateCbDialogTest, AChannelButtonShowsItsChannelsColourAndTheKeyboardFocus) {
  CRecordingDocument* three = ops->AddRecording("Three", 3, 2, 1, 4, 4, kImageType8Bit);
  auto* dialog = Open(three);
  HWND w = dialog->m_hWnd;
  CChannelColorTable* table = nullptr;
  ASSERT_TRUE(three->PeekMainStore()->GetChannelColorTable(&table) && table);
  // The colour is copied out before DropUse gives the table back, so the table is not touched
  // afterwards.
  const COLORREF colour = static_cast<COLORREF>(table->GetChannelColor(1));
  table->DropUse();
  const int id = CInterpolateCbDialog::kFirstChannelButton + 1;
  const RECT r = Rect(dialog, id);
  const int width = r.right - r.left, height = r.bottom - r.top;
  ASSERT_GT(width, 10);
  DibCanvas canvas(width, height);
  for (const bool focus : {false, true}) {
    // The drawing message is built by hand and sent to the dialog, so the button is painted into
    // the canvas and not on the screen. The rectangle therefore starts at 0, 0 and not at the
    // button's place in the dialog.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = focus ? ODS_FOCUS : 0;
    item.hwndItem = ::GetDlgItem(w, id);
    item.hDC = canvas.Dc();
    item.rcItem = RECT{0, 0, width, height};
    ::SendMessageA(w, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    EXPECT_GT(canvas.Count(0, 0, width, height, colour), 0) << "\"Ch 2\" in the second channel's colour";
    // Samples the middle of the top edge and of the left edge. Comparing with focus checks both
    // directions: black at both points with the focus, not at both without it.
    EXPECT_EQ(canvas.At(width / 2, 0) == 0 && canvas.At(0, height / 2) == 0, focus) << "the focus frame";
  }
}

TEST_F(InterpolateCbDialogTest, AllSetsEveryChannelToTheMeanAndAChannelEditsOnlyItself) {
  auto* dialog = Open(stack);
  HWND w = dialog->m_hWnd;
  Click(w, CInterpolateCbDialog::kFirstChannelButton + 3);
  // The edit field takes percent and the parameters hold fractions, so 90 is stored as 0.9.
  Type(w, CInterpolateCbDialog::kStartBrightnessEdit, "90");
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(CInterpolateCbParameters::kStartBrightness, 3), 0.9);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(CInterpolateCbParameters::kStartBrightness, 0), 0.5);
  // A two-channel source: channel 4 is gone, All shows and sets the mean.
  CRecordingDocument* two = ops->AddRecording("Two", 2, 5, 1, 4, 4, kImageType8Bit);
  // Channels 0 and 1 now hold 0.5 and 0.7, with a mean of 0.6. Channel 3 still holds 0.9, and the
  // mean over all four would be 0.65, so 0.6 proves that only the new source's channels count.
  dialog->Parameters().Set(CInterpolateCbParameters::kStartBrightness, 1, 0.7);
  // The recording was added after the dialog opened; the list has to be refreshed before entry 1
  // can be selected.
  dialog->OnRecordingsChanged();
  Select(w, kSource1Combo, 1);
  EXPECT_EQ(dialog->GetSource1(), two);
  // -1 stands for All, which takes over because channel index 3 does not exist in a source of two
  // channels.
  EXPECT_EQ(dialog->GetSelectedChannel(), -1);
  EXPECT_DOUBLE_EQ(dialog->GetShown(CInterpolateCbParameters::kStartBrightness), 0.6);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(CInterpolateCbParameters::kStartBrightness, 0), 0.6);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(CInterpolateCbParameters::kStartBrightness, 1), 0.6);
  Type(w, CInterpolateCbDialog::kEndContrastEdit, "20");
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(CInterpolateCbParameters::kEndContrast, 0), 0.2);
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(CInterpolateCbParameters::kEndContrast, 1), 0.2);
  // Channel 15 is not in the source, so All leaves its 0.5 alone.
  EXPECT_DOUBLE_EQ(dialog->Parameters().Get(CInterpolateCbParameters::kEndContrast, 15), 0.5);
}

TEST_F(InterpolateCbDialogTest, ApplyWritesANewImageOrOverwritesTheSource) {
  auto* dialog = Open(stack);
  HWND w = dialog->m_hWnd;
  Click(w, kApplyCommand);
  ASSERT_FALSE(ops->launches.empty());
  EXPECT_EQ(ops->launches.front().code, FakeCalculationOperations::kInterpolation);
  EXPECT_EQ(ops->launches.front().descriptor.DestinationKind, kDestinationNew12Bit);
  SetChecked(w, CInterpolateCbDialog::kOverwriteCheck, true);
  // The count before the click is also the index of the first launch the click adds.
  const size_t before = ops->launches.size();
  Click(w, kApplyCommand);
  ASSERT_GT(ops->launches.size(), before);
  EXPECT_EQ(ops->launches[before].descriptor.DestinationKind, kDestinationExisting);
  EXPECT_EQ(ops->launches[before].descriptor.Destination, stack->GetHandleId());
  EXPECT_EQ(ops->launches[before].values[2], 1);
  SetChecked(w, CInterpolateCbDialog::kOverwriteCheck, false);
  SetChecked(w, CInterpolateCbDialog::kIgnoreOutsideCheck, true);
  ops->CloseRecording(stack);
  // Counted after the recording is closed, so that only a launch caused by the click can change
  // it.
  const size_t after = ops->launches.size();
  Shown();
  Click(w, kApplyCommand);
  EXPECT_EQ(ops->launches.size(), after);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid source operand!"});
  Click(w, kCloseButton);
  // The defaults given here and in the next check are the opposite of the expected values, so an
  // entry that closing did not save would fail.
  EXPECT_EQ(GetProfileLong("InterpolateCB", "IgnoreOutside", 0, 0, 1), 1);
  EXPECT_EQ(GetProfileLong("InterpolateCB", "Overwrite", 1, 0, 1), 0);
}

}  // namespace
