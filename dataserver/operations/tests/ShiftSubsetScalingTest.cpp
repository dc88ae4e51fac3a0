// The channel shift, subset and voxel size dialogs.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include "dataserver/operations/GalleryCellLocator.h"
#include "dataserver/operations/GalleryExtractDialog.h"
#include "dataserver/operations/ImageScalingDialog.h"
#include "dataserver/operations/PixelShiftDialog.h"
#include "platform/win/Dialogs.h"

namespace {

// Checks three dialogs by what they leave in their parameter sets, the image store and the
// profile. The channel shift dialog is modeless and is driven directly through its window. The
// subset and voxel size dialogs block inside Run, so their steps are handed to Respond beforehand
// and carried out while the dialog is open; the value returned there, IDOK or IDCANCEL, ends it.
// Run then answers 1 for OK and 0 for Cancel or when the dialog could not start. SetUp empties the
// profile sections first, so settings saved by one test do not reach the next.
class ShiftSubsetScalingTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    // Passing a null key deletes the section with all its entries.
    for (const char* section : {"PixelShift", "GalleryExtract", "Subset", "Scaling", "Channel Shift"})
      AfxGetApp()->WriteProfileString(section, nullptr, nullptr);
  }
  static int ShownChecks(HWND w) {
    int shown = 0;
    // The channel boxes have consecutive ids starting at kFirstChannelCheck, so channel i is found
    // by adding its zero-based index.
    for (int i = 0; i < CPixelShiftDialog::kChannelChecks; ++i)
      shown += CDialogControlHelper::IsControlVisible(CWnd::FromHandle(w), CPixelShiftDialog::kFirstChannelCheck + i);
    return shown;
  }
};

// A gallery whose every cell answers the same indices.
class GalleryDouble : public IGalleryCellLocator {
 public:
  // The indices are written whatever hit says, so a caller has to look at the result before using
  // them. The screen point is ignored.
  BOOL GetCellPositionAtScreenPoint(POINT, int* z, int* time, int* channel) override {
    *z = cellZ, *time = cellTime, *channel = cellChannel;
    return hit;
  }
  // Indices count from 0, and -1 stands for a dimension the cell does not fix.
  int cellZ = -1, cellTime = -1, cellChannel = -1;
  BOOL hit = TRUE;
};

