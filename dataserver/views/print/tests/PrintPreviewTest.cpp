// The print preview of an image window: the source view's items laid out
// beside the scan information block, drawn to scale, moved, enlarged and
// printed as one PDF page with the document's printing flag set.
#include <gtest/gtest.h>

#include "dataserver/views/print/tests/PdfPages.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/bars/PrintDialogBar.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "dataserver/views/print/RecordingViewPrintPreview.h"
#include "dataserver/views/status/ScanInformationRows.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"
#include "interfaces/dataserver/links/OptionsLink.h"
#include "platform/afx/Dc.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The print flags of the scan information rows (options slots 34-50).
struct PrintFlags : IOptionsLink {
  // Index 0 answers slot 34 and index 16 slot 50. All start false, so no row is printed until
  // PrintOnly is called.
  bool on[17] = {};
// Defines the override for one slot. The argument must stay within 34 to 50, since n - 34 indexes
// `on` without a check; slot 36, for example, reads on[2].
#define YREL_PRINT_FLAG(n) \
  LinkResult Op##n() override { return on[n - 34] ? 1 : 0; }
  YREL_PRINT_FLAG(34) YREL_PRINT_FLAG(35) YREL_PRINT_FLAG(36) YREL_PRINT_FLAG(37) YREL_PRINT_FLAG(38)
  YREL_PRINT_FLAG(39) YREL_PRINT_FLAG(40) YREL_PRINT_FLAG(41) YREL_PRINT_FLAG(42) YREL_PRINT_FLAG(43)
  YREL_PRINT_FLAG(44) YREL_PRINT_FLAG(45) YREL_PRINT_FLAG(46) YREL_PRINT_FLAG(47) YREL_PRINT_FLAG(48)
  YREL_PRINT_FLAG(49) YREL_PRINT_FLAG(50)
#undef YREL_PRINT_FLAG
  // Only the given rows of the table are printed.
  void PrintOnly(const std::vector<int>& rows) {
    // A row's position in the table need not match its slot, so the slot is found by trial: one
    // flag is raised at a time and the row's own printFlag member is asked. The result gathers in
    // a separate array because `on` is overwritten by each trial.
    bool wanted[17] = {};
    for (int row : rows)
      for (int slot = 0; slot < 17; ++slot) {
        // Exactly one flag may be up during a trial; a second one left over would make the row
        // claim a wrong slot.
        std::fill(std::begin(on), std::end(on), false);
        on[slot] = true;
        if ((this->*kScanInformationRows[row].printFlag)() != 0) wanted[slot] = true;
      }
    // The trials leave only the last flag raised, so the real selection must be written back. With
    // an empty list no trial runs, and this copy clears every flag.
    std::copy(std::begin(wanted), std::end(wanted), std::begin(on));
  }
};

