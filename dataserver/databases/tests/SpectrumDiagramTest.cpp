/*
 * Checks the spectrum diagram from data to pixels. Records of wavelengths and intensities are
 * built into diagrams, whose scaled values, axes and curve points are compared first; then an area
 * is drawn into a memory bitmap and single pixels are read back at the positions the diagram
 * itself computes. The last test covers the stored curve style, which needs an application object
 * with a registry key.
 */
#include "dataserver/databases/SpectrumDiagram.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/afx/WinApp.h"

namespace {

// A record of the emission points (nanometres, intensities), kept for the test.
const CDyeSpectrumRecord& Record(std::initializer_list<double> nanometres, std::initializer_list<double> intensities) {
  // Each record has its own heap allocation, so references handed out earlier stay valid when the
  // vector grows; the case tables hold several of them at once.
  static std::vector<std::unique_ptr<CDyeSpectrumRecord>> kept;
  kept.push_back(std::make_unique<CDyeSpectrumRecord>());
  // Records hold metres, so 500 becomes 500e-9; the axis factor of 1e9 turns this back into
  // nanometres for display.
  for (double nm : nanometres) kept.back()->wavelengths.Add(nm * 1e-9);
  for (double value : intensities) kept.back()->intensities.Add(value);
  return *kept.back();
}

// A 32-bit top-down DIB section to draw into.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 at the top, which lets At index with y * width + x. Rows of
    // 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // The bitmap has to leave the device context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const {
    // The bitmap stores red in bits 16 to 23, a COLORREF in bits 0 to 7, so the channels are
    // swapped: 0x00FF0000 here becomes RGB(255, 0, 0).
    const DWORD p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  DWORD* bits_ = nullptr;
};

TEST(SpectrumDiagram, IntensitiesAreNormalisedToAPeakOfOneWhenTheyAreLargeEnough) {
  struct Case {
    const CDyeSpectrumRecord& record;
    // Expected values after division by the peak: 0.2 / 0.8 is 0.25 and 0.4 / 0.8 is 0.5. The
    // second record's peak of 0.0005 is too small, so its values stay as they are. In the last,
    // three intensities give three points, yet the axis still runs to the fourth wavelength, 560
    // nm.
    std::vector<double> y;
  } cases[] = {
      {Record({500, 520, 540}, {0.2, 0.8, 0.4}), {0.25, 1.0, 0.5}},
      {Record({500, 520}, {0.0002, 0.0005}), {0.0002, 0.0005}},
      {Record({500, 520, 540, 560}, {2.0, 4.0, 1.0}), {0.5, 1.0, 0.25}},  // one wavelength more
  };
  for (const Case& c : cases) {
    std::unique_ptr<CSpectrumDiagram> diagram;
    ASSERT_TRUE(BuildSpectrumDiagram(diagram, c.record, FALSE, TRUE));
    ASSERT_NE(diagram, nullptr);
    ASSERT_EQ(diagram->y.size(), c.y.size());
    for (size_t i = 0; i < c.y.size(); ++i) EXPECT_DOUBLE_EQ(diagram->y[i], c.y[i]) << i;
    EXPECT_DOUBLE_EQ(diagram->xAxis.minimum, c.record.wavelengths.GetAt(0));
    EXPECT_DOUBLE_EQ(diagram->xAxis.maximum, c.record.wavelengths.GetAt(c.record.wavelengths.GetSize() - 1));
    EXPECT_DOUBLE_EQ(diagram->yAxis.maximum, 1.0);
    EXPECT_STREQ(diagram->xAxis.unit, "nm");
    EXPECT_DOUBLE_EQ(diagram->xAxis.factor, 1e9);
  }
  std::unique_ptr<CSpectrumDiagram> diagram;
  ASSERT_TRUE(BuildSpectrumDiagram(diagram, Record({519}, {1.0}), FALSE, TRUE));
  ASSERT_NE(diagram, nullptr);
  EXPECT_LT(diagram->xAxis.minimum, 519e-9) << "a single point's range is widened around it";
  EXPECT_GT(diagram->xAxis.maximum, 519e-9);
  // The pointer still holds the diagram of the single point here, so the null below shows that the
  // builder also clears an old result.
  ASSERT_TRUE(BuildSpectrumDiagram(diagram, CDyeSpectrumRecord(), TRUE, TRUE));
  EXPECT_EQ(diagram, nullptr) << "no points: no diagram, and no failure";
}

