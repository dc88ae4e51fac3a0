/*
 * Draws the frame, axes and scales of a box into a fake device and checks the calls it recorded.
 * The fixture sets up the view and turns the recorded calls into lines and texts; the corner tests
 * skip the drawing and ask ClassifyBoxCorner directly, with the matrix from Combined. In the
 * straight view the face at z = 0 is the near one, so a line's z tells whether it belongs to the
 * visible or the hidden pass. The derived fixture for single axis scales replaces the view with a
 * matrix in which one unit is one pixel.
 */
#include "dataserver/render3d/core/VolumeFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/testing/FakeRenderDevice.h"

namespace {

// A device failure of its own.
const HRESULT kFrameFault = static_cast<HRESULT>(0x8004FF42);

using yrel::testing::FakeRenderDevice;

// One recorded DrawLine call. Its numbers hold the width at 0, the colour at 2 and then two
// vertices of six numbers each, the position first: the start is at 3 to 5, the end at 9 to 11.
struct Drawn {
  double from[3], to[3];
  double width;
  COLORREF color;
};

class VolumeFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = new FakeRenderDevice;
    device_->viewportWidth = device_->viewportHeight = 400;
    props_.SetBackgroundColor(RGB(0, 0, 0));
    ClearRecordedError();
  }
  void TearDown() override { device_->Release(); }
  std::vector<Drawn> Lines() const {
    std::vector<Drawn> lines;
    for (const auto& call : device_->calls)
      if (call.name == "DrawLine") {
        // Zeroed, so a refused call still counts as a line, with both ends at the origin.
        Drawn d{};
        d.width = call.numbers[0];
        d.color = static_cast<COLORREF>(call.numbers[2]);
        // A refused call recorded no vertices.
        if (call.numbers.size() >= 15)
          for (int i = 0; i < 3; ++i) d.from[i] = call.numbers[3 + i], d.to[i] = call.numbers[9 + i];
        lines.push_back(d);
      }
    return lines;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& call : device_->calls)
      if (call.name == "DrawText") texts.push_back(call.text);
    return texts;
  }
  HRESULT Draw(int visible, int hidden, int scales = 0, double size = 1) {
    // Forgets earlier calls, so that Lines and Texts describe the latest drawing alone.
    device_->calls.clear();
    return DrawVolumeFrame(device_, props_, size, size, size, 0, visible, hidden, scales, 0.25f);
  }
  // Projection and model view in one matrix, worked out from the same device and properties that
  // the drawing gets.
  CMatrix4 Combined(double sx, double sy, double sz) {
    CMatrix4 mv, p, m;
    EXPECT_EQ(ComputeViewMatrices(mv, p, device_, props_, sx, sy, sz), S_OK);
    CMatrix4::Multiply(m, p, mv);
    return m;
  }
  static void Corners(double corners[8][3], double sx, double sy, double sz) {
    // The bits of the index choose the sides: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is (sx,
    // 0, sz), and opposite corners have indices whose XOR is 7.
    for (int i = 0; i < 8; ++i) {
      corners[i][0] = i & 1 ? sx : 0;
      corners[i][1] = i & 2 ? sy : 0;
      corners[i][2] = i & 4 ? sz : 0;
    }
  }
  FakeRenderDevice* device_ = nullptr;
  CRenderPropertyData props_;
};

// The axis bit of a drawn box edge, 0 for any other line.
int AxisOf(const Drawn& d) {
  // Sets 1 for x, 2 for y, 4 for z. From (0, 0, 0) to (0, 0, 1) gives 4; a slanted line differs in
  // more than one coordinate and a line without length in none, so both give 0.
  int bits = 0, differing = 0;
  for (int i = 0; i < 3; ++i)
    if (d.from[i] != d.to[i]) bits |= 1 << i, ++differing;
  return differing == 1 ? bits : 0;
}