// A source view of `count` items of known colours, each 40 x 30 page units
// in a row; it records the document's printing flag while it draws.
class ColouredItems : public CRecordingView {
 public:
  // The document is kept by reference and must outlive this view.
  ColouredItems(CRecordingDocument& document, int count) : document_(document), count_(count) {}
  // Puts items 100 units apart. With printable->left at 50, item 1 spans 150 to 190; its scale of
  // 2 makes it 80 wide on paper, which leaves a gap of 20 units before the next item.
  BOOL CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY, int* keepAspect,
                       int* drawsScaled) override {
    // FALSE marks an index that has no item, so `count` sets how many items the preview can find.
    if (item < 0 || item >= count_) return FALSE;
    *rect = RECT{printable->left + 100 * item, printable->top, printable->left + 100 * item + 40, printable->top + 30};
    *scaleX = *scaleY = 2.0;
    *keepAspect = 1;
    *drawsScaled = 0;
    return TRUE;
  }
  // Notes the printing flag and the cursor at the moment of each draw, then fills the whole
  // rectangle with the item's colour. The lengths of the two lists therefore also tell how often
  // items were drawn.
  BOOL DrawToMetafile(CDC* dc, int item, const RECT* rect, double, double) override {
    printingWhileDrawn.push_back(document_.GetPrinting() != FALSE);
    cursorsWhileDrawn.push_back(::GetCursor());
    HBRUSH brush = CreateSolidBrush(Colour(item));
    FillRect(dc->GetSafeHdc(), rect, brush);
    DeleteObject(brush);
    return TRUE;
  }
  // Only records the request and opens no menu, so a test can send a right click without waiting
  // for a user.
  BOOL DrawPageItem(int item, CWnd* owner, int, int) override {
    menus.push_back({item, owner});
    return FALSE;
  }
  // Item 0 is (200, 0, 10) and item 1 is (200, 20, 10). Green stays distinct up to item 12 with
  // 240; item 13 would exceed a byte and wrap.
  static COLORREF Colour(int item) { return RGB(200, 20 * item, 10); }

  std::vector<bool> printingWhileDrawn;
  std::vector<HCURSOR> cursorsWhileDrawn;
  std::vector<std::pair<int, CWnd*>> menus;

 private:
  CRecordingDocument& document_;
  int count_;
};

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Supplies a filled document, its recording and a switch into the preview. The tests address
// preview items by index: 0 is the information block, and the source view's items follow from 1.
class PrintPreviewTest : public ImageWindowViewTest {
 protected:
  void SetUp() override {
    ImageWindowViewTest::SetUp();
    store_ = Fill(document_, 1, 1, 4, kLines, kSamples);
    // Hands out a reference that TearDown gives back. If this fails, SetUp stops here and
    // recording_ stays null.
    ASSERT_TRUE(store_->GetRecording(&recording_));
    recording_->SetScanMode("Plane");
    recording_->SetUser("Ana");
    // Sizes are in metres: 0.25 µm in x, 0.5 µm in y and 1 µm in z. The expected texts of the
    // scaling test rest on the same values.
    store_->SetVoxelSize(0.25e-6, 0.5e-6, 1e-6);
    flags_.PrintOnly({0, 1, 2});
  }
  void TearDown() override {
    // Null when SetUp ended early, hence the check.
    if (recording_) recording_->Release();
    ImageWindowViewTest::TearDown();
  }
  // The window opened in `mode`, then switched to the print preview.
  CRecordingViewPrintPreview* Preview(int mode) {
    // Both branches are cast to the common base because the conditional operator needs one type
    // for its two results.
    source_ = mode == kViewModeGallery ? static_cast<CRecordingView*>(OpenWindow<CRecordingViewGallery>(mode))
                                       : static_cast<CRecordingView*>(OpenWindow<CRecordingViewXY>(mode));
    // The view shown at the moment of the switch becomes the preview's source, so the window must
    // be opened in `mode` first. Any failure gives null, which the tests assert on.
    if (!source_ || !document_.ViewManager().SwitchMode(kViewModePrintPreview, FALSE, FALSE)) return nullptr;
    // The manager's current view is a wrapper; the preview itself is what its GetView returns.
    auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
    auto* preview = handle ? dynamic_cast<CRecordingViewPrintPreview*>(handle->GetView()) : nullptr;
    if (!preview) return nullptr;
    ::MoveWindow(preview->m_hWnd, 0, 0, 420, 560, TRUE);
    // The preview keeps asking this object for its flags, so a later PrintOnly takes effect at the
    // next measuring without setting the link again.
    preview->SetOptionsLink(&flags_);
    return preview;
  }
  // The "Info" button set and the page arranged again.
  static void ShowBlock(CRecordingViewPrintPreview* preview, bool on) {
    // Setting the button alone does not move anything; the arrange command sent afterwards lays
    // out the page. A failed assertion leaves only this helper, and the calling test goes on.
    auto* bar = preview->GetBar<CPrintDialogBar>(kBarPrint);
    ASSERT_NE(bar, nullptr);
    bar->SetInfoShown(on);
    ::SendMessageA(preview->m_hWnd, WM_COMMAND, kCmdPrintArrange, 0);
  }
  // An item's rect holds its unscaled size, and the scales apply from its top left corner. A rect
  // from 10 to 50 with scale 2 covers 10 to 90. The cast drops fractions, so callers compare edges
  // with a tolerance of 1.
  static RECT Scaled(const CRecordingViewPrintPreview::Item& item) {
    return RECT{item.rect.left, item.rect.top,
                item.rect.left + static_cast<LONG>((item.rect.right - item.rect.left) * item.scaleX),
                item.rect.top + static_cast<LONG>((item.rect.bottom - item.rect.top) * item.scaleY)};
  }
  // Presses at `at`, moves to `to` and releases there, so differing points make a drag.
  // SendMessage returns after the view has handled each message, and the result can be checked at
  // once. Points are in the view's client pixels.
  static void Click(CWnd* view, UINT down, UINT up, POINT at, POINT to) {
    ::SendMessageA(view->m_hWnd, down, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessageA(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessageA(view->m_hWnd, up, 0, MAKELPARAM(to.x, to.y));
  }

  // The two sizes differ, so exchanged axes show up in the size checks.
  static constexpr int kLines = 20, kSamples = 24;
  CImageDataStore* store_ = nullptr;
  COleRecording* recording_ = nullptr;
  CRecordingView* source_ = nullptr;
  PrintFlags flags_;
};

TEST_F(PrintPreviewTest, AnXyImageLiesBesideTheInformationBlockOrUsesTheWholePage) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetSourceView(), source_);
  for (bool block : {true, false}) {
    SCOPED_TRACE(block ? "with the block" : "without the block");
    ShowBlock(preview, block);
    // The block keeps its place as item 0 even when it is hidden, so the image is item 1 in both
    // passes.
    ASSERT_EQ(preview->GetItemCount(), 2);
    const RECT printable = preview->PrintableArea();
    const auto& info = *preview->GetItem(0);
    const auto& image = *preview->GetItem(1);
    EXPECT_EQ(info.itemId, -1);
    // The block's scale is a ten-thousandth of the printable width plus height: 2000 by 3000 units
    // would give 0.5.
    EXPECT_DOUBLE_EQ(info.scaleX, (printable.right - printable.left + printable.bottom - printable.top) * 1e-4);
    EXPECT_NEAR(Scaled(info).right, printable.right, 1) << "the block's right side on the printable area's";
    EXPECT_NEAR((Scaled(info).top + Scaled(info).bottom) / 2, (printable.top + printable.bottom) / 2, 1);
    EXPECT_EQ(image.itemId, 0);
    // The unscaled image rect counts samples, one unit each; the enlargement is held in the scales
    // alone.
    EXPECT_EQ(image.rect.right - image.rect.left, kSamples);
    EXPECT_EQ(image.rect.bottom - image.rect.top, kLines);
    // The largest whole enlargement up to 9 that fits, centred in what is left.
    const LONG right = block ? info.rect.left : printable.right;
    // For a free place of 180 by 400 units the ratios are 7.5 and 20; the smaller one, rounded
    // down, gives 7. A place of 500 by 700 gives 20, which the cap turns into 9.
    const double k = std::min(9.0, std::floor(std::min(double(right - printable.left) / kSamples,
                                                        double(printable.bottom - printable.top) / kLines)));
    EXPECT_DOUBLE_EQ(image.scaleX, k);
    EXPECT_DOUBLE_EQ(image.scaleY, k);
    EXPECT_NEAR((Scaled(image).left + Scaled(image).right) / 2, (printable.left + right) / 2, 1);
  }
}