TEST_F(ShiftSubsetScalingTest, ChannelShiftOffersMultiChannelImagesAndShowsABoxPerChannel) {
  // The first three recordings each miss one condition: more than one channel, more than one line,
  // or plain image data. Three meets them all and must be the sole entry.
  ops->AddRecording("One channel", 1, 1, 1, 4, 4, kImageType8Bit);
  ops->AddRecording("One line", 3, 1, 1, 1, 4, kImageType8Bit);
  ops->AddRecording("Means", 3, 1, 1, 4, 4, kImageType8Bit)->PeekMainStore()->SetImageKind(kImageKindMeanOfRoi);
  CRecordingDocument* three = ops->AddRecording("Three", 3, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<CPixelShiftDialog>(three, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(Items(w, kSource1Combo), std::vector<std::string>{"Three"});
  EXPECT_EQ(ShownChecks(w), 3);
  // The ids count from 0 and the labels from 1, so the second box reads Ch2.
  EXPECT_EQ(Text(w, CPixelShiftDialog::kFirstChannelCheck + 1), "Ch2");
  // The source is " Image"; the preview's sliders are "Z :" and "Time :".
  EXPECT_EQ(ChildrenShowing(w, " Image").size(), 1u);
  EXPECT_EQ(ChildrenShowing(w, " Source 1").size(), 0u);
  EXPECT_EQ(Text(w, kPreviewPlaneLabel), "Z :");
  EXPECT_EQ(Text(w, kPreviewTimeLabel), "Time :");
  RECT box{}, group{}, preview{};
  dialog->GetControlRect(CPixelShiftDialog::kFirstChannelCheck + 2, &box);
  dialog->GetControlRect(CPixelShiftDialog::kShiftGroup, &group);
  dialog->GetControlRect(CPixelShiftDialog::kPreviewGroup, &preview);
  // The group ends 20 pixels below the last box in use and the preview group follows closely, so
  // the layout is fitted to three channels rather than to the full 32 boxes.
  EXPECT_EQ(group.bottom, box.bottom + 20);
  EXPECT_GT(preview.top, group.bottom);
  EXPECT_LT(preview.top - group.bottom, 40);
  // More channels: the boxes follow, at most 32.
  struct Case {
    int channels, boxes;
  } cases[] = {{2, 2}, {12, 12}, {32, 32}, {40, 32}};
  for (const Case& c : cases) {
    CRecordingDocument* r = ops->AddRecording(("C" + std::to_string(c.channels)).c_str(), c.channels, 1, 1, 4, 4,
                                              kImageType8Bit);
    // The dialog does not know the new recording until it is told to refill its lists; selecting
    // it by title would find nothing before that.
    dialog->OnRecordingsChanged();
    const auto items = Items(w, kSource1Combo);
    Select(w, kSource1Combo, static_cast<int>(std::find(items.begin(), items.end(), std::string(static_cast<const char*>(r->GetTitle()))) - items.begin()));
    EXPECT_EQ(ShownChecks(w), c.boxes) << c.channels;
    // The last visible box sits at index boxes - 1. For 40 channels that is 31, as the extra
    // channels get no box.
    dialog->GetControlRect(CPixelShiftDialog::kFirstChannelCheck + c.boxes - 1, &box);
    dialog->GetControlRect(CPixelShiftDialog::kShiftGroup, &group);
    EXPECT_EQ(group.bottom, box.bottom + 20) << c.channels;
  }
}

TEST_F(ShiftSubsetScalingTest, ChannelShiftEditsItsSetAndShiftsInPlace) {
  CRecordingDocument* three = ops->AddRecording("Three", 3, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<CPixelShiftDialog>(three, nullptr, nullptr);
  HWND w = dialog->m_hWnd;
  Type(w, CPixelShiftDialog::kShiftXEdit, "-7");
  // Discards earlier messages, so the one found after typing 25 belongs to that entry. The refused
  // 25 leaves -7 in place.
  Shown();
  Type(w, CPixelShiftDialog::kShiftXEdit, "25");
  EXPECT_FALSE(Shown().empty());
  EXPECT_EQ(dialog->Parameters().m_shiftX, -7);
  SetChecked(w, CPixelShiftDialog::kFirstChannelCheck + 2, true);
  // Ticking the third box makes the set three channels long, although the first two were never
  // touched; they count as not used.
  EXPECT_EQ(dialog->Parameters().GetChannelCount(), 3);
  EXPECT_EQ(dialog->Parameters().GetUseChannel(2), 1);
  Click(w, kApplyCommand);
  ASSERT_FALSE(ops->launches.empty());
  const auto run = ops->launches.front();
  EXPECT_EQ(run.code, FakeCalculationOperations::kChannelShift);
  EXPECT_EQ(run.descriptor.DestinationKind, kDestinationExisting);
  // Source and destination are the same recording, so the shift overwrites the image instead of
  // making a new one.
  EXPECT_EQ(run.descriptor.Destination, three->GetHandleId());
  // The X shift leads the list and the 1 of the ticked third channel ends it.
  EXPECT_EQ(run.values, (std::vector<double>{-7, 0, 0, 0, 1}));
  Click(w, kCloseButton);
  EXPECT_EQ(GetProfileLong("PixelShift", "ShiftX", 0, -20, 20), -7);
  EXPECT_EQ(GetProfileLong("PixelShift", "NumberChannels", 0, 0, 100), 3);
  // The profile keys use the zero-based channel index, so the third channel is UseChannel2.
  EXPECT_EQ(GetProfileLong("PixelShift", "UseChannel2", 0, 0, 1), 1);
  CPixelShiftParameters read;
  EXPECT_EQ(read.GetUseChannel(2), 1);
  // An index far outside the supported channels is refused through the return value.
  EXPECT_FALSE(read.SetUseChannel(100, 1));
}

TEST_F(ShiftSubsetScalingTest, EachSubsetTemplateHoldsItsRowsAndChecks) {
  using D = CGalleryExtractDialog;
  // For a template, rows must exist, missing must not, and checks are the boxes for dimensions the
  // template holds at the current index.
  struct Case {
    UINT id;
    std::vector<int> rows, missing, checks;
  } cases[] = {
      {D::kChannels, {D::kFirstChannel, D::kLastChannel, D::kChannelStep}, {D::kFirstTime, D::kFirstZ}, {D::kCurrentTime, D::kCurrentZ}},
      {D::kChannelsSlices, {D::kFirstChannel, D::kFirstZ, D::kLastZ, D::kZStep}, {D::kFirstTime}, {D::kCurrentTime}},
      {D::kTimes, {D::kFirstTime, D::kLastTime, D::kTimeStep}, {D::kFirstZ, D::kFirstChannel}, {D::kCurrentZ, D::kCurrentChannel}},
      {D::kTimesChannels, {D::kFirstTime, D::kLastChannel, D::kChannelStep}, {D::kFirstZ}, {D::kCurrentZ}},
      {D::kTimesSlices, {D::kFirstTime, D::kLastZ, D::kZStep}, {D::kFirstChannel}, {D::kCurrentChannel}},
      {D::kSlices, {D::kFirstZ, D::kLastZ, D::kZStep}, {D::kFirstTime, D::kFirstChannel}, {D::kCurrentTime, D::kCurrentChannel}},
  };
  GalleryDouble gallery;
  for (const Case& c : cases) {
    CGalleryExtractParameters set;
    set.m_timeCount = set.m_zCount = set.m_channelCount = 3;
    CGalleryExtractDialog dialog(c.id, nullptr);
    // The callback captures the row by reference, which is fine because it runs inside Run, before
    // the loop moves on. It is set again for each dialog.
    Respond([&](HWND w) {
      // A row constant names the row, and its edit control has the next id; the same offset
      // appears wherever these tests type into a row.
      for (int row : c.rows) EXPECT_NE(::GetDlgItem(w, row + 1), nullptr) << c.id << " " << row;
      for (int row : c.missing) EXPECT_EQ(::GetDlgItem(w, row + 1), nullptr) << c.id << " " << row;
      for (int check : c.checks) EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, check))) << c.id << " " << check;
      EXPECT_NE(::GetDlgItem(w, D::kForce8Bit), nullptr);
      return IDOK;
    });
    EXPECT_EQ(dialog.Run(&set, &gallery), 1) << c.id;
  }
}

