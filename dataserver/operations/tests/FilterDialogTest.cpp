// The filter dialog: its list of kernels, the kernel folder, its controls,
// the in-place result and the values it paints.
#include <algorithm>
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include <filesystem>
#include <fstream>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/operations/FilterDialog.h"
#include "dataserver/operations/FilterNameDialog.h"
#include "platform/base/ProgramFolder.h"

namespace {

// Fixture with an empty kernel folder, emptied profile sections and one 8-bit recording of 2
// channels. Tests write their kernel files before calling Open where the list should hold them.
class FilterDialogTest : public OperationDialogTest {
 protected:
  void SetUp() override {
    OperationDialogTest::SetUp();
    for (const char* section : {"Filter", "FilterDialog"}) AfxGetApp()->WriteProfileString(section, nullptr, nullptr);
    // This is the folder under the program's own where the dialog looks for kernels, not a
    // temporary one; its contents are deleted before and after each test.
    folder = yrel::platform::ProgramFolder() + "/FILTER";
    // A run that stopped early leaves its kernels behind, and they would show up as extra entries.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    a = ops->AddRecording("A", 2, 1, 1, 4, 4, kImageType8Bit);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    OperationDialogTest::TearDown();
  }
  // Writes a 3 x 3 kernel whose only non-zero coefficient is the centre, so a test can recognise a
  // kernel by that one number. The subtract argument becomes the abs line of the file.
  void Kernel(const char* file, const char* name, int centre, int subtract = 0) {
    // Binary mode, or Windows would turn each line feed of the written line ends into another
    // carriage return and line feed. The stream is a temporary, so the file is closed when the
    // statement ends.
    std::ofstream(folder + "/" + file, std::ios::binary)
        << "name        " << name << "\r\nxsize       3\r\nysize       3\r\nabs         " << subtract
        << "\r\ncoefficients\r\n 0 0 0\r\n 0 " << centre << " 0\r\n 0 0 0\r\n";
  }
  static std::vector<std::string> ListItems(HWND w) {
    std::vector<std::string> items;
    const int count = static_cast<int>(::SendDlgItemMessageA(w, CFilterDialog::kFilterList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // LB_GETTEXT takes no buffer length, so names used in these tests have to stay shorter than
      // 128 characters.
      char text[128] = {};
      ::SendDlgItemMessageA(w, CFilterDialog::kFilterList, LB_GETTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text));
      items.emplace_back(text);
    }
    return items;
  }
  // LB_SETCURSEL sends no notification, so the LBN_SELCHANGE a user's click would cause is sent by
  // hand; without it the dialog would not learn of the new entry.
  static void Choose(HWND w, int index) {
    ::SendDlgItemMessageA(w, CFilterDialog::kFilterList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(CFilterDialog::kFilterList, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(w, CFilterDialog::kFilterList)));
  }
  static int VisibleGridCells(HWND w) {
    int shown = 0;
    for (int id : CFilterDialog::kGridIds) shown += CDialogControlHelper::IsControlVisible(CWnd::FromHandle(w), id) ? 1 : 0;
    return shown;
  }
  CFilterDialog* Open() { return OpenModeless<CFilterDialog>(a, nullptr, nullptr); }
  // Adds the user kernel under a name through "Add to List".
  void AddToList(HWND w, const char* name, int button = IDOK) {
    // The answer is set up before the click because the name dialog comes up within it. The button
    // value closes that dialog, so IDCANCEL plays a user who backs out.
    Respond([name, button](HWND names) {
      Type(names, CFilterNameDialog::kNameEdit, name);
      return button;
    });
    Click(w, CFilterDialog::kAddButton);
  }