TEST_F(PrintPreviewTest, EachImageModeGivesItsPictureAsOneItem) {
  ASSERT_NE(Preview(kViewModeXY), nullptr);
  const struct {
    const char* name;
    int mode;
  } cases[] = {{"x-y", kViewModeXY}, {"gallery", kViewModeGallery}, {"split", kViewModeSplitXY},
               {"orthogonal sections", kViewModeOrthoSections}, {"cut", kViewModeCut}};
  // Each pass leaves the preview for the mode under test and comes back, so every case has a new
  // source view in the same window.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingViewManager& manager = document_.ViewManager();
    ASSERT_TRUE(manager.SwitchMode(c.mode, FALSE, FALSE));
    auto* shown = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
    CRecordingView* source = shown ? shown->GetView() : nullptr;
    ASSERT_NE(source, nullptr);
    RECT picture{};
    double scale = 0;
    DWORD flags = 0;
    // The extent is taken while the source is still the shown view; the preview's item must later
    // have the same width and height, though it may lie elsewhere.
    ASSERT_TRUE(source->CalcMetafileExtent(0, &picture, &scale, &flags));
    ASSERT_TRUE(manager.SwitchMode(kViewModePrintPreview, FALSE, FALSE));
    auto* handle = dynamic_cast<CWindowModeView*>(manager.GetCurrentView());
    auto* preview = handle ? dynamic_cast<CRecordingViewPrintPreview*>(handle->GetView()) : nullptr;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetSourceView(), source);
    ASSERT_EQ(preview->GetItemCount(), 2);
    const auto& item = *preview->GetItem(1);
    EXPECT_EQ(item.rect.right - item.rect.left, picture.right - picture.left);
    EXPECT_EQ(item.rect.bottom - item.rect.top, picture.bottom - picture.top);
  }
}

