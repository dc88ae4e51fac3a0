// The ratio, arithmetic and copy dialogs: their fields, settings, launches
// and the thumbnails of their recording boxes.
#include "dataserver/operations/tests/OperationDialogSupport.h"

#include <functional>
#include <memory>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/testing/ParameterSpyEngine.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/operations/ArithAddDialog.h"
#include "dataserver/operations/ArithDivideDialog.h"
#include "dataserver/operations/ArithMultiplyDialog.h"
#include "dataserver/operations/ArithSubtractDialog.h"
#include "dataserver/operations/CalculateCopyDialog.h"
#include "dataserver/operations/OfflineRatioDialog.h"

namespace {

using RatioArithmeticDialogsTest = OperationDialogTest;

// One row per arithmetic dialog, so the same test body runs over all four. A row ties the dialog
// to its profile section, its operation code and its four coefficients; defaults[i] and fields[i]
// both belong to coefficient i.
struct ArithCase {
  const char* name;
  // Makes a new dialog on each call and leaves ownership to the caller; the tests put the result
  // into a unique_ptr.
  std::function<CArithDialog*()> make;
  const char* section;
  int code;
  double defaults[4];
  // Edit control ids in coefficient order, which is not always numeric order: in the subtract
  // dialog the second coefficient is edited in 2865 and the third in 2864.
  int fields[4];
  const char* caption;
};

// The table is built anew on each call. The loops may still hold a row by reference, because a
// range-based for keeps the returned vector alive until it ends.
std::vector<ArithCase> ArithCases() {
  return {
      {"add", [] { return new CArithAddDialog; }, "ArithAdd", FakeCalculationOperations::kAdd, {1, 1, 2, 0},
       {1333, 1334, 1335, 1336}, "Add"},
      {"subtract", [] { return new CArithSubtractDialog; }, "ArithSubtract", FakeCalculationOperations::kSubtract,
       {1, 1, 1, 128}, {2863, 2865, 2864, 2866}, "Subtract"},
      {"multiply", [] { return new CArithMultiplyDialog; }, "ArithMultiply", FakeCalculationOperations::kMultiply,
       {0, 0, 64, 0}, {2289, 2290, 2291, 2292}, "Multiply"},
      {"divide", [] { return new CArithDivideDialog; }, "ArithDivide", FakeCalculationOperations::kDivide,
       {0, 1, 64, 0}, {1754, 1755, 1756, 1757}, "Divide"},
  };
}

std::string Caption(HWND w) {
  // Starts zeroed, so a window without a title gives an empty string. A title longer than 63
  // characters would come back cut off but terminated.
  char text[64] = {};
  ::GetWindowTextA(w, text, sizeof text);
  return text;
}

TEST_F(RatioArithmeticDialogsTest, EachArithmeticFieldEditsItsCoefficientAndApplyRunsItsOperation) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  for (const ArithCase& c : ArithCases()) {
    std::unique_ptr<CArithDialog> dialog(c.make());
    dialog->SetSource1(a);
    dialog->SetSource2(a);
    // A result of 1 means the dialog is open. The test stops otherwise, since the steps below need
    // its window handle.
    ASSERT_EQ(dialog->RunModeless(ops.get()), 1) << c.name;
    HWND w = dialog->m_hWnd;
    EXPECT_EQ(Caption(w), c.caption);
    for (int i = 0; i < 4; ++i) {
      // The default is checked just before its own field is typed into, when the fields before it
      // have already changed. A field wired to a later coefficient would therefore show up here.
      EXPECT_DOUBLE_EQ(dialog->Parameters().Coefficients()[i], c.defaults[i]) << c.name << i;
      // The four fields get 10, 11, 12 and 13. As the numbers differ, two swapped coefficients
      // would break the order expected in the launch values.
      const std::string typed = std::to_string(10 + i);
      Type(w, c.fields[i], typed.c_str());
      EXPECT_DOUBLE_EQ(dialog->Parameters().Coefficients()[i], 10 + i) << c.name << " field " << c.fields[i];
    }
    const size_t before = ops->launches.size();
    Click(w, kApplyCommand);
    ASSERT_EQ(ops->launches.size(), before + 1) << c.name;
    EXPECT_EQ(ops->launches.back().code, c.code) << c.name;
    EXPECT_EQ(ops->launches.back().values, (std::vector<double>{10, 11, 12, 13})) << c.name;
    // The window is destroyed while the dialog object still exists; the unique_ptr deletes the
    // object at the end of the pass.
    dialog->DestroyWindow();
  }
}

