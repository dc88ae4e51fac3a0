// The FCS position markers over a test image window and a test sample carrier.
#include "dataserver/session/FcsPositionMarkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "dataserver/calc/ProfileValueTable.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/session/FcsPositionAccess.h"
#include "platform/afx/WinApp.h"
#include "platform/com/Dispatch.h"

namespace {

// The FCS display server, its measure parameters and their sample carrier
// in one object: DISPID 7 and 76 answer itself, 8 the count, 9 to 11 the
// coordinates of a position.
class FakeCarrier final : public IDispatch {
 public:
  // Parallel lists in metres. The count and the index check use xs alone, so ys must be at least
  // as long.
  std::vector<double> xs, ys;
  // Makes every Invoke answer E_FAIL before it looks at the member or the arguments.
  bool fail = false;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The count starts at 1 for the test's own reference, so a balanced user leaves it at 1 again.
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_count; }
  STDMETHODIMP_(ULONG) Release() override { return --m_count; }  // lives on the test's stack
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    if (fail) return E_FAIL;
    if (!result) return E_POINTER;
    VariantInit(result);
    switch (member) {
      case 7:
      case 76:
        result->vt = VT_DISPATCH;
        result->pdispVal = this;
        // The reference travels in the VARIANT and is the caller's to release; without it the
        // caller's release would take the count below its start.
        AddRef();
        return S_OK;
      case 8:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(xs.size());
        return S_OK;
      case 9:
      case 10:
      case 11: {
        if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        const LONG i = params->rgvarg[0].lVal;
        // Indices are zero-based: with two positions 0 and 1 are answered, while 2 and -1 are
        // refused.
        if (i < 0 || static_cast<size_t>(i) >= xs.size()) return DISP_E_BADINDEX;
        result->vt = VT_R8;
        // Member 11, the third coordinate, is 0 for every position.
        result->dblVal = member == 9 ? xs[i] : member == 10 ? ys[i] : 0.0;
        return S_OK;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }
  ULONG Count() const { return m_count; }

 private:
  std::atomic<ULONG> m_count{1};
};

// An image of 512 x 512 pixels of 1 µm centred on the stage origin; the
// view's marker position is `marker`.
class FakeView final : public IFcsPositionAccess {
 public:
  int PrepareMarkerView() override { return ++prepared, 1; }
  int MarkersChanged() override { return ++changed, 1; }
  // Records the overlay before answering, so a refused one and a null one both appear in the list.
  int SetMarkerOverlay(CVectorOverlay* overlay) override { return shown.push_back(overlay), takes; }
  // One metre is 1e6 pixels, with stage 0 at pixel 256: x = -20e-6 gives 236. The pixel is written
  // even when the answer is false, as for 1.0 m, which gives 1000256.
  int StageToImage(double* px, double* py, double*, double x, double y, double, int) override {
    *px = x * 1e6 + 256, *py = y * 1e6 + 256;
    return *px >= 0 && *px < 512 && *py >= 0 && *py < 512;
  }
  void ImageToStage(double* x, double* y, double* z, int) override { *x = marker[0], *y = marker[1], *z = 0; }
  // Copies the elements as text while the overlay holds them, since the markers redraw it
  // afterwards. Labels keep their text, anything else becomes "+", and only the latest call's list
  // remains.
  void BurnMarkers(CVectorOverlay* overlay) override {
    burned.clear();
    for (int i = 0; i < overlay->GetElementCount(); ++i) {
      OverlayElementInfo e;
      overlay->GetElement(i, e);
      burned.push_back(e.type == kOverlayText ? e.text : "+");
    }
  }
  int prepared = 0, changed = 0;
  int takes = 1;  // what SetMarkerOverlay answers
  std::vector<CVectorOverlay*> shown;
  std::vector<std::string> burned;
  double marker[2] = {0, 0};
};

struct Line {
  double x0, y0, x1, y1;
  int colour;
};
// Collects the two-knot lines in drawing order and skips the text labels. A null overlay gives an
// empty list.
std::vector<Line> Lines(const CVectorOverlay* overlay) {
  std::vector<Line> lines;
  for (int i = 0; overlay && i < overlay->GetElementCount(); ++i) {
    OverlayElementInfo e;
    if (overlay->GetElement(i, e) && e.type == kOverlayLine && e.knots.size() == 2)
      lines.push_back({e.knots[0].x, e.knots[0].y, e.knots[1].x, e.knots[1].y, static_cast<int>(e.colour)});
  }
  return lines;
}

class FcsPositionMarkersTest : public ReportingTest {
 protected:
  void SetUp() override {
    // The base comes first, as the app used below is set up there.
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "FcsPositionMarkersTest";
    // A null entry name deletes the whole section, so a position stored by an earlier test cannot
    // be loaded here.
    AfxGetApp()->WriteProfileString("KQVFCS", nullptr, nullptr);
  }
  FakeCarrier carrier;
  FakeView view;
};

// Each case lists the marks in drawing order. A position gives a level line, an upright line and,
// among several, a label; the current position's cross comes last.
TEST_F(FcsPositionMarkersTest, SamplePositionsShowAsGreyCrossesNumberedOnlyWhenThereAreSeveral) {
  struct Case {
    std::vector<double> xs, ys;
    size_t greyLines;
    std::vector<std::string> burned;
    std::vector<int> numbers;  // of every line, the current position's cross last
  } cases[] = {
      {{10e-6}, {-20e-6}, 2, {"+", "+"}, {0, 0, 0, 0}},
      {{0, 50e-6, 1.0}, {0, 50e-6, 1.0}, 4, {"+", "+", "1", "+", "+", "2"}, {0, 1, 0, 2, 0, 0}},  // the third lies outside
  };
  for (const Case& c : cases) {
    carrier.xs = c.xs, carrier.ys = c.ys;
    // Built anew in each round, so its references to the carrier are gone before the count is
    // checked after the loop.
    CFcsPositionMarkers markers(&view, &carrier);
    ASSERT_TRUE(markers.SetSamplePositionMode(TRUE));
    ASSERT_FALSE(view.shown.empty());
    EXPECT_EQ(view.shown.back(), markers.GetOverlay());
    const std::vector<Line> lines = Lines(markers.GetOverlay());
    size_t grey = 0;
    for (const Line& l : lines) grey += l.colour == RGB(207, 207, 207);
    EXPECT_EQ(grey, c.greyLines);
    // The first cross: 20 pixels each way around the position's pixel.
    EXPECT_DOUBLE_EQ(lines[0].x0, c.xs[0] * 1e6 + 256 - 20);
    // For y = -20e-6 the centre is pixel 236 and the upright line ends at 256.
    EXPECT_DOUBLE_EQ(lines[1].y1, c.ys[0] * 1e6 + 256 + 20);
    // The current position's small white cross follows the carrier's.
    EXPECT_EQ(lines.size(), c.greyLines + 2);
    EXPECT_EQ(lines.back().colour, RGB(255, 255, 255));
    // Among several positions each upright line is labelled with its position's number.
    std::vector<int> numbers;
    for (int i = 0; i < markers.GetOverlay()->GetElementCount(); ++i) {
      OverlayElementInfo e;
      if (markers.GetOverlay()->GetElement(i, e) && e.type == kOverlayLine) numbers.push_back(e.number);
    }
    EXPECT_EQ(numbers, c.numbers);
    // Burning leaves out the white cross, so the overlay is drawn differently for it and must be
    // restored, which the line count below checks.
    EXPECT_EQ(markers.BurnIn(), 1);
    EXPECT_EQ(view.burned, c.burned);
    EXPECT_EQ(Lines(markers.GetOverlay()).size(), c.greyLines + 2) << "the normal marks are drawn again";
  }
  EXPECT_EQ(carrier.Count(), 1u) << "every reference of the server is given back";
}

TEST_F(FcsPositionMarkersTest, TheCrosshairSpansTheImageAndKeepsItsPositionInTheProfile) {
  // The profile holds metres as text. 0.5 is beyond the limit of 0.001, while -2e-5 is within it
  // and loads unchanged.
  AfxGetApp()->WriteProfileString("KQVFCS", "PositionX", "0.5");
  AfxGetApp()->WriteProfileString("KQVFCS", "PositionY", "-2e-5");
  carrier.xs = {0}, carrier.ys = {0};
  CFcsPositionMarkers markers(&view, &carrier);
  markers.SetSamplePositionMode(TRUE);
  ASSERT_TRUE(markers.SetCrosshairMode(TRUE));
  EXPECT_FALSE(markers.IsSamplePositionMode()) << "one mode at a time";
  // z starts at 1, so the 0 expected below shows that it was written.
  double x = 0, y = 0, z = 1;
  EXPECT_TRUE(markers.GetPosition(&x, &y, &z));
  EXPECT_DOUBLE_EQ(x, 0.001) << "a stored 0.5 loads clamped";
  EXPECT_DOUBLE_EQ(y, -2e-5);
  EXPECT_EQ(z, 0);
  // 0.001 m lies outside the image: no crosshair; the view's marker moves it in.
  EXPECT_TRUE(Lines(markers.GetOverlay()).empty());
  // These stage values map to pixels 286 and 296, inside the image.
  view.marker[0] = 30e-6, view.marker[1] = 40e-6;
  // Takes the marker position from the view, redraws the crosshair and stores the position; no
  // separate save is needed for the profile check below.
  EXPECT_EQ(markers.PositionChanged(), 1);
  const std::vector<Line> lines = Lines(markers.GetOverlay());
  ASSERT_EQ(lines.size(), 2u) << "no sample positions in crosshair mode";
  // The arms reach 4000 pixels each way, so they cross the 512-pixel image wherever inside it the
  // centre lies.
  EXPECT_DOUBLE_EQ(lines[0].x0, 286 - 4000);
  EXPECT_DOUBLE_EQ(lines[1].y1, 296 + 4000);
  EXPECT_NEAR(ReadProfileValue("KQVFCS", ProfileValue{"PositionX", 0, -0.001, 0.001, 10}), 30e-6, 1e-12);
  // Locked, the crosshair stays where it is.
  markers.SetPositionFixed(TRUE);
  view.marker[0] = -100e-6;
  markers.PositionChanged();
  // Coordinates the caller does not want may be null.
  markers.GetPosition(&x, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(x, 30e-6);
  // Switching the active mode off takes the overlay from the view.
  EXPECT_TRUE(markers.SetCrosshairMode(FALSE));
  EXPECT_EQ(view.shown.back(), nullptr);
  EXPECT_FALSE(markers.GetPosition(&x, &y, &z)) << "both modes off";
  EXPECT_DOUBLE_EQ(x, 30e-6) << "the position is still copied";
  EXPECT_EQ(markers.PositionChanged(), 0);
  // With both modes off a refresh still succeeds, whereas PositionChanged answers 0.
  EXPECT_EQ(markers.Refresh(), 1);
}

TEST_F(FcsPositionMarkersTest, ARefreshAnswersWhetherTheViewTookTheOverlay) {
  CFcsPositionMarkers markers(&view, nullptr);
  ASSERT_TRUE(markers.SetSamplePositionMode(TRUE));
  // Switching the mode on has already shown the overlay, so only the growth from here on is
  // counted.
  const size_t before = view.shown.size();
  EXPECT_EQ(markers.Refresh(), 1);
  view.takes = 0;
  EXPECT_EQ(markers.Refresh(), 0) << "the view refused the overlay";
  // Each refresh hands the overlay over exactly once, whether or not it is taken.
  ASSERT_EQ(view.shown.size(), before + 2);
  EXPECT_EQ(view.shown.back(), markers.GetOverlay());
}

TEST_F(FcsPositionMarkersTest, AFailingFcsServerIsAnsweredNotThrown) {
  carrier.xs = {0, 10e-6};
  carrier.ys = {0, 10e-6};
  carrier.fail = true;
  CFcsPositionMarkers markers(&view, &carrier);
  // The mode is switched on even though no position can be read; the failure shows in the empty
  // overlay and in the answer of BurnIn.
  EXPECT_TRUE(markers.SetSamplePositionMode(TRUE));
  EXPECT_TRUE(Lines(markers.GetOverlay()).empty());
  EXPECT_EQ(markers.BurnIn(), 0);
  EXPECT_TRUE(view.burned.empty()) << "nothing is burned after a failed drawing";
  // The answer tells whether the view took the overlay, not whether the drawing succeeded.
  EXPECT_EQ(markers.Refresh(), 1);
  // Without a server only the current position is marked.
  CFcsPositionMarkers alone(&view, nullptr);
  alone.SetSamplePositionMode(TRUE);
  // These are the two lines of the white cross. A missing server still lets it be drawn, while a
  // failing one leaves the overlay empty.
  EXPECT_EQ(Lines(alone.GetOverlay()).size(), 2u);
}

}  // namespace