// The user option "PrintStatusDisplay" (options slot 33).
struct PrintStatusShown : IOptionsLink {
  LinkResult Op33() override { return 1; }
};

TEST_F(PrintPreviewTest, ThePrintBarComesWithTheModeAndStartsFromThePrintStatusOption) {
  PrintStatusShown option;
  // Set before the preview opens, because the bar takes its starting state from the option at the
  // first switch.
  document_.m_xOptionsLink.m_linkA = &option;
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  CImageWindowBars* bars = document_.ViewManager().GetWindowPart()->GetBars();
  EXPECT_TRUE(bars->IsBarShown(kBarPrint));
  auto* bar = preview->GetBar<CPrintDialogBar>(kBarPrint);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsInfoShown()) << "the option's state on the first switch";
  EXPECT_TRUE(preview->IsPrintStatusOn());
  // The user's choice stays over later switches; leaving the mode hides the bar.
  bar->SetInfoShown(FALSE);
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModeXY, FALSE, FALSE));
  EXPECT_FALSE(bars->IsBarShown(kBarPrint));
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModePrintPreview, FALSE, FALSE));
  // The option still answers 1, so a state read from it again would show here as a set button.
  EXPECT_FALSE(bar->IsInfoShown());
  // The option is a local object and ends with the test body, while the document lives on into
  // TearDown; the link must not keep pointing at it.
  document_.m_xOptionsLink.m_linkA = nullptr;
}

// The switch to the preview resets the display as every view's switch does:
// the x-z aspect comes from the recording again.
TEST_F(PrintPreviewTest, TheSwitchResetsTheDisplaysAspectFromTheRecording) {
  store_->SetImageKind(1);
  CRecordingViewXY* xy = OpenWindow<CRecordingViewXY>(kViewModeXY);
  ASSERT_NE(xy, nullptr);
  CImageDisplay* display = document_.ViewManager().GetImageDisplay();
  ASSERT_NE(display, nullptr);
  store_->SetAspectFactors(1.0, 1.0, 3.0, 1.0);
  // A value unlike the recording's factor of 3, so the check tells a real reset from a zoom that
  // was merely left alone.
  display->Parameters().m_zoom[2] = 7.0;
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModePrintPreview, FALSE, FALSE));
  EXPECT_DOUBLE_EQ(display->Parameters().m_zoom[2], 3.0);
}

TEST_F(PrintPreviewTest, AViewWithMoreThanNineItemsShowsTheFirstNine) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  ColouredItems many(document_, 12);
  ASSERT_TRUE(preview->SetPrintView(&many));
  // Ten entries are the block and nine source items. Preview index 9 holds source item 8, and
  // items 9 to 11 are dropped.
  ASSERT_EQ(preview->GetItemCount(), 10);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(preview->GetItem(i)->itemId, i - 1);
  EXPECT_FALSE(preview->SetPrintView(nullptr));
  EXPECT_FALSE(preview->SetPrintView(preview)) << "the preview is no source of its own";
  // Without a view shown before it the switch to the preview is refused.
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  ASSERT_NE(handle, nullptr);
  EXPECT_FALSE(handle->TakeSource(nullptr));
  EXPECT_FALSE(handle->TakeSource(handle));
}