// Ratio and arithmetic take every recording, spectral data too; the copy
// dialog keeps to the others.
TEST_F(RatioArithmeticDialogsTest, RatioAndArithmeticOfferSpectralRecordingsAndCopyDoesNot) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  ops->AddRecording("Lambda", 2, 1, 1, 4, 4, kImageType8Bit)->PeekMainStore()->SetSpectral(TRUE);
  const std::vector<std::string> every{"A", "Lambda"};
  const std::vector<std::string> destinations{"A", "Lambda", "New Image 8-bit", "New Image 12-bit"};
  // Sources and destinations are separate lists because the destination box also ends with the two
  // new image entries.
  struct Case {
    const char* name;
    std::function<CCalculationDialog*()> make;
    std::vector<std::string> sources, destinations;
  };
  std::vector<Case> cases{{"ratio", [] { return new COfflineRatioDialog; }, every, destinations},
                          {"copy", [] { return new CCalculateCopyDialog; }, {"A"},
                           {"A", "New Image 8-bit", "New Image 12-bit"}}};
  // The factory of arithmetic dialogs converts to one of the base class, since the returned
  // pointer does. The rows are copied and the names are string literals, so nothing here refers to
  // the temporary table after the loop.
  for (const ArithCase& c : ArithCases()) cases.push_back({c.name, c.make, every, destinations});
  for (const Case& c : cases) {
    std::unique_ptr<CCalculationDialog> dialog(c.make());
    dialog->SetSource1(a);
    dialog->SetSource2(a);
    ASSERT_EQ(dialog->RunModeless(ops.get()), 1) << c.name;
    HWND w = dialog->m_hWnd;
    EXPECT_EQ(Items(w, kSource1Combo), c.sources) << c.name;
    // The second source list is compared just for dialogs that have one; the first source and the
    // destination are expected everywhere.
    if (::GetDlgItem(w, kSource2Combo)) {
      EXPECT_EQ(Items(w, kSource2Combo), c.sources) << c.name;
    }
    EXPECT_EQ(Items(w, kDestinationCombo), c.destinations) << c.name;
    dialog->DestroyWindow();
  }
}

TEST_F(RatioArithmeticDialogsTest, ArithmeticSettingsRoundTripThroughTheirSection) {
  for (const ArithCase& c : ArithCases()) {
    {
      // This dialog is gone before the second one is made, so the values can reach it through the
      // profile alone. No window is needed for loading or saving.
      std::unique_ptr<CArithDialog> dialog(c.make());
      // The values -1.25, -2.5, -3.75 and -5 fit into two decimals and are exact in binary, so the
      // trip through text brings back equal doubles.
      for (int i = 0; i < 4; ++i) dialog->Parameters().Coefficients()[i] = -1.25 * (i + 1);
      dialog->SaveSettings();
    }
    // The keys count from 1, so Coeff2 holds index 1, -1.25 x 2, written with two decimals. The
    // temporary string lives until the whole comparison is done, which keeps the pointer valid.
    EXPECT_STREQ(static_cast<const char*>([&] {
                   CSafeString text;
                   GetProfileStringValue(text, c.section, "Coeff2", "");
                   return text;
                 }()),
                 "-2.50")
        << c.name;
    std::unique_ptr<CArithDialog> again(c.make());
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(again->Parameters().Coefficients()[i], -1.25 * (i + 1)) << c.name;
  }
}

TEST_F(RatioArithmeticDialogsTest, OutOfRangeCoefficientsAreRefusedAndSmallOnesShownWithTwoDecimals) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<CArithSubtractDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  // Here stored is the coefficient expected after the entry, and refused tells whether a message
  // must appear. The rows build on each other: the refused entries come first and must leave the
  // default 1 in place, then 4096 is taken as a value still in range.
  struct Case {
    const char* typed;
    double stored;
    bool refused;
  } cases[] = {{"5000", 1, true}, {"-4097", 1, true}, {"4096", 4096, false}, {"0.005", 0.005, false}};
  for (const Case& c : cases) {
    // Takes away the messages collected so far, so the next call reports just what this entry
    // caused.
    Shown();
    Type(w, 2865, c.typed);  // Coeff2 of the subtract dialog
    EXPECT_DOUBLE_EQ(dialog->Parameters().Coefficients()[1], c.stored) << c.typed;
    EXPECT_EQ(!Shown().empty(), c.refused) << c.typed;
  }
  // The field rounds its text to two decimals while the coefficient keeps 0.005, so the text must
  // not be taken for the stored value.
  EXPECT_EQ(Text(w, 2865), "0.01");
  EXPECT_DOUBLE_EQ(dialog->Parameters().Coefficients()[2], 1);  // Coeff3 (2864) untouched
}

