// The framework's print preview: pages drawn through the printed view into
// page images, stepped, shown one or two at a time, zoomed, printed and
// closed by command, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/tests/AppFixture.h"
#include "platform/afx/Afx.h"
#include "platform/afx/PreviewView.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"

namespace {

// Runs a frame's print preview by command and recognises pages by colour. The printed view fills a
// block on each page in that page's colour; ShownPages samples the page images and maps the
// colours back to page numbers, which works because the colours differ and no test goes beyond
// four pages. The preview is the frame's active view until closing, printing or an empty job puts
// the printed view back.
constexpr COLORREF kPageColours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220), RGB(90, 90, 0)};

class PreviewDoc : public CDocument {
  DECLARE_DYNCREATE(PreviewDoc)
};
IMPLEMENT_DYNCREATE(PreviewDoc, CDocument)

// Prints `pages` pages (0: a job of unknown length that OnPrepareDC ends
// after `knownPages`), each a block in its own colour; records what the
// framework tells it.
class PreviewPagesView : public CView {
  DECLARE_DYNCREATE(PreviewPagesView)
 public:
  void OnDraw(CDC*) override {}
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    // Leaving the maximum unset is what makes the length unknown, so that OnPrepareDC has to end
    // the job.
    if (pages) info->SetMaxPage(pages);
    return DoPreparePrinting(info);
  }
  void OnPrepareDC(CDC* dc, CPrintInfo* info) override {
    // The base class comes first because it sets m_bContinuePrinting itself and would overwrite
    // the answer below.
    CView::OnPrepareDC(dc, info);
    // There is no print information when the view prepares for the screen. With knownPages at 2,
    // pages 1 and 2 go on and page 3 ends the job.
    if (info && pages == 0) info->m_bContinuePrinting = info->m_nCurPage <= knownPages;
  }
  void OnBeginPrinting(CDC*, CPrintInfo* info) override {
    ++begun;
    preview = info->m_bPreview;
  }
  void OnEndPrinting(CDC*, CPrintInfo*) override { ++ended; }
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    printed.push_back(info->m_nCurPage);
    CRect block(100, 100, 400, 400);
    // Page numbers start at 1, so page 1 takes colour 0; a page 5 would repeat it.
    dc->FillSolidRect(&block, kPageColours[(info->m_nCurPage - 1) % 4]);
    drawArea = info->m_rectDraw;
  }
  void OnFilePreview() { OnFilePrintPreview(); }

  UINT pages = 3;
  UINT knownPages = 2;
  int begun = 0, ended = 0;
  BOOL preview = FALSE;
  std::vector<UINT> printed;
  CRect drawArea;
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PreviewPagesView, CView)
BEGIN_MESSAGE_MAP(PreviewPagesView, CView)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePreview)
END_MESSAGE_MAP()

class PreviewFrame : public CFrameWnd {
  DECLARE_DYNCREATE(PreviewFrame)
};
IMPLEMENT_DYNCREATE(PreviewFrame, CFrameWnd)

COLORREF BlockColour(HBITMAP page) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The bitmap has to be in a device context for its pixels to be read, and is taken out again
  // before the context is deleted, so the preview can go on using it.
  HGDIOBJ old = SelectObject(dc, page);
  // The middle of the block that OnPrint fills from 100 to 400 in both directions.
  COLORREF colour = GetPixel(dc, 250, 250);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