TEST_F(PrintPreviewTest, ThePageIsDrawnToScaleWithTheDocumentPrinting) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  ShowBlock(preview, true);
  ColouredItems two(document_, 2);
  ASSERT_TRUE(preview->SetPrintView(&two));
  RECT client{};
  ::GetClientRect(preview->m_hWnd, &client);
  DibCanvas page(client.right, client.bottom);
  // Black differs from the white paper and from both item colours, so pixels the drawing never
  // touched can be recognised.
  page.Fill(RGB(0, 0, 0));
  CDC dc(page.Dc());
  preview->OnDraw(&dc);
  // The flag must hold only during the drawing, else later screen painting would be treated as
  // printing.
  EXPECT_FALSE(document_.GetPrinting());
  EXPECT_EQ(two.printingWhileDrawn, (std::vector<bool>{true, true})) << "items drawn last first, flag set";
  const RECT paper = preview->PageRect();
  EXPECT_EQ(paper.left, 8) << "the page at the top left";
  for (int i = 1; i <= 2; ++i) {
    const RECT r = preview->ItemOnScreen(*preview->GetItem(i));
    const POINT c = Centre(r);
    EXPECT_EQ(page.At(c.x, c.y), ColouredItems::Colour(i - 1)) << "item " << i;
    // Item 1 ends 20 page units before item 2 begins, so a point 3 pixels past its edge falls on
    // bare paper.
    EXPECT_EQ(page.At(r.right + 3, c.y), RGB(255, 255, 255)) << "white paper right of item " << i;
  }
  // Outside the paper nothing is painted by the drawing (the erase fills it).
  EXPECT_EQ(page.At(paper.right + 20, paper.top + 20), RGB(0, 0, 0));
  // The block's text lies inside its place on the paper.
  const RECT block = preview->ItemOnScreen(*preview->GetItem(0));
  int dark = 0;
  // Counts every pixel in the block's place that is not white, whatever its colour, so smoothed
  // text counts too.
  for (int y = block.top; y < block.bottom; ++y)
    for (int x = block.left; x < block.right; ++x) dark += page.At(x, y) != RGB(255, 255, 255);
  EXPECT_GT(dark, 0) << "the scan information is drawn";
  EXPECT_GT(preview->GetInfoTextScale(), 0.0);
}

TEST_F(PrintPreviewTest, TheXyImageIsDrawnWithItsSamples) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  ShowBlock(preview, false);
  RECT client{};
  ::GetClientRect(preview->m_hWnd, &client);
  DibCanvas page(client.right, client.bottom);
  CDC dc(page.Dc());
  preview->OnDraw(&dc);
  const RECT r = preview->ItemOnScreen(*preview->GetItem(1));
  // The grey engine shows sample x + 10 y of plane 0 as its low byte; the
  // page's whole-unit mapping may shift a pixel onto a neighbouring sample.
  for (POINT s : {POINT{3, 2}, POINT{20, 17}, POINT{12, 9}}) {
    // Aims at the middle of a sample. With the image 240 pixels wide, sample 3 covers offsets 30
    // to 40 and the formula gives 7 * 240 / 48 = 35.
    const int x = r.left + (2 * s.x + 1) * (r.right - r.left) / (2 * kSamples);
    const int y = r.top + (2 * s.y + 1) * (r.bottom - r.top) / (2 * kLines);
    const COLORREF pixel = page.At(x, y);
    bool near = false;
    // Sample (3, 2) has the grey 3 + 20 = 23; its neighbours give 12 to 14, 22, 24 and 32 to 34,
    // and any of the nine is accepted. The chosen points stay away from the image's edges, so each
    // neighbour exists.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const BYTE grey = static_cast<BYTE>((s.x + dx + 10 * (s.y + dy)) & 0xFF);
        near = near || pixel == RGB(grey, grey, grey);
      }
    EXPECT_TRUE(near) << s.x << "," << s.y << ": " << std::hex << pixel;
  }
}