TEST_F(ShiftSubsetScalingTest, SubsetRangesStayOrderedAndClicksPickCells) {
  using D = CGalleryExtractDialog;
  CGalleryExtractParameters set;
  // The three counts differ, so a range taken from the wrong dimension would show.
  set.m_timeCount = 5, set.m_zCount = 4, set.m_channelCount = 6;
  GalleryDouble gallery;
  gallery.cellTime = 2;  // the cell fixes the time index only
  CGalleryExtractDialog dialog(D::kTimesChannels, nullptr);
  Respond([&](HWND w) {
    // The ranges start as the whole recording.
    EXPECT_EQ(Text(w, D::kLastChannel + 1), "6");
    Type(w, D::kFirstChannel + 1, "4");
    // The last channel, 2, falls below the first, 4, so the first is pulled down to 2 to keep the
    // range ordered.
    Type(w, D::kLastChannel + 1, "2");
    EXPECT_EQ(Text(w, D::kFirstChannel + 1), "2");
    Type(w, D::kTimeStep + 1, "16");
    // Arms picking of the end cell. The next mouse release uses it up: the mode returns to 0, and
    // the cell's time index 2 appears as 3 because the fields count from 1.
    Click(w, D::kClickEnd);
    EXPECT_EQ(dialog.GetClickMode(), D::kClickEnd);
    ::SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(dialog.GetClickMode(), 0);
    EXPECT_EQ(Text(w, D::kLastTime + 1), "3");
    SetChecked(w, D::kForce8Bit, true);
    return IDOK;
  });
  ASSERT_EQ(dialog.Run(&set, &gallery), 1);
  EXPECT_EQ(set.m_firstChannel, 2);
  // The 2 typed as last channel is replaced by the full count 6, since the picked cell leaves the
  // channel at -1.
  EXPECT_EQ(set.m_lastChannel, 6);  // the end pick sets the counts of unfixed dimensions
  EXPECT_EQ(set.m_lastZ, 4);
  EXPECT_EQ(set.m_lastTime, 3);
  EXPECT_EQ(set.m_everyNthTime, 16);
  EXPECT_EQ(set.m_force8Bit, 1);
  // The dialog offers steps up to 16; the profile keeps them within 1..10.
  EXPECT_EQ(CGalleryExtractParameters().m_everyNthTime, 10);
  // Cancel keeps the caller's set and still writes it.
  set.m_everyNthZ = 7;
  CGalleryExtractDialog cancelled(D::kSlices, nullptr);
  Respond([&](HWND w) {
    // The 3 typed here must be lost: both the caller's set and the profile are expected to hold 7.
    Type(w, D::kZStep + 1, "3");
    return IDCANCEL;
  });
  EXPECT_EQ(cancelled.Run(&set, &gallery), 0);
  EXPECT_EQ(set.m_everyNthZ, 7);
  EXPECT_EQ(GetProfileLong("GalleryExtract", "EveryNthZ", 0, 0, 99), 7);
  // Without a view nothing runs.
  EXPECT_EQ(cancelled.Run(&set, nullptr), 0);
}