  std::string folder;
  CRecordingDocument* a = nullptr;
};

TEST_F(FilterDialogTest, TheListHoldsTheBuiltInEntriesThenEveryReadableKernelFile) {
  // Written in the order b, a but listed as a, b: the file names set the order, and the name line
  // inside gives the text shown.
  Kernel("b.krn", "Blur", 4);
  Kernel("a.krn", "Edge", 8);
  std::ofstream(folder + "/broken.krn") << "nothing here";
  std::ofstream(folder + "/other.txt") << "xsize 3";
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(ListItems(w), (std::vector<std::string>{"User defined", "Lowpass", "Sharpness", "Median", "Edge", "Blur"}));
  EXPECT_EQ(dialog->GetSelection(), 1);
  EXPECT_EQ(dialog->Parameters().m_mode, CFilterParameters::kLowpass);
  EXPECT_TRUE(Shown().empty());  // the broken file is left out silently
  struct Case {
    int entry;
    int mode;
  } cases[] = {{0, CFilterParameters::kUserDefined}, {2, CFilterParameters::kSharpness}, {3, CFilterParameters::kMedian},
               {4, CFilterParameters::kNamedKernel}};
  for (const Case& c : cases) {
    Choose(w, c.entry);
    EXPECT_EQ(dialog->Parameters().m_mode, c.mode) << c.entry;
  }
  // The coefficients are a 7 x 7 grid stored by rows, and index 3 * 7 + 3 = 24 is its middle. A 3
  // x 3 kernel sits centred in the grid, so its centre lands there.
  EXPECT_EQ(dialog->Parameters().m_named.coefficients[3 * 7 + 3], 8);
}

TEST_F(FilterDialogTest, TheChosenEntryIsKeptByNameSoARemovedKernelNeverHandsOverItsPlace) {
  Kernel("a.krn", "Edge", 8);
  Kernel("b.krn", "Blur", 4);
  {
    auto* dialog = Open();
    Choose(dialog->m_hWnd, 4);  // "Edge"
    Click(dialog->m_hWnd, kCloseButton);
  }
  CSafeString stored;
  GetProfileStringValue(stored, "FilterDialog", "Selection", "");
  EXPECT_STREQ(stored, "Edge");
  // A kernel file added before it moves the entry, the name still finds it.
  Kernel("0.krn", "Cross", 2);
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  // The list is now the four built-in entries, then Cross, Edge, Blur; Edge has moved from 4 to 5.
  EXPECT_EQ(dialog->GetSelection(), 5);
  EXPECT_EQ(dialog->Parameters().m_named.coefficients[3 * 7 + 3], 8);
  // Removing it selects "Lowpass", not the next kernel.
  Click(w, CFilterDialog::kRemoveButton);
  EXPECT_FALSE(std::filesystem::exists(folder + "/a.krn"));
  EXPECT_EQ(ListItems(w), (std::vector<std::string>{"User defined", "Lowpass", "Sharpness", "Median", "Cross", "Blur"}));
  // Blur now stands at 5, the place Edge had, and must not be taken for it.
  EXPECT_EQ(dialog->GetSelection(), 1);
  EXPECT_EQ(dialog->Parameters().m_mode, CFilterParameters::kLowpass);
}

TEST_F(FilterDialogTest, AnOldStoredIndexStillReadsAndOneBeyondTheListSelectsLowpass) {
  struct Case {
    const char* stored;
    int selection;
  } cases[] = {{"2", 2}, {"3", 3}, {"9", 1}, {"Gone", 1}};
  // With no kernel files the list has entries 0 to 3. A stored number is taken as a position, 9 is
  // past the end, and "Gone" is no entry's name; the last two fall back to 1.
  for (const Case& c : cases) {
    WriteProfileStringValue("FilterDialog", "Selection", c.stored);
    auto* dialog = Open();
    EXPECT_EQ(dialog->GetSelection(), c.selection) << c.stored;
    Click(dialog->m_hWnd, IDCANCEL);
  }
}

TEST_F(FilterDialogTest, AddToListWritesTheUserKernelUnderAFreeName) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  Choose(w, 0);
  Type(w, CFilterDialog::kGridIds[3 * 7 + 3], "9");
  AddToList(w, "Sharp");
  // The name is taken, so the second file gets a 1 added and nothing is overwritten.
  AddToList(w, "Sharp");
  AddToList(w, "Skipped", IDCANCEL);
  EXPECT_TRUE(std::filesystem::exists(folder + "/Sharp.krn"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/Sharp1.krn"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
  EXPECT_EQ(ListItems(w).size(), 6u);
  EXPECT_EQ(ListItems(w)[4], "Sharp");
  CFilterParameters read;
  ASSERT_TRUE(read.ReadKernelFile(folder + "/Sharp1.krn", false));
  EXPECT_EQ(read.m_user[3 * 7 + 3], 9);
  // A name that makes no file name is refused.
  Shown();
  AddToList(w, "");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Unable to write filter data."});
}

TEST_F(FilterDialogTest, RemoveReportsAFileItCouldNotDelete) {
  Kernel("a.krn", "Edge", 8);
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  Choose(w, 4);
  std::filesystem::remove(folder + "/a.krn");  // gone behind the dialog's back
  Shown();
  Click(w, CFilterDialog::kRemoveButton);
  const auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Unable to delete the filter kernel file."), std::string::npos) << shown[0];
  // The entry goes from the list although the delete failed, leaving the four built-in ones.
  EXPECT_EQ(ListItems(w).size(), 4u);
}

TEST_F(FilterDialogTest, TheControlsFollowTheEntryAndTheKernelSize) {
  Kernel("a.krn", "Edge", 8, 1);
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  CWnd* window = CWnd::FromHandle(w);
  auto visible = [window](int id) { return CDialogControlHelper::IsControlVisible(window, id) != 0; };
  auto enabled = [window](int id) { return CDialogControlHelper::IsControlEnabled(window, id) != 0; };
  Choose(w, 0);
  struct Size {
    int button;
    int cells;
  } sizes[] = {{CFilterDialog::kSize3, 9}, {CFilterDialog::kSize5, 25}, {CFilterDialog::kSize7, 49}};
  // The grid shows the chosen size squared: 9, 25 or all 49 of its cells.
  for (const Size& s : sizes) {
    SetChecked(w, s.button, true);
    EXPECT_EQ(VisibleGridCells(w), s.cells);
  }
  // The user entry can be added to the list but has no file to remove.
  EXPECT_TRUE(enabled(CFilterDialog::kAddButton));
  EXPECT_FALSE(enabled(CFilterDialog::kRemoveButton));
  EXPECT_TRUE(visible(CFilterDialog::kFactorEdit));
  // Median: no sizes, no grid, no fields.
  Choose(w, 3);
  EXPECT_EQ(VisibleGridCells(w), 0);
  EXPECT_FALSE(visible(CFilterDialog::kSize3));
  EXPECT_FALSE(visible(CFilterDialog::kFactorLabel));
  EXPECT_FALSE(visible(CFilterDialog::kFactorEdit));
  EXPECT_FALSE(enabled(CFilterDialog::kAddButton));
  // Sharpness shows its divisor; a named kernel its subtract flag and "Remove".
  Choose(w, 2);
  EXPECT_TRUE(visible(CFilterDialog::kSharpnessEdit));
  EXPECT_TRUE(visible(CFilterDialog::kFactorLabel));
  Choose(w, 4);
  EXPECT_FALSE(visible(CFilterDialog::kSharpnessEdit));
  EXPECT_FALSE(visible(CFilterDialog::kSize3));
  EXPECT_TRUE(visible(CFilterDialog::kNamedSubtractCheck));
  // Comes from the abs 1 that Kernel wrote into the file.
  EXPECT_TRUE(IsChecked(w, CFilterDialog::kNamedSubtractCheck));
  EXPECT_FALSE(visible(CFilterDialog::kSubtractCheck));
  EXPECT_TRUE(enabled(CFilterDialog::kRemoveButton));
}

// The filtered recording is a new one of the source's data type; the
// source keeps its samples whatever the filter does.
TEST_F(FilterDialogTest, ApplyMakesANewRecordingAndLeavesTheSourceAsItWas) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(dialog->Descriptor().Source1Channel, kAllChannels);
  const int before[2] = {Sample(a, 0, 0, 0), Sample(a, 1, 0, 0)};
  Click(w, kApplyCommand);
  ASSERT_EQ(ops->launches.size(), 1u);
  // This reference is last used before the next apply adds to the launches; later checks go
  // through back().
  const auto& launch = ops->launches[0];
  EXPECT_EQ(launch.code, FakeCalculationOperations::kFilter);
  EXPECT_EQ(launch.descriptor.DestinationKind, kDestinationNew8Bit);
  EXPECT_EQ(launch.descriptor.Destination, 0u);
  EXPECT_EQ(launch.descriptor.Source1, a->GetHandleId());
  EXPECT_EQ(launch.values[0], CFilterParameters::kLowpass);
  EXPECT_EQ(launch.values[6], kAllChannels);
  EXPECT_EQ(ops->recordingsMade, 1);
  EXPECT_EQ(Sample(a, 0, 0, 0), before[0]);
  EXPECT_EQ(Sample(a, 1, 0, 0), before[1]);
  // One channel of a 12-bit source: a new 12-bit recording, that channel.
  CRecordingDocument* b = ops->AddRecording("B", 2, 1, 1, 4, 4, kImageType12Bit);
  // B was added while the dialog was open; this call has it refresh its source list.
  dialog->OnRecordingsChanged();
  const std::vector<std::string> offered = Items(w, kSource1Combo);
  const auto at = std::find(offered.begin(), offered.end(), "B");
  // Without B the position would be one past the last entry, so the test must stop here.
  ASSERT_NE(at, offered.end());
  Select(w, kSource1Combo, static_cast<int>(at - offered.begin()));
  Select(w, kSource1ChannelCombo, 1);
  SetChecked(w, CFilterDialog::kSubtractCheck, true);
  Click(w, kApplyCommand);
  EXPECT_EQ(ops->launches.back().descriptor.DestinationKind, kDestinationNew12Bit);
  EXPECT_EQ(ops->launches.back().descriptor.Source1, b->GetHandleId());
  EXPECT_EQ(ops->launches.back().values[5], 1);
  EXPECT_EQ(ops->launches.back().values[6], 1);
  EXPECT_EQ(ops->recordingsMade, 2);
}

TEST_F(FilterDialogTest, UserKernelFieldsPreviewAndCloseSavesThem) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  Choose(w, 0);
  SetChecked(w, kPreviewCheck, true);
  // Counted after preview is switched on, as that may start a run of its own; the typed
  // coefficient then adds exactly one.
  const size_t before = ops->launches.size();
  Type(w, CFilterDialog::kGridIds[2 * 7 + 4], "-3");
  EXPECT_EQ(dialog->Parameters().m_user[2 * 7 + 4], -3);
  EXPECT_EQ(ops->launches.size(), before + 1);
  EXPECT_EQ(ops->launches.back().descriptor.IsPreview, 1);
  Shown();
  // 1001 is over the cell's limit. The refusal leaves the -3 typed before it in place, which Close
  // then saves.
  Type(w, CFilterDialog::kGridIds[3 * 7 + 3], "1001");
  EXPECT_FALSE(Shown().empty());
  Click(w, kCloseButton);
  // The key holds row and column. The fallbacks 0 and -1 differ from the expected -3 and 0, so a
  // key that was not written fails the check.
  EXPECT_EQ(GetProfileLong("Filter", "Coeff_2_4", 0, -999, 999), -3);
  EXPECT_EQ(GetProfileLong("Filter", "Mode", -1, -9, 9), 0);
}