TEST_F(PrintPreviewTest, TheMouseMovesAndResizesItemsAndTheBarEnlargesThem) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  ShowBlock(preview, false);
  // A reference to the live item: the moves and scale changes below are read through it without
  // fetching it again.
  const auto& image = *preview->GetItem(1);
  // With the block hidden it cannot be selected: the click lands on nothing.
  const POINT onBlock = Centre(preview->ItemOnScreen(*preview->GetItem(0)));
  ::SendMessageA(preview->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onBlock.x, onBlock.y));
  ::SendMessageA(preview->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(onBlock.x, onBlock.y));
  EXPECT_NE(preview->GetSelectedIndex(), 0);
  // Moving the image by 30 pixels moves it by as many page units.
  const RECT before = image.rect;
  // Taken before the drag, since the item's centre moves with it.
  const POINT from = Centre(preview->ItemOnScreen(image));
  Click(preview, WM_LBUTTONDOWN, WM_LBUTTONUP, from, POINT{from.x + 30, from.y});
  EXPECT_EQ(preview->GetSelectedIndex(), 1);
  POINT a{}, b{};
  const POINT to{from.x + 30, from.y};
  // Both ends of the drag are converted and then subtracted, because the item moves in page units
  // while the mouse moves in pixels.
  preview->ScreenToPage(reinterpret_cast<int*>(&a.x), reinterpret_cast<int*>(&a.y), reinterpret_cast<const int*>(&from.x),
                        reinterpret_cast<const int*>(&from.y));
  preview->ScreenToPage(reinterpret_cast<int*>(&b.x), reinterpret_cast<int*>(&b.y), reinterpret_cast<const int*>(&to.x),
                        reinterpret_cast<const int*>(&to.y));
  EXPECT_EQ(image.rect.left - before.left, b.x - a.x);
  EXPECT_GT(b.x - a.x, 30) << "page units are finer than pixels";
  EXPECT_EQ(image.rect.top, before.top);
  // The bottom-right handle enlarges it with equal scales.
  const double scale = image.scaleX;
  // Read again after the move, as the handles have travelled with the item. The press 4 pixels
  // outside the corner lands on the handle, and the drag is 36 pixels across but only 6 down, so
  // equal scales are not a result of an even drag.
  const RECT onScreen = preview->ItemOnScreen(image);
  Click(preview, WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{onScreen.right + 4, onScreen.bottom + 4},
        POINT{onScreen.right + 40, onScreen.bottom + 10});
  EXPECT_GT(image.scaleX, scale);
  EXPECT_DOUBLE_EQ(image.scaleX, image.scaleY);
  // The bar's enlargement applies to the selected item.
  auto* bar = preview->GetBar<CPrintDialogBar>(kBarPrint);
  // This only changes the bar's value. The command that follows makes the preview read it and
  // apply it to the item selected by the earlier clicks.
  bar->SetEnlargement(1.5);
  ::SendMessageA(preview->m_hWnd, WM_COMMAND, kEnlargementEditId, 0);
  EXPECT_DOUBLE_EQ(image.scaleX, 1.5);
  EXPECT_DOUBLE_EQ(image.scaleY, 1.5);
}

TEST_F(PrintPreviewTest, TheRightButtonOpensTheItemsMenuOfTheSourceView) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  ColouredItems two(document_, 2);
  ASSERT_TRUE(preview->SetPrintView(&two));
  // Preview index 2 is source item 1, because the block takes index 0; the menu request must carry
  // the source's own number.
  const POINT second = Centre(preview->ItemOnScreen(*preview->GetItem(2)));
  ::SendMessageA(preview->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(second.x, second.y));
  ASSERT_EQ(two.menus.size(), 1u);
  EXPECT_EQ(two.menus[0].first, 1);
  EXPECT_EQ(two.menus[0].second, preview);
  // The right click also selects the item it lands on.
  EXPECT_EQ(preview->GetSelectedIndex(), 2);
}