TEST_F(ShiftSubsetScalingTest, ASubsetRowThatCannotBeBoundClosesTheDialogWithItsMessage) {
  // A template whose first time row has its edit but neither slider nor spin.
  constexpr UINT kBroken = 39061;
  // The number at the start of the script must equal kBroken, as the dialog looks its template up
  // by that id.
  ASSERT_TRUE(yrel::platform::AddDialogScript(AfxGetResourceHandle(),
                                              "39061 DIALOGEX 0, 0, 200, 60\n"
                                              "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                                              "CAPTION \"Subset\"\nFONT 8, \"MS Sans Serif\"\nBEGIN\n"
                                              "    EDITTEXT 3202, 10, 10, 30, 12, ES_AUTOHSCROLL\n"
                                              "    DEFPUSHBUTTON \"&OK\", 1, 10, 40, 50, 14\n"
                                              "    PUSHBUTTON \"&Cancel\", 2, 70, 40, 50, 14\nEND\n"));
  CGalleryExtractParameters set;
  set.m_timeCount = set.m_zCount = set.m_channelCount = 3;
  // A value other than the usual start, so an overwritten set would be noticed.
  set.m_firstTime = 2;
  GalleryDouble gallery;
  // Turns true only if the callback runs, which tells a dialog that failed to start from one that
  // was opened and cancelled; Run answers 0 in both cases.
  bool opened = false;
  Respond([&](HWND) {
    opened = true;
    return IDOK;
  });
  CGalleryExtractDialog dialog(kBroken, nullptr);
  EXPECT_EQ(dialog.Run(&set, &gallery), 0);
  EXPECT_FALSE(opened) << "the dialog ends in its initialisation";
  EXPECT_EQ(Shown(), std::vector<std::string>{"Unable to initialize the dialog box."});
  EXPECT_EQ(set.m_firstTime, 2) << "the caller's set stays as it was";
}

TEST_F(ShiftSubsetScalingTest, TheVoxelSizeDialogEditsMicrometresAndCancelAnswersZero) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  CImageDataStore* store = a->PeekMainStore();
  // The store keeps metres and the dialog shows micrometres, so 1e-6 appears as 1 and a typed 0.5
  // is stored as 0.5e-6.
  store->SetVoxelSize(1e-6, 1e-6, 2e-6);
  CImageScalingDialog dialog;
  // Without a store Run answers 0 at once; no response is prepared because no dialog is expected.
  EXPECT_EQ(dialog.Run(nullptr), 0);
  std::string shown;
  Respond([&](HWND w) {
    shown = Text(w, CImageScalingDialog::kXyEdit);
    Type(w, CImageScalingDialog::kXyEdit, "0.5");
    Shown();
    // 2000 is refused with a message, and OK still succeeds afterwards with the old Z size of
    // 2e-6. The single XY field sets both X and Y.
    Type(w, CImageScalingDialog::kZEdit, "2000");
    EXPECT_FALSE(Shown().empty());
    return IDOK;
  });
  EXPECT_EQ(dialog.Run(store), 1);
  // Tests that the text begins with 1, which leaves the number of decimals open.
  EXPECT_EQ(shown.rfind("1", 0), 0u) << shown;
  EXPECT_DOUBLE_EQ(store->GetVoxelSizeX(), 0.5e-6);
  EXPECT_DOUBLE_EQ(store->GetVoxelSizeY(), 0.5e-6);
  EXPECT_DOUBLE_EQ(store->GetVoxelSizeZ(), 2e-6);
  Respond([&](HWND w) {
    Type(w, CImageScalingDialog::kZEdit, "9");
    return IDCANCEL;
  });
  EXPECT_EQ(dialog.Run(store), 0);
  EXPECT_DOUBLE_EQ(store->GetVoxelSizeZ(), 2e-6);
}

}  // namespace