TEST_F(VolumeFrameTest, SeenStraightTheFarCornersAreInsideTheOutlineAndHidden) {
  double corners[8][3];
  Corners(corners, 1, 1, 1);
  const CMatrix4 m = Combined(1, 1, 1);
  for (int i = 0; i < 8; ++i) {
    // Neither 0 nor 1, so the check below fails if the function leaves the flag unwritten.
    int hidden = -1;
    const int inside = ClassifyBoxCorner(&hidden, corners, i, m);
    // Corners 4 to 7 have the z bit set and form the far face, which appears smaller and so lies
    // within the near one.
    EXPECT_EQ(inside, i >= 4 ? 1 : 0) << i;
    EXPECT_EQ(hidden, i >= 4 ? 1 : 0) << i;
  }
}

TEST_F(VolumeFrameTest, SeenObliquelyOneCornerIsInFrontAndOneBehind) {
  props_.Rotate(35, 1, 0, 0);
  props_.Rotate(40, 0, 1, 0);
  double corners[8][3];
  Corners(corners, 1, 2, 1.5);
  const CMatrix4 m = Combined(1, 2, 1.5);
  int inside = 0, hidden = 0, front = -1, back = -1;
  for (int i = 0; i < 8; ++i) {
    int h = -1;
    if (ClassifyBoxCorner(&h, corners, i, m)) {
      ++inside;
      (h ? back : front) = i;
    }
    // Added for outline corners too: the total of 1 also proves that those report themselves as
    // not hidden.
    hidden += h;
  }
  EXPECT_EQ(inside, 2) << "the outline is a hexagon";
  EXPECT_EQ(hidden, 1);
  ASSERT_GE(front, 0);
  ASSERT_GE(back, 0);
  EXPECT_EQ(front ^ back, 7) << "opposite corners";
  // A smaller transformed z is nearer to the viewer.
  EXPECT_LT(m.TransformZ(corners[front][0], corners[front][1], corners[front][2]),
            m.TransformZ(corners[back][0], corners[back][1], corners[back][2]));
}

TEST_F(VolumeFrameTest, AxesAloneAreTheThreeEdgesAtTheOriginThickAndColoured) {
  props_.SetDrawAxes(1);
  // The visible pass alone. The x and y axes lie in the near face; the z axis leaves it and comes
  // with the hidden pass below.
  ASSERT_EQ(Draw(1, 0), S_OK);
  std::vector<Drawn> visible = Lines();
  ASSERT_EQ(visible.size(), 2u) << "x and y; z runs to the far face";
  for (const Drawn& d : visible) {
    EXPECT_EQ(d.width, 3.0);
    EXPECT_EQ(d.color, AxisOf(d) == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255)) << "x red, y blue";
    EXPECT_EQ(d.from[0] + d.from[1] + d.from[2], 0) << "from the origin";
  }
  EXPECT_EQ(device_->Names().front(), "GetViewportWidth");
  ASSERT_EQ(Draw(0, 1), S_OK);
  const std::vector<Drawn> hidden = Lines();
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(AxisOf(hidden[0]), 4);
  EXPECT_EQ(hidden[0].color, BlendColors(RGB(0, 0, 0), 0.1, RGB(0, 255, 0), 0.9)) << "z green, dimmed";
  // 0.9 of 255 is 229.5, and the fraction is dropped.
  EXPECT_EQ(hidden[0].color, RGB(0, 229, 0));
}