TEST_F(PrintPreviewTest, TheBlockGrowsOrShrinksItsTextToFitItsPlace) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  RECT natural{};
  ASSERT_TRUE(preview->MeasureInfoBlock(&natural));
  HDC screen = ::GetDC(preview->m_hWnd);
  const struct {
    double factor;
    bool drawn;
    bool smaller;
  } cases[] = {{0.3, true, true}, {3.0, true, false}, {0.0005, false, true}};
  for (const auto& c : cases) {
    // The casts cut to whole units: a natural width of 400 times 0.0005 is 0.2 and becomes 0. Such
    // an empty place must be refused, not drawn into.
    const RECT target{0, 0, static_cast<LONG>(natural.right * c.factor), static_cast<LONG>(natural.bottom * c.factor)};
    EXPECT_EQ(preview->DrawInfoBlock(screen, target, 1.0) != FALSE, c.drawn) << c.factor;
    if (!c.drawn) continue;
    const double s = preview->GetInfoTextScale();
    EXPECT_EQ(s < 1.0, c.smaller) << c.factor;
    if (!c.smaller) continue;
    // A block too large shrinks in steps of 0.9 from 1.
    const double steps = std::log(s) / std::log(0.9);
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << c.factor;
  }
  ::ReleaseDC(preview->m_hWnd, screen);
}

TEST_F(PrintPreviewTest, TheBlockListsThePrintedRowsOnly) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  HDC screen = ::GetDC(preview->m_hWnd);
  COleRecording* recording = recording_;
  RECT labels{}, values{};
  std::vector<LONG> heights;
  // No row, one row, then two, so each height can be compared with the one before.
  for (const std::vector<int>& rows : {std::vector<int>{}, std::vector<int>{0}, std::vector<int>{0, 16}}) {
    flags_.PrintOnly(rows);
    ASSERT_TRUE(preview->MeasureInfoRows(screen, 1.0, recording, store_, nullptr, &labels, &values));
    EXPECT_EQ(labels.bottom, values.bottom);
    heights.push_back(labels.bottom);
  }
  ::ReleaseDC(preview->m_hWnd, screen);
  EXPECT_EQ(heights[0], 0);
  EXPECT_GT(heights[1], 0);
  // Holds only while rows 0 and 16 both print a single line; a row with several lines, such as the
  // scaling, would break the doubling.
  EXPECT_EQ(heights[2], 2 * heights[1]) << "one single-line row more";
  // The block on the page follows the rows when the recording's information changes.
  flags_.PrintOnly({0});
  ::SendMessageA(preview->m_hWnd, WM_COMMAND, CRecordingViewPrintPreview::kCmdRecalcStatusBar, 0);
  // A copy, not a reference, because the next command rewrites the item's rect.
  const RECT one = preview->GetItem(0)->rect;
  flags_.PrintOnly({0, 16});
  ::SendMessageA(preview->m_hWnd, WM_COMMAND, CRecordingViewPrintPreview::kCmdRecalcStatusBar, 0);
  const RECT two = preview->GetItem(0)->rect;
  EXPECT_EQ(two.left, one.left);
  EXPECT_EQ(two.top, one.top);
  // The top left corner stays fixed and the block grows downwards.
  EXPECT_EQ(two.bottom - two.top, 2 * (one.bottom - one.top));
}

TEST_F(PrintPreviewTest, PrintedScalingAndStackSizeFollowTheStack) {
  // 24 x 20 samples of 0.25 x 0.5 um, 4 planes of 1 um.
  const struct {
    // Row 1 prints the size of one sample, row 2 the size of the stack. Across, 24 * 0.25 gives
    // 6.0 and 20 * 0.5 gives 10.0. In depth, kind 0 counts the gaps between planes, 3 * 1.00 =
    // 3.0, while kind 1 counts the planes, 4 * 1.00 = 4.0.
    int row, kind, planes;
    const char* text;
  } cases[] = {
      {1, 3, 4, "X: 0.25 µm\nY: 0.50 µm\nZ: 1.00 µm"},  // a kind-3 stack gives its three axes on paper
      {1, 3, 1, ""},
      {1, 0, 4, "X: 0.25 µm\nY: 0.50 µm\nZ: 1.00 µm"},
      {2, 1, 4, "X: 6.0 µm\nZ: 4.0 µm"},  // a z-scan's depth from its planes, as on the screen
      {2, 0, 4, "X: 6.0 µm\nY: 10.0 µm\nZ: 3.0 µm"},
  };
  for (const auto& c : cases) {
    // Each case gets its own document, since the number of planes is fixed when the store is
    // filled. It lives on the stack and so must not delete itself.
    CRecordingDocument document;
    document.SetAutoDelete(FALSE);
    CImageDataStore* store = Fill(document, 1, 1, c.planes, kLines, kSamples);
    store->SetVoxelSize(0.25e-6, 0.5e-6, 1e-6);
    store->SetImageKind(c.kind);
    CSafeString text;
    ASSERT_TRUE(CRecordingViewPrintPreview::FormatPrintedRow(c.row, text, recording_, store, nullptr));
    EXPECT_STREQ(static_cast<const char*>(text), c.text) << c.row << " kind " << c.kind << " planes " << c.planes;
  }
}