TEST_F(FilterDialogTest, DisabledCellsShowTheBuiltInKernelAndMedianBlanksThem) {
  auto* dialog = Open();
  HWND w = dialog->m_hWnd;
  RECT client{};
  ::GetClientRect(w, &client);
  auto cellRect = [&](int row, int column) {
    RECT r{};
    dialog->GetControlRect(CFilterDialog::kGridIds[row * 7 + column], &r);
    return r;
  };
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  struct Case {
    int entry;
    bool centreHasText;
  } cases[] = {{1, true}, {3, false}};
  for (const Case& c : cases) {
    Choose(w, c.entry);
    DibCanvas canvas(client.right, client.bottom);
    // Magenta marks pixels that were not painted; none may be left in the outside cell.
    canvas.Fill(RGB(255, 0, 255));
    dialog->PaintKernelValues(canvas.Dc());
    canvas.FreeDc();
    // Row 3, column 3 is the middle of the grid. Row 0, column 0 lies outside the 3 x 3 kernel, so
    // it must show the plain face colour for either entry.
    const RECT centre = cellRect(3, 3), outside = cellRect(0, 0);
    EXPECT_EQ(canvas.At(outside.left + 5, outside.top + 5), face) << c.entry;
    EXPECT_FALSE(canvas.Holds(outside.left, outside.top, outside.right, outside.bottom, RGB(255, 0, 255)));
    // The centre shows "4" of the 3 x 3 lowpass in dark text on the face colour.
    const bool text = canvas.Holds(centre.left + 2, centre.top + 2, centre.right - 2, centre.bottom - 2,
                                   ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(text, c.centreHasText) << c.entry;
  }
}

}  // namespace