class PrintPreviewTest : public AppFixture<CWinApp> {
 protected:
  void SetUp() override {
    app_ = std::make_unique<CWinApp>("Preview test");
    app_->AddDocTemplate(
        new CSingleDocTemplate(1, RUNTIME_CLASS(PreviewDoc), RUNTIME_CLASS(PreviewFrame), RUNTIME_CLASS(PreviewPagesView)));
    app_->OnFileNew();
    frame_ = static_cast<CFrameWnd*>(app_->m_pMainWnd);
    ASSERT_TRUE(frame_);
    view_ = DYNAMIC_DOWNCAST(PreviewPagesView, frame_->GetActiveView());
    ASSERT_TRUE(view_);
  }
  // Sent, so the command has been handled on return. The zero high word marks it as a menu
  // command.
  void Command(UINT id) { frame_->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // Null when the active view is no preview, which is how the tests tell whether one is open.
  CPreviewView* Preview() { return DYNAMIC_DOWNCAST(CPreviewView, frame_->GetActiveView()); }
  // The block colours of the shown pages, by page number.
  std::vector<UINT> ShownPages() {
    std::vector<UINT> shown;
    CPreviewView* preview = Preview();
    for (UINT n = 0; preview && n < preview->GetPagesShown(); ++n) {
      HBITMAP image = preview->GetPageImage(n);
      // A page without an image ends the list, so the result can be shorter than the number of
      // pages shown.
      if (!image) break;
      const COLORREF colour = BlockColour(image);
      // Stays 0 if no colour matches, so a blank or wrongly drawn page shows up as page 0.
      UINT page = 0;
      for (UINT k = 0; k < 4; ++k)
        if (kPageColours[k] == colour) page = k + 1;
      shown.push_back(page);
    }
    return shown;
  }
  CFrameWnd* frame_ = nullptr;
  PreviewPagesView* view_ = nullptr;
};

TEST_F(PrintPreviewTest, APreviewShowsThePrintedPagesAndStepsThroughThem) {
  Command(ID_FILE_PRINT_PREVIEW);
  CPreviewView* preview = Preview();
  ASSERT_TRUE(preview) << "the preview takes the view's place";
  EXPECT_FALSE(view_->IsWindowVisible());
  EXPECT_EQ(view_->begun, 1);
  EXPECT_TRUE(view_->preview) << "the print information is marked as preview";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no print dialog for a preview";
  HBITMAP first = preview->GetPageImage(0);
  ASSERT_TRUE(first);
  BITMAP page{};
  GetObjectA(first, sizeof page, &page);
  EXPECT_EQ(CRect(0, 0, page.bmWidth, page.bmHeight), view_->drawArea) << "the page image is the printable area";

  // (command, current page, pages shown in order)
  struct Step {
    UINT command;
    UINT current;
    std::vector<UINT> shown;
  } steps[] = {
      {0, 1, {1}},
      {AFX_ID_PREVIEW_NEXT, 2, {2}},
      {AFX_ID_PREVIEW_NEXT, 3, {3}},
      {AFX_ID_PREVIEW_NEXT, 3, {3}},  // no page 4
      {AFX_ID_PREVIEW_PREV, 2, {2}},
      {AFX_ID_PREVIEW_NUMPAGE, 2, {2, 3}},
      {AFX_ID_PREVIEW_NEXT, 2, {2, 3}},  // the last page is already shown
      {AFX_ID_PREVIEW_PREV, 1, {1, 2}},
      {AFX_ID_PREVIEW_PREV, 1, {1, 2}},
      {AFX_ID_PREVIEW_ZOOMIN, 1, {1}},  // zoomed: one page
      {AFX_ID_PREVIEW_ZOOMOUT, 1, {1, 2}},
      {AFX_ID_PREVIEW_NUMPAGE, 1, {1}},
  };
  for (const Step& s : steps) {
    // Command 0 sends nothing and checks the state right after opening.
    if (s.command) Command(s.command);
    // The same preview object must live through all the steps, since they share its state.
    ASSERT_EQ(Preview(), preview);
    EXPECT_EQ(preview->GetCurrentPage(), s.current) << s.command;
    EXPECT_EQ(preview->GetPrintInfo()->m_nCurPage, s.current) << s.command;
    // Showing two pages moves the stop for "next": at page 2 of 3 the pages {2, 3} are visible, so
    // it stays there, while "previous" leads to {1, 2}.
    EXPECT_EQ(ShownPages(), s.shown) << s.command << " at page " << s.current;
  }
  // Stepping back and zooming reuse the images already made, so OnPrint runs once for each page.
  EXPECT_EQ(view_->printed, (std::vector<UINT>{1, 2, 3})) << "each page is drawn once";
  EXPECT_EQ(view_->ended, 0);

  Command(AFX_ID_PREVIEW_CLOSE);
  Drain();
  EXPECT_EQ(frame_->GetActiveView(), view_);
  EXPECT_TRUE(view_->IsWindowVisible());
  // The view has its pane id back, by which the frame lays out its main pane.
  EXPECT_EQ(view_->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(view_->ended, 1);
  EXPECT_EQ(::GetDlgItem(frame_->m_hWnd, AFX_IDW_PANE_SAVE), nullptr) << "the preview is gone";
}

TEST_F(PrintPreviewTest, ZoomStepsAreBoundedAndTheCommandStatesFollowThePage) {
  Command(ID_FILE_PRINT_PREVIEW);
  CPreviewView* preview = Preview();
  ASSERT_TRUE(preview);
  struct Case {
    UINT command;
    UINT zoom;
  } cases[] = {{AFX_ID_PREVIEW_ZOOMIN, CPreviewView::ZOOM_MIDDLE}, {AFX_ID_PREVIEW_ZOOMIN, CPreviewView::ZOOM_IN},
               {AFX_ID_PREVIEW_ZOOMIN, CPreviewView::ZOOM_IN},     {AFX_ID_PREVIEW_ZOOMOUT, CPreviewView::ZOOM_MIDDLE},
               {AFX_ID_PREVIEW_ZOOMOUT, CPreviewView::ZOOM_OUT},   {AFX_ID_PREVIEW_ZOOMOUT, CPreviewView::ZOOM_OUT}};
  // Three steps in and three out over three states: the third step each way must stay at the end
  // it has reached.
  for (const Case& c : cases) {
    Command(c.command);
    EXPECT_EQ(preview->GetZoomState(), c.zoom);
  }
  auto enabled = [&](UINT id) {
    CCmdUI state;
    state.m_nID = id;
    // No menu or control is attached, so the update only runs the preview's handler and leaves its
    // answer in m_bEnabled. TRUE disables a command that has no handler.
    state.DoUpdate(preview, TRUE);
    return state.m_bEnabled;
  };
  EXPECT_FALSE(enabled(AFX_ID_PREVIEW_PREV));
  EXPECT_TRUE(enabled(AFX_ID_PREVIEW_NEXT));
  Command(AFX_ID_PREVIEW_NEXT);
  Command(AFX_ID_PREVIEW_NEXT);
  EXPECT_TRUE(enabled(AFX_ID_PREVIEW_PREV));
  EXPECT_FALSE(enabled(AFX_ID_PREVIEW_NEXT));
  EXPECT_FALSE(enabled(AFX_ID_PREVIEW_ZOOMOUT));
  // The preview paints the shown page scaled into its window, on the
  // application-workspace colour.
  preview->Invalidate();
  preview->UpdateWindow();
  HBITMAP shot = yrel::platform::win::CaptureWindow(preview->m_hWnd);
  ASSERT_TRUE(shot);
  BITMAP page{};
  GetObjectA(preview->GetPageImage(0), sizeof page, &page);
  CRect client;
  preview->GetClientRect(&client);
  // Leaves 8 pixels on each side and takes the smaller ratio so that the whole page fits. A 416 by
  // 616 client and an 800 by 1200 page give min(0.5, 0.5) = 0.5.
  const double scale = std::min(double(client.Width() - 16) / page.bmWidth, double(client.Height() - 16) / page.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, shot);
  // The block's middle in window pixels: at scale 0.5 it is 8 + 125 = 133. The block reaches 150
  // page pixels to either side, which leaves room for rounding.
  const int at = 8 + static_cast<int>(250 * scale);
  EXPECT_EQ(GetPixel(dc, at, at), kPageColours[2]) << "page 3's block";
  // Two pixels from the right and the top edge lie within the margin, beside the page.
  EXPECT_EQ(GetPixel(dc, client.right - 2, 2), GetSysColor(COLOR_APPWORKSPACE));
  // The context goes first because a bitmap cannot be deleted while it is selected into one.
  DeleteDC(dc);
  DeleteObject(shot);
}

TEST_F(PrintPreviewTest, AJobOfUnknownLengthEndsWhereOnPrepareDcEndsIt) {
  // Set before the command, as OnPreparePrinting and OnPrepareDC read these while the preview
  // opens.
  view_->pages = 0;
  view_->knownPages = 2;
  Command(ID_FILE_PRINT_PREVIEW);
  CPreviewView* preview = Preview();
  ASSERT_TRUE(preview);
  Command(AFX_ID_PREVIEW_NEXT);
  Command(AFX_ID_PREVIEW_NEXT);
  // The second "next" asks for page 3, which OnPrepareDC refuses, so the preview stays at page 2.
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  EXPECT_EQ(ShownPages(), (std::vector<UINT>{2}));
  EXPECT_FALSE(preview->CanShowNext());
}

TEST_F(PrintPreviewTest, ThePreviewsPrintCommandClosesItAndPrintsTheView) {
  Command(ID_FILE_PRINT_PREVIEW);
  ASSERT_TRUE(Preview());
  const std::string path = yrel::testing::TestHome() + "/previewed.pdf";
  yrel::platform::UiAnswer where;
  where.result = IDOK;
  where.text = path;
  // The print dialog takes its answer from this script, so it must be in place before the command.
  yrel::platform::SetUiScript({where});
  Command(AFX_ID_PREVIEW_PRINT);
  Drain();
  EXPECT_EQ(frame_->GetActiveView(), view_);
  // The preview and the print are separate jobs, each begun and ended once.
  EXPECT_EQ(view_->begun, 2);
  EXPECT_EQ(view_->ended, 2);
  EXPECT_FALSE(view_->preview) << "the print itself is no preview";
  // The first 1 was drawn for the preview; 1, 2, 3 are the print, which draws all its pages anew.
  EXPECT_EQ(view_->printed, (std::vector<UINT>{1, 1, 2, 3}));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(PrintPreviewTest, AViewWithoutPagesGetsNoPreview) {
  view_->pages = 0;
  // Page 1 already fails the test 1 <= 0, so the job ends before anything is drawn.
  view_->knownPages = 0;
  Command(ID_FILE_PRINT_PREVIEW);
  Drain();
  EXPECT_EQ(frame_->GetActiveView(), view_);
  EXPECT_TRUE(view_->IsWindowVisible());
  EXPECT_EQ(view_->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  EXPECT_EQ(view_->ended, 1) << "printing was begun and is ended";
}

}  // namespace