TEST_F(PrintPreviewTest, PrintingWritesOnePageWithTheDocumentPrintingDuringIt) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  ColouredItems two(document_, 2);
  ASSERT_TRUE(preview->SetPrintView(&two));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("yrel-preview-" + std::to_string(::getpid()));
  // The process id in the name keeps test runs at the same time out of each other's folder.
  std::filesystem::create_directories(folder);
  const std::filesystem::path pdf = folder / "page.pdf";
  // The document's print command reaches the preview.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, pdf.string()}});
  // The scripted answer must be in place before this call, because the print dialog opens and is
  // answered within it.
  document_.OnCmdMsg(57607, CN_COMMAND, nullptr, nullptr);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), 1);
  // Exactly two entries: each item was drawn once, for the paper, with the flag set.
  EXPECT_EQ(two.printingWhileDrawn, (std::vector<bool>{true, true}));
  EXPECT_FALSE(document_.GetPrinting());
  // The x-y image reaches the paper as a picture.
  const std::filesystem::path image = folder / "image.pdf";
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, image.string()}});
  // Passing the x-y view prints it in place of the coloured items set above.
  ASSERT_TRUE(preview->PrintPage(source_));
  EXPECT_NE(FileBytes(image).find("/Subtype /Image"), std::string::npos);
  EXPECT_EQ(PdfPages(image), 1);
  // A job that cannot start is reported and leaves no file.
  const std::filesystem::path nowhere = folder / "missing" / "page.pdf";
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, nowhere.string()}});
  Shown();
  EXPECT_FALSE(preview->PrintPage(nullptr));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  int errors = 0;
  // A search back from position 0 can match only at the start, so just the texts that begin with
  // this message count.
  for (const std::string& text : Shown()) errors += text.rfind("Print error!", 0) == 0;
  EXPECT_EQ(errors, 1);
  // The flag must be cleared on the failing path too, or the document would go on as if printing.
  EXPECT_FALSE(document_.GetPrinting());
  // A cancelled print dialog prints nothing.
  const std::filesystem::path cancelled = folder / "cancelled.pdf";
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{0, cancelled.string()}});
  EXPECT_FALSE(preview->PrintPage(nullptr));
  EXPECT_FALSE(std::filesystem::exists(cancelled));
  std::filesystem::remove_all(folder);
}

}  // namespace

TEST_F(PrintPreviewTest, APrintShowsTheWaitCursorAndRestoresTheArrow) {
  CRecordingViewPrintPreview* preview = Preview(kViewModeXY);
  ASSERT_NE(preview, nullptr);
  ColouredItems two(document_, 2);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("yrel-preview-cursor-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The cursor before the print stands apart from every loaded one.
  const HCURSOR arrow = reinterpret_cast<HCURSOR>(0x7A11), wait = ::LoadCursor(nullptr, IDC_WAIT);
  // Were the two handles equal, the checks below could not tell a restored cursor from one left
  // waiting.
  ASSERT_NE(arrow, wait);
  ::SetCursor(arrow);
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, (folder / "page.pdf").string()}});
  ASSERT_TRUE(preview->PrintPage(&two));
  // The wait cursor must already be set when the first item is drawn and still be there for the
  // second.
  EXPECT_EQ(two.cursorsWhileDrawn, (std::vector<HCURSOR>{wait, wait}));
  EXPECT_EQ(::GetCursor(), arrow);
  // A print that cannot start restores the arrow as well.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, (folder / "missing" / "page.pdf").string()}});
  EXPECT_FALSE(preview->PrintPage(nullptr));
  EXPECT_EQ(::GetCursor(), arrow);
  Shown();
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  std::filesystem::remove_all(folder);
}