TEST_F(RatioArithmeticDialogsTest, EveryRatioFieldEditsItsCoefficient) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_EQ(Caption(w), "Ratio");
  // Listed in coefficient order. The loop indexes this table up to kCoefficients, so a new
  // coefficient needs an entry here too.
  const double defaults[14] = {1, 64, 0, 0, 1, 1, 1, 128, 1, 0, 1, 0, 256, 128};
  for (int i = 0; i < CRatioParameters::kCoefficients; ++i) {
    EXPECT_DOUBLE_EQ(dialog->Parameters().Coefficients()[i], defaults[i]) << i;
    // A half added to the index gives each field its own value, from 0.5 to 13.5, that is exact in
    // binary and survives text unchanged.
    const std::string typed = std::to_string(i + 0.5);
    Type(w, COfflineRatioDialog::kCoefficientEdit[i], typed.c_str());
    EXPECT_DOUBLE_EQ(dialog->Parameters().Coefficients()[i], i + 0.5) << CRatioParameters::CoefficientKey(i);
  }
  Click(dialog->m_hWnd, kApplyCommand);
  ASSERT_EQ(ops->launches.size(), 1u);
  EXPECT_EQ(ops->launches[0].code, FakeCalculationOperations::kRatio);
  EXPECT_DOUBLE_EQ(ops->launches[0].values[13], 13.5);
  // Close writes all fourteen and the type.
  Click(dialog->m_hWnd, kCloseButton);
  // A new parameter object reads the profile when constructed, so it sees what Close has written
  // and not the dialog's memory.
  CRatioParameters read;
  for (int i = 0; i < CRatioParameters::kCoefficients; ++i) EXPECT_DOUBLE_EQ(read.Coefficients()[i], i + 0.5);
}

TEST_F(RatioArithmeticDialogsTest, ARatioTypeButtonWritesTheTypeAtOnceEvenWhenCancelled) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_TRUE(IsChecked(w, COfflineRatioDialog::kTypeRadio[0]));
  // The order ends on 1, which is neither the initial type 0 nor the first choice 2. Reading 1
  // after Cancel thus proves that the last click was stored and not undone.
  for (int type : {2, 1}) {
    SetChecked(w, COfflineRatioDialog::kTypeRadio[type], true);
    EXPECT_EQ(dialog->Parameters().GetType(), type);
    // The wide range and the default of -1 let the raw stored number through, so a missing or
    // unclamped entry would be seen as such.
    EXPECT_EQ(GetProfileLong("Ratio", "Type", -1, -10, 10), type);
  }
  Click(w, IDCANCEL);
  EXPECT_EQ(ops->DialogCount(), 0);
  EXPECT_EQ(CRatioParameters().GetType(), 1);
  // A stored type outside 0..2 reads clamped, and SetType clamps too.
  WriteProfileLong("Ratio", "Type", 7);
  CRatioParameters clamped;
  EXPECT_EQ(clamped.GetType(), 2);
  // SetType writes to the profile at once, so the clamped 0 replaces the stored 7 without a
  // separate save.
  clamped.SetType(-3);
  EXPECT_EQ(GetProfileLong("Ratio", "Type", -1, -10, 10), 0);
}

TEST_F(RatioArithmeticDialogsTest, TheSameRecordingAsBothSourcesPreviewsWithAllChannels) {
  CRecordingDocument* a = ops->AddRecording("A", 2, 2, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  SetChecked(w, kPreviewCheck, true);
  // Ticking the preview box is enough to start exactly one calculation; Apply is not needed.
  ASSERT_EQ(ops->launches.size(), 1u);
  EXPECT_EQ(ops->launches[0].descriptor.Source1Channel, kAllChannels);
  EXPECT_EQ(ops->launches[0].descriptor.Source2Channel, kAllChannels);
  EXPECT_EQ(ops->launches[0].descriptor.IsPreview, 1);
  // The plane controls show with two planes; time has one point.
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, kPreviewPlaneEdit)));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, kPreviewTimeEdit)));
}