TEST(SpectrumDiagram, ASplineCurveThatOvershootsFitsUnderTheDialogsAxis) {
  const CDyeSpectrumRecord& record = Record({500, 510, 520, 530, 540}, {0.0, 0.9, 1.0, 0.1, 0.0});
  std::unique_ptr<CSpectrumDiagram> dialog, popup, straight;
  // The third argument selects the spline and the fourth the dialog's axis, which leaves room for
  // overshoot; the popup's axis stays at 1.0 for the same curve.
  ASSERT_TRUE(BuildSpectrumDiagram(dialog, record, TRUE, TRUE));
  ASSERT_TRUE(BuildSpectrumDiagram(popup, record, TRUE, FALSE));
  ASSERT_TRUE(BuildSpectrumDiagram(straight, record, FALSE, TRUE));
  EXPECT_GT(dialog->GetCurveMaximum(), 1.0);
  EXPECT_DOUBLE_EQ(straight->GetCurveMaximum(), 1.0);
  EXPECT_DOUBLE_EQ(dialog->yAxis.maximum, dialog->GetCurveMaximum() + 0.01);
  EXPECT_DOUBLE_EQ(popup->yAxis.maximum, 1.0);
  const RECT plot = dialog->PlotArea(RECT{0, 0, 300, 200});
  // Device y grows downwards, so a point above the plot would have a y smaller than its top.
  for (const POINT& p : dialog->CurvePoints(plot)) EXPECT_GE(p.y, plot.top);
}

TEST(SpectrumDiagram, TheAreaIsFramedAndShowsTheCurveOrTheButtonFace) {
  Canvas canvas(240, 160);
  const RECT area{0, 0, canvas.width(), canvas.height()};
  DrawSpectrumArea(canvas.dc(), area, nullptr);
  EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_BTNSHADOW));
  // Shadow at the top left and highlight at the bottom right make the area look sunken.
  EXPECT_EQ(canvas.At(canvas.width() - 1, canvas.height() - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(canvas.At(120, 80), GetSysColor(COLOR_BTNFACE));

  std::unique_ptr<CSpectrumDiagram> diagram;
  ASSERT_TRUE(BuildSpectrumDiagram(diagram, Record({500, 520, 540}, {0.5, 2.0, 0.5}), FALSE, TRUE));
  DrawSpectrumArea(canvas.dc(), area, diagram.get());
  // Inside the two frames the diagram is drawn at an offset of 2 pixels.
  const RECT plot = diagram->PlotArea(RECT{0, 0, canvas.width() - 4, canvas.height() - 4});
  const std::vector<POINT> points = diagram->CurvePoints(plot);
  ASSERT_EQ(points.size(), 3u);
  // The intensities 0.5, 2.0, 0.5 are scaled to 0.25, 1.0, 0.25, so the middle point reaches the
  // axis maximum.
  EXPECT_EQ(points[1].y, plot.top) << "the peak of 1.0 on the plot's top row";
  EXPECT_EQ(points[0].x, plot.left);
  // A RECT's right edge is exclusive, so the last column of the plot is right - 1.
  EXPECT_EQ(points[2].x, plot.right - 1);
  for (const POINT& p : points) EXPECT_EQ(canvas.At(p.x + 2, p.y + 2), RGB(255, 0, 0)) << p.x << "," << p.y;
  // Scans the peak's column from the top and stops at the first red pixel; -1 would mean that no
  // curve was drawn there.
  int firstRed = -1;
  for (int y = 0; y < canvas.height() && firstRed < 0; ++y)
    if (canvas.At(points[1].x + 2, y) == RGB(255, 0, 0)) firstRed = y;
  EXPECT_EQ(firstRed, plot.top + 2) << "nothing red above the peak";
  EXPECT_EQ(canvas.At(points[0].x + 2, plot.top + 2), RGB(255, 255, 255)) << "white above the curve's start";
}

TEST(SpectrumDiagram, TheCurveStyleIsOneSettingKeptInTheProfile) {
  CWinApp app("Spectrum test");
  app.SetRegistryKey("Spectrum Test Company");
  // The default shows only while nothing has been written, so it is read before the first write.
  // The last write leaves the setting at 1 again.
  EXPECT_EQ(GetSplineDiagramSetting(), 1) << "spline by default";
  ASSERT_TRUE(WriteSplineDiagramSetting(0));
  EXPECT_EQ(GetSplineDiagramSetting(), 0);
  ASSERT_TRUE(WriteSplineDiagramSetting(1));
  EXPECT_EQ(GetSplineDiagramSetting(), 1);
}

}  // namespace