TEST_F(VolumeFrameTest, FrameAndAxesDrawTwelveEdgesSplitByThePasses) {
  props_.SetDrawFrame(1);
  props_.SetDrawAxes(1);
  ASSERT_EQ(Draw(1, 1), S_OK);
  const std::vector<Drawn> lines = Lines();
  ASSERT_EQ(lines.size(), 12u);
  int axes = 0;
  for (const Drawn& d : lines) {
    ASSERT_NE(AxisOf(d), 0);
    // Coordinates of the box are never negative, so the sum is 0 only at the origin, where the
    // three axis edges start.
    const bool atOrigin = d.from[0] + d.from[1] + d.from[2] == 0;
    EXPECT_EQ(d.width, atOrigin ? 3.0 : 1.0);
    axes += atOrigin;
  }
  EXPECT_EQ(axes, 3);
  const auto names = device_->Names();
  // Both passes share one scene.
  EXPECT_EQ(std::count(names.begin(), names.end(), "BeginScene"), 1);
  EXPECT_EQ(names.back(), "EndScene");
  ASSERT_EQ(Draw(1, 0), S_OK);
  EXPECT_EQ(Lines().size(), 4u) << "the near face";
  for (const Drawn& d : Lines()) EXPECT_TRUE(d.from[2] == 0 && d.to[2] == 0);
  ASSERT_EQ(Draw(0, 1), S_OK);
  // The four edges that run from the near face to the far one, and the four of the far face.
  EXPECT_EQ(Lines().size(), 8u);
  ASSERT_EQ(Draw(0, 0), S_OK);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(VolumeFrameTest, TheBackgroundsBrightnessChoosesTheColours) {
  props_.SetDrawFrame(1);
  // The switch lies between grey 127, which still gets a white frame, and 128, which gets a black
  // one. Hidden edges take a quarter of the background: on black, 0.75 of 255 is 191.25, hence
  // 191.
  const struct {
    COLORREF background, frame, hiddenFrame;
  } cases[] = {{RGB(0, 0, 0), RGB(255, 255, 255), RGB(191, 191, 191)},
               {RGB(255, 255, 255), RGB(0, 0, 0), BlendColors(RGB(255, 255, 255), 0.25, 0, 0.75)},
               {RGB(128, 128, 128), RGB(0, 0, 0), BlendColors(RGB(128, 128, 128), 0.25, 0, 0.75)},
               {RGB(127, 127, 127), RGB(255, 255, 255), BlendColors(RGB(127, 127, 127), 0.25, 0xFFFFFF, 0.75)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.background);
    props_.SetBackgroundColor(c.background);
    ASSERT_EQ(Draw(1, 1), S_OK);
    for (const Drawn& d : Lines()) {
      // One end off the near face is enough to make an edge hidden in this straight view.
      const bool far = d.from[2] != 0 || d.to[2] != 0;
      EXPECT_EQ(d.color, far ? c.hiddenFrame : c.frame);
    }
  }
  // The frame is still on, so the thick width picks out the axis edges below. The z axis is not
  // among them, as the hidden pass is off.
  props_.SetDrawAxes(1);
  props_.SetBackgroundColor(RGB(255, 255, 255));
  ASSERT_EQ(Draw(1, 0), S_OK);
  for (const Drawn& d : Lines())
    if (d.width == 3.0) {
      EXPECT_EQ(d.color, AxisOf(d) == 1 ? RGB(191, 0, 0) : RGB(0, 0, 191)) << "0.75 on bright";
    }
}

TEST_F(VolumeFrameTest, AFailingLineStopsTheDrawingButTheSceneIsEnded) {
  props_.SetDrawFrame(1);
  device_->failing = "DrawLine";
  device_->failure = kFrameFault;
  EXPECT_EQ(Draw(1, 1), kFrameFault);
  // The refused call itself is recorded, and no line is tried after it.
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(device_->Names().back(), "EndScene");
  // The lines succeed this time, so the error can come from ending the scene alone.
  device_->failing = "EndScene";
  EXPECT_EQ(Draw(1, 1), kFrameFault) << "the end's error wins";
  device_->failing = "BeginScene";
  EXPECT_EQ(Draw(1, 1), kFrameFault);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(DrawVolumeFrame(nullptr, props_, 1, 1, 1, 0, 1, 1, 1, 0.25f), E_INVALIDARG);
}

TEST_F(VolumeFrameTest, ScalesRunAlongOutlineEdgesWithTitlesAndUnits) {
  props_.SetDrawScale(1);
  props_.Rotate(25, 1, 0, 0);
  props_.Rotate(30, 0, 1, 0);
  device_->calls.clear();
  // Sizes are in metres here: 20e-6 is shown in micrometres. The 0 after the sizes asks for that;
  // the 1 in the next drawing makes the sizes voxel steps.
  ASSERT_EQ(DrawVolumeFrame(device_, props_, 20e-6, 30e-6, 10e-6, 0, 1, 1, 1, 0.25f), S_OK);
  const std::vector<std::string> texts = Texts();
  // The fake records a text as the string, a bar and the font name. The two escaped bytes are the
  // micro sign in UTF-8.
  for (const char* title : {"X (\xC2\xB5m)|MS Sans Serif", "Y (\xC2\xB5m)|MS Sans Serif", "Z (\xC2\xB5m)|MS Sans Serif"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end()) << title;
  EXPECT_GT(texts.size(), 6u) << "tick labels besides the titles";
  for (const auto& call : device_->calls)
    if (call.name == "DrawText") {
      EXPECT_EQ(call.numbers[3], -10) << "font height";
      EXPECT_EQ(call.numbers[4], RGB(255, 255, 255)) << "the frame's colour";
      EXPECT_EQ(call.numbers[5], 1);
    }
  device_->calls.clear();
  ASSERT_EQ(DrawVolumeFrame(device_, props_, 20, 30, 10, 1, 1, 1, 1, 0.25f), S_OK);
  const std::vector<std::string> plain = Texts();
  const auto title = std::find_if(plain.begin(), plain.end(), [](const std::string& t) { return t[0] == 'X'; });
  ASSERT_NE(title, plain.end());
  EXPECT_EQ(title->find("\xC2\xB5m"), std::string::npos) << "voxel steps have no unit";
  device_->calls.clear();
  // The property still asks for scales, but the argument 0 overrides it.
  ASSERT_EQ(DrawVolumeFrame(device_, props_, 20, 30, 10, 1, 1, 1, 0, 0.25f), S_OK);
  EXPECT_TRUE(Texts().empty()) << "the caller left the scales out";
}

// A screen matrix that is the identity: world units are pixels.
class AxisScaleTest : public VolumeFrameTest {
 protected:
  void SetUp() override {
    VolumeFrameTest::SetUp();
    device_->viewportWidth = device_->viewportHeight = 2000;
    // Half the viewport is 1000 pixels, which cancels this factor: x = 200 becomes 0.2 and lands
    // 200 pixels from the centre.
    m_.ScaleRows(1 / 1000.0, 1 / 1000.0, 1);
    ASSERT_EQ(scale_.SetFontName("MS Sans Serif"), S_OK);
    scale_.SetLabelFontSize(-10);
    scale_.SetTitleFontSize(-10);
    scale_.SetTitle("X");
    scale_.SetRequestedMinimum(20);
    scale_.SetRequestedMaximum(30);
    ASSERT_EQ(scale_.ComputeTicks(), S_OK);
    count_ = scale_.GetTickCount();
    // With fewer ticks the thinning test would have hardly a label between the first and the last
    // to leave out.
    ASSERT_GE(count_, 4);
    for (int i = 0; i < count_; ++i) {
      int w = 0, h = 0;
      ASSERT_EQ(scale_.MeasureTickLabel(&w, &h, i, nullptr, -1), S_OK);
      // The room the tests reckon for a label: its width and half its height as a gap.
      widest_ = std::max(widest_, w + h / 2);
    }
    ASSERT_GT(widest_, 0);
  }
  // Draws the scale along an edge of `length` pixels, ticks 5 pixels down.
  int Labels(double length, CDynArray<RECT>& occupied) {
    device_->calls.clear();
    const double from[3] = {0, 0, 0}, to[3] = {length, 0, 0}, offset[3] = {0, -5, 0};
    // The rectangles are the caller's and outlast the call, so labels of one drawing can block
    // those of the next.
    EXPECT_EQ(DrawAxisScale(device_, m_, scale_, RGB(1, 2, 3), from, to, offset, occupied), S_OK);
    return static_cast<int>(Texts().size());
  }
  CMatrix4 m_;
  CScaleAxis scale_;
  int count_ = 0, widest_ = 0;
};

TEST_F(AxisScaleTest, EveryLabelFitsOnALongEdge) {
  CDynArray<RECT> occupied;
  EXPECT_EQ(Labels(200.0 * count_ * widest_, occupied), count_ + 1) << "labels and the title";
  // One rectangle for each tick label; the title adds none.
  EXPECT_EQ(occupied.GetSize(), count_);
  EXPECT_EQ(Lines().size(), static_cast<size_t>(count_ + 1)) << "ticks and the axis line";
  for (const auto& call : device_->calls)
    if (call.name == "DrawText" && call.text.rfind("X|", 0) != 0) {
      EXPECT_LT(call.numbers[1], -5) << "below the ticks";
    }
}

TEST_F(AxisScaleTest, CrowdedLabelsAreThinnedToFirstAndLastOrLeftOut) {
  CDynArray<RECT> occupied;
  // Labels so close that only every stride-th keeps apart, a stride that
  // keeps two of them.
  const int stride = (count_ + 1) / 2;
  // Labels stride ticks apart just fit, and those one tick closer do not. For a stride of 2 the
  // spacing is 0.67 of the widest label: neighbours overlap, while every second one is 1.33 widths
  // away.
  const double spacing = widest_ / (stride - 0.5);
  // The first label, the last one and the title.
  ASSERT_EQ(Labels(spacing * (count_ - 1), occupied), 3);
  std::vector<std::string> texts = Texts();
  CSafeString first, last;
  scale_.FormatTickLabelAt(&first, 0);
  scale_.FormatTickLabelAt(&last, count_ - 1);
  EXPECT_EQ(texts[0], std::string(first) + "|MS Sans Serif");
  EXPECT_EQ(texts[1], std::string(last) + "|MS Sans Serif");
  // On one point nothing fits: nothing at all is drawn.
  CDynArray<RECT> none;
  // Starts with an empty list, so it is the short edge that rules the labels out, not a neighbour.
  EXPECT_EQ(Labels(0.5, none), 0);
  EXPECT_TRUE(device_->calls.size() <= 2u) << "no ticks, title or axis line";
  // Labels where others already stand are left out with their ticks.
  EXPECT_EQ(Labels(spacing * (count_ - 1), occupied), 1) << "the title only";
  // Unlike on the half-pixel edge, title and axis line stay: the labels would fit this length, but
  // the first drawing's rectangles are in their place.
  EXPECT_EQ(Lines().size(), 1u) << "the axis line only";
}

TEST_F(AxisScaleTest, TheLabelOffsetPointsAwayFromTheCentre) {
  double offset[3];
  const double from[3] = {-100, 50, 0}, to[3] = {100, 50, 0};
  // The offset is perpendicular to the edge and 20 pixels long. The edge at y = 50 gets +20, its
  // mirror image at y = -50 gets -20.
  ASSERT_EQ(ComputeLabelOffset(offset, device_, m_, from, to, 20.0), S_OK);
  EXPECT_NEAR(offset[0], 0, 1e-9);
  EXPECT_NEAR(offset[1], 20, 1e-9) << "an edge above the centre: upwards";
  const double below[3] = {-100, -50, 0}, belowTo[3] = {100, -50, 0};
  ASSERT_EQ(ComputeLabelOffset(offset, device_, m_, below, belowTo, 20.0), S_OK);
  EXPECT_NEAR(offset[1], -20, 1e-9);
  device_->viewportWidth = 0;
  // A viewport without width is no error: the offset becomes 0, and since it was -20 before, the 0
  // was really written.
  ASSERT_EQ(ComputeLabelOffset(offset, device_, m_, from, to, 20.0), S_OK);
  EXPECT_EQ(offset[1], 0);
  EXPECT_EQ(ComputeLabelOffset(nullptr, device_, m_, from, to, 20.0), E_INVALIDARG);
}

}  // namespace