TEST_F(RatioArithmeticDialogsTest, TheFirstImagesOptionReachesTheDescriptor) {
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 4, 4, kImageType8Bit);
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, a, nullptr);
  HWND w = dialog->m_hWnd;
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, kFirstImagesEdit)));
  SetChecked(w, kFirstImagesCheck, true);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, kFirstImagesEdit)));
  Type(w, kFirstImagesEdit, "12");
  Shown();
  // 1002 is refused with a message, and the count of 12 accepted before it is what the launch
  // below must carry.
  Type(w, kFirstImagesEdit, "1002");
  EXPECT_FALSE(Shown().empty());
  Click(w, kApplyCommand);
  ASSERT_FALSE(ops->launches.empty());
  EXPECT_EQ(ops->launches.back().descriptor.UseFirstImages, 1);
  EXPECT_EQ(ops->launches.back().descriptor.FirstImagesCount, 12);
  // The arithmetic dialogs have no such option.
  auto* add = OpenModeless<CArithAddDialog>(a, a, nullptr);
  // The control is missing from the template altogether, unlike in the ratio dialog, where the
  // edit is merely hidden until the box is ticked.
  EXPECT_EQ(::GetDlgItem(add->m_hWnd, kFirstImagesCheck), nullptr);
}

TEST_F(RatioArithmeticDialogsTest, RecordingItemsShowTheThumbnailAboveTheTitle) {
  // Green is the middle byte, so the colour reads the same in RGB and BGR order.
  ParameterSpyEngine engine(64, 64, 0x00FF00);  // every thumbnail pixel green
  CRecordingDocument* a = ops->AddRecording("A", 1, 1, 1, 8, 8, kImageType8Bit);
  // Recording A gets a current view and B gets none; that is what decides whether an item has a
  // thumbnail.
  a->ViewManager().SwitchMode(kViewModeXY, TRUE, FALSE);
  CRecordingDocument* b = ops->AddRecording("B", 1, 1, 1, 8, 8, kImageType8Bit);  // no current view
  auto* dialog = OpenModeless<COfflineRatioDialog>(a, b, nullptr);
  const int height = dialog->ItemHeight(kSource1Combo);
  EXPECT_GT(height, 64);
  struct Case {
    int item;
    UINT state;
    COLORREF back;
    bool thumbnail;
  } cases[] = {{0, 0, RGB(255, 255, 255), true}, {0, ODS_SELECTED, RGB(0, 0, 0), true}, {1, 0, RGB(255, 255, 255), false}};
  for (const Case& c : cases) {
    DibCanvas canvas(120, height);
    // Magenta is expected nowhere in a painted item, so a pixel of it found afterwards is one the
    // dialog left out.
    canvas.Fill(RGB(255, 0, 255));
    // The draw request is built by hand and sent to the dialog, so the item lands on the canvas
    // instead of the screen. Its rectangle covers the canvas exactly, which lets the last check
    // search all of it.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = kSource1Combo;
    item.itemID = static_cast<UINT>(c.item);
    item.itemState = c.state;
    item.hDC = canvas.Dc();
    item.rcItem = RECT{0, 0, 120, height};
    ::SendMessageA(dialog->m_hWnd, WM_DRAWITEM, kSource1Combo, reinterpret_cast<LPARAM>(&item));
    canvas.FreeDc();
    EXPECT_EQ(canvas.At(1, 1), c.back) << c.item << " " << c.state;
    // The search stops 16 pixels above the bottom to leave out the title, and 2 pixels inside the
    // other edges to leave out the border.
    EXPECT_EQ(canvas.Holds(2, 2, 118, height - 16, RGB(0, 255, 0)), c.thumbnail) << c.item;
    EXPECT_EQ(canvas.At(60, 10) == RGB(0, 255, 0), c.thumbnail) << c.item;
    EXPECT_FALSE(canvas.Holds(0, 0, 120, height, RGB(255, 0, 255)));  // the whole item is painted
  }
}

}  // namespace
