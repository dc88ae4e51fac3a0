/*
 * Projects the box to the screen, sorts its edges into visible and hidden ones, and draws scales
 * and edges within one scene. DrawVolumeFrame asks ClassifyBoxCorner about each corner, picks an
 * outline edge per axis, gets the tick direction from ComputeLabelOffset and hands both to
 * DrawAxisScale. Label layout is done in pixels, and the inverse screen matrix takes the positions
 * back to the world coordinates in which the device draws. One list of occupied rectangles runs
 * through the scales of a call, so a later axis gives way to the labels of an earlier one.
 */
#include "dataserver/render3d/core/VolumeFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/SceneSetup.h"
#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"
#include "platform/com/Utf16.h"

namespace {

CVector3d Point(const double* p) { return CVector3d{p[0], p[1], p[2]}; }

CVector3d Transformed(const CMatrix4& m, const CVector3d& p) {
  CVector3d out;
  m.TransformPoint(out, p);
  return out;
}

HRESULT Viewport(IRenderDevice* device, LONG& w, LONG& h) {
  HRESULT hr = device->GetViewportWidth(&w);
  if (SUCCEEDED(hr)) hr = device->GetViewportHeight(&h);
  return FAILED(hr) ? RecordDeviceFailure(device, hr) : S_OK;
}

// The origin stays at the viewport centre: with w = 640 a normalised x of 0.5 becomes 160 pixels.
// The z row keeps its scale, so depths stay comparable.
CMatrix4 ScreenMatrix(const CMatrix4& m, LONG w, LONG h) {
  CMatrix4 screen;
  screen.Assign(m);
  screen.ScaleRows(w / 2.0, h / 2.0, 1);
  return screen;
}

// The screen line through a and b: its unit normal pointing away from the
// viewport centre and the signed distance of a point from it.
struct ScreenLine {
  ScreenLine(const CVector3d& a, const CVector3d& b) : a(a), b(b) {
    nx = b.y - a.y, ny = a.x - b.x;
    const double length2 = nx * nx + ny * ny;
    // Ends closer than 0.00001 pixel: the edge is seen end on and has no usable direction. The
    // normal then keeps its raw, almost zero length instead of being divided by it.
    coincide = length2 <= 1e-10;
    if (!coincide) {
      const double length = std::sqrt(length2);
      nx /= length, ny /= length;
    }
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    // The viewport centre is the origin, so a negative product with the middle means that the
    // normal points inwards. For a = (-10, -50), b = (10, -50) the normal is (0, -1) and the
    // product 50: it already points down and away, and stays.
    if (nx * mx + ny * my < 0) nx = -nx, ny = -ny;
  }
  // Positive on the outer side of the line, negative towards the centre; for coinciding ends it is
  // the plain distance from their middle.
  double Distance(double x, double y) const {
    if (coincide) return std::hypot(x - (a.x + b.x) / 2, y - (a.y + b.y) / 2);
    return nx * (x - a.x) + ny * (y - a.y);
  }
  CVector3d a, b;
  double nx, ny;
  bool coincide;
};

// Rectangles that only share a border do not meet, because the comparisons are strict.
bool Intersect(const RECT& p, const RECT& q) {
  return p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
}

// Adds a quarter of the label's height on the left and right. For labels 12 high that is 3 pixels
// a side, so two widened neighbours need a gap of at least 6.
RECT Widened(const RECT& r) {
  const LONG grow = (r.bottom - r.top) / 4;
  return RECT{r.left - grow, r.top, r.right + grow, r.bottom};
}

HRESULT Line(IRenderDevice* device, const CVector3d& from, const CVector3d& to, float width, COLORREF color) {
  const FLOAT vertices[12] = {static_cast<FLOAT>(from.x), static_cast<FLOAT>(from.y), static_cast<FLOAT>(from.z), 0, 0, 0,
                              static_cast<FLOAT>(to.x),   static_cast<FLOAT>(to.y),   static_cast<FLOAT>(to.z),   0, 0, 0};
  const HRESULT hr = device->DrawLine(vertices, width, 0, color);
  return FAILED(hr) ? RecordDeviceFailure(device, hr) : S_OK;
}

HRESULT Text(IRenderDevice* device, const char* text, const CVector3d& at, const CScaleAxis& scale, LONG height,
             COLORREF color) {
  CSafeString face;
  HRESULT hr = scale.GetFontName(&face);
  if (FAILED(hr)) return hr;
  BSTR bstr = yrel::com::BstrFromUtf8(text);
  // An empty text may give a null string without being a failure; for other texts null means that
  // memory ran out.
  if (!bstr && *text) return RecordOutOfMemory();
  const std::u16string faceName = yrel::com::Utf8ToUtf16(static_cast<const char*>(face));
  hr = device->DrawText(bstr, static_cast<FLOAT>(at.x), static_cast<FLOAT>(at.y), static_cast<FLOAT>(at.z),
                        faceName.c_str(), height, color, 1);
  // The string belongs to this function and is freed before the result is looked at, so a failing
  // draw does not leak it.
  SysFreeString(bstr);
  return FAILED(hr) ? RecordDeviceFailure(device, hr) : S_OK;
}

struct Label {
  CVector3d tickFrom, tickTo, anchor;
  RECT rect;
};

}  // namespace

// Tries the 35 triangles that the other seven corners form and stops at the first one holding the
// corner strictly inside on screen. Null corners or an index outside 0 to 7 give 0.
int ClassifyBoxCorner(int* hidden, const double corners[8][3], int index, const CMatrix4& m) {
  if (hidden) *hidden = 0;
  if (!corners || index < 0 || index > 7) return 0;
  CVector3d screen[8];
  for (int i = 0; i < 8; ++i) screen[i] = Transformed(m, Point(corners[i]));
  const CVector3d& p = screen[index];
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 8; ++j)
      for (int k = j + 1; k < 8; ++k) {
        if (i == index || j == index || k == index) continue;
        const CVector3d &a = screen[i], &b = screen[j], &c = screen[k];
        // Barycentric coordinates of p's (x, y) in the triangle.
        const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        // A triangle seen edge on has no area; skipping it keeps the divisions below defined.
        if (std::fabs(det) < 1e-300) continue;
        const double l1 = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / det;
        const double l2 = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
        const double l0 = 1 - l1 - l2;
        // Written as a negation so that a NaN weight also rejects the triangle.
        if (!(l0 > 0 && l0 < 1 && l1 > 0 && l1 < 1 && l2 > 0 && l2 < 1)) continue;
        // Weights 0.2, 0.3, 0.5 on depths 0.2, 0.4, 0.6 give 0.46; a corner at depth 0.7 lies
        // behind that and is hidden. One triangle settles it: the box is convex and the corner
        // ends the stretch that the line of sight cuts from it, so all such triangles lie on the
        // same side.
        if (hidden) *hidden = l0 * a.z + l1 * b.z + l2 * c.z < p.z ? 1 : 0;
        return 1;
      }
  return 0;
}

HRESULT ComputeLabelOffset(double offset[3], IRenderDevice* device, const CMatrix4& m, const double* from,
                           const double* to, double pixels) {
  if (!offset || !from || !to || !device) return RecordError(E_INVALIDARG);
  // Cleared first, so that the early returns below leave a zero vector and no old values.
  offset[0] = offset[1] = offset[2] = 0;
  LONG w = 0, h = 0;
  if (FAILED(Viewport(device, w, h))) return GetRecordedError();
  if (w < 1 || h < 1) return S_OK;
  const CMatrix4 screen = ScreenMatrix(m, w, h);
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(screen)) return RecordError(E_UNEXPECTED);
  const ScreenLine line(Transformed(screen, Point(from)), Transformed(screen, Point(to)));
  const CVector3d middle{(line.a.x + line.b.x) / 2, (line.a.y + line.b.y) / 2, 0};
  // Both points go back through the inverse at the same depth, and their difference is the offset.
  // For an edge seen end on the normal is almost zero, and so is the offset.
  const CVector3d moved{middle.x + pixels * line.nx, middle.y + pixels * line.ny, 0};
  const CVector3d p = Transformed(inverse, moved), q = Transformed(inverse, middle);
  offset[0] = p.x - q.x, offset[1] = p.y - q.y, offset[2] = p.z - q.z;
  return S_OK;
}

// Works in two rounds: every label is measured and placed first, then the stride is chosen and the
// drawing starts. The title comes after the labels because its distance depends on how far the
// drawn ones reach.
HRESULT DrawAxisScale(IRenderDevice* device, const CMatrix4& m, CScaleAxis& scale, COLORREF color,
                      const double* from, const double* to, const double* offset, CDynArray<RECT>& occupied) {
  if (!device || !from || !to || !offset) return RecordError(E_INVALIDARG);
  const double lo = scale.GetScaledMinimum(), hi = scale.GetScaledMaximum();
  LONG w = 0, h = 0;
  if (FAILED(Viewport(device, w, h))) return GetRecordedError();
  // A scale without extent would make the division by hi - lo below meaningless.
  if (std::fabs(hi - lo) < 1e-20 || w < 1 || h < 1) return S_OK;
  const CMatrix4 screen = ScreenMatrix(m, w, h);
  CMatrix4 inverse;
  if (!inverse.SetInverseOf(screen)) return RecordError(E_UNEXPECTED);
  const CVector3d start = Point(from), end = Point(to), shift = Point(offset);
  const ScreenLine line(Transformed(screen, start), Transformed(screen, end));

  const int count = scale.GetTickCount();
  std::vector<Label> labels(static_cast<size_t>(count));
  // The farthest that ticks and drawn labels stand off the axis line, in pixels; the title is
  // placed beyond it.
  double reach = 0;
  for (int i = 0; i < count; ++i) {
    // The tick's place along the edge: on a scale from 0 to 50, the value 20 lies at 0.4 of the
    // way.
    const double f = (scale.GetTickValue(i) - lo) / (hi - lo);
    Label& label = labels[static_cast<size_t>(i)];
    label.tickFrom = {start.x + f * (end.x - start.x), start.y + f * (end.y - start.y), start.z + f * (end.z - start.z)};
    label.tickTo = {label.tickFrom.x + shift.x, label.tickFrom.y + shift.y, label.tickFrom.z + shift.z};
    int tw = 0, th = 0;
    if (FAILED(scale.MeasureTickLabel(&tw, &th, i, nullptr, -1))) return GetRecordedError();
    const CVector3d p = Transformed(screen, label.tickFrom), q = Transformed(screen, label.tickTo);
    reach = std::max(reach, line.Distance(q.x, q.y));
    const double dx = q.x - p.x, dy = q.y - p.y;
    double cx, cy;
    // Just beyond the tick's outer end, on its continuation.
    if (std::fabs(dy) * tw > std::fabs(dx) * th) {
      // The tick is steeper than the label's diagonal, so it meets the label's top or bottom side.
      // A 30 x 12 label on a tick from (0, 0) to (3, -20) compares 600 with 36 and is centred at
      // cy = -26, cx = 3.9.
      cy = p.y < q.y ? q.y + th / 2.0 : q.y - th / 2.0;
      cx = std::fabs(dy) < 1e-10 ? p.x - tw / 2.0 : p.x + (cy - p.y) * dx / dy;
    } else {
      // Flatter ticks meet the label's left or right side. A tick of no length on screen also
      // comes here and is caught by the test on dx below.
      cx = q.x > p.x ? q.x + tw / 2.0 : q.x - tw / 2.0;
      cy = std::fabs(dx) < 1e-10 ? p.y - th / 2.0 : p.y + (cx - p.x) * dy / dx;
    }
    label.rect = RECT{static_cast<LONG>(cx - tw / 2.0), static_cast<LONG>(cy - th / 2.0),
                      static_cast<LONG>(cx + tw / 2.0), static_cast<LONG>(cy + th / 2.0)};
    // The label takes the depth of the tick's outer end, as the way back to world coordinates
    // needs a z as well.
    label.anchor = Transformed(inverse, CVector3d{cx, cy, q.z});
  }

  // The smallest stride at which neighbouring labels keep apart.
  int stride = 1, accepted = 0;
  // Each collision raises the stride by one and starts again from label 0. Labels 20 wide and 12
  // high, 12 pixels apart, are 26 wide when widened: strides 1 and 2 put them 12 and 24 apart and
  // fail, stride 3 gives 36 and holds. Ten labels then keep 0, 3, 6 and 9.
  for (bool restart = true; restart && stride < std::max(count, 1);) {
    restart = false;
    accepted = 0;
    const RECT* last = nullptr;
    RECT lastWidened{};
    for (int i = 0; i < count; i += stride) {
      const RECT widened = Widened(labels[static_cast<size_t>(i)].rect);
      if (last && Intersect(widened, lastWidened)) {
        ++stride;
        restart = true;
        break;
      }
      last = &labels[static_cast<size_t>(i)].rect;
      lastWidened = widened;
      ++accepted;
    }
  }
  // The loop can end in the middle of a pass, or never run for a single tick, so accepted is set
  // anew: at this stride only label 0 is left.
  if (stride >= count) accepted = count > 0 ? 1 : 0;
  if (accepted < 2) return S_OK;
  // Of seven labels, stride 4 would keep 0 and 4; stride 6 keeps 0 and 6, so that both ends of the
  // scale are labelled.
  if (accepted == 2) stride = count - 1;

  for (int i = 0; i < count; i += stride) {
    const Label& label = labels[static_cast<size_t>(i)];
    const RECT widened = Widened(label.rect);
    bool meets = false;
    for (int j = 0; j < occupied.GetSize() && !meets; ++j) meets = Intersect(widened, occupied.GetAt(j));
    // The tick is left out together with its label. The test widens only the new label, as the
    // list keeps the plain rectangles.
    if (meets) continue;
    if (!occupied.Add(label.rect)) break;
    CSafeString text;
    if (FAILED(scale.FormatTickLabelAt(&text, i))) return GetRecordedError();
    if (FAILED(Text(device, text, label.anchor, scale, scale.GetLabelFontSize(), color))) return GetRecordedError();
    if (FAILED(Line(device, label.tickFrom, label.tickTo, 1.0f, color))) return GetRecordedError();
    const RECT& r = label.rect;
    for (const POINT& corner : {POINT{r.left, r.top}, POINT{r.right, r.top}, POINT{r.left, r.bottom},
                                POINT{r.right, r.bottom}})
      reach = std::max(reach, std::fabs(line.Distance(corner.x, corner.y)));
  }

  CSafeString title;
  if (FAILED(scale.GetTitleWithUnit(&title, 1))) return GetRecordedError();
  int tw = 0, th = 0;
  if (FAILED(scale.MeasureTitle(&tw, &th, nullptr, -1))) return GetRecordedError();
  const CVector3d middle{(start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2};
  const CVector3d mid = Transformed(screen, middle);
  const CVector3d out = Transformed(screen, CVector3d{middle.x + shift.x, middle.y + shift.y, middle.z + shift.z});
  double lowest = DBL_MAX, highest = -DBL_MAX;
  // Projects the title's box on the normal to get its thickness across the axis. For the normal
  // (0, -1) a 40 x 12 title gives values from -12 to 0, hence 12.
  for (const POINT& corner : {POINT{0, 0}, POINT{tw, 0}, POINT{0, th}, POINT{tw, th}}) {
    const double d = line.coincide ? 0 : line.nx * corner.x + line.ny * corner.y;
    lowest = std::min(lowest, d), highest = std::max(highest, d);
  }
  // In pixels at first: thickness 12 and reach 25 give 1.2 * (6 + 25) = 37.2. Divided by the
  // offset's length on screen it becomes a multiple of the offset, 1.86 for 20 pixels. With an
  // offset of almost no length the title stays at the middle of the axis.
  double gap = 1.2 * ((highest - lowest) / 2 + reach);
  const double along = std::hypot(out.x - mid.x, out.y - mid.y);
  if (along > 1e-20) gap /= along;
  const CVector3d at = Transformed(
      inverse, CVector3d{mid.x + gap * (out.x - mid.x), mid.y + gap * (out.y - mid.y), mid.z + gap * (out.z - mid.z)});
  if (FAILED(Text(device, title, at, scale, scale.GetTitleFontSize(), color))) return GetRecordedError();
  return Line(device, start, end, 1.0f, color);
}

HRESULT DrawVolumeFrame(IRenderDevice* device, const CRenderPropertyData& props, double sizeX, double sizeY,
                        double sizeZ, int uncalibrated, int drawVisible, int drawHidden, int drawScales,
                        float hiddenBlend) {
  if (!device) return RecordError(E_INVALIDARG);
  CMatrix4 modelView, projection, m;
  if (FAILED(ComputeViewMatrices(modelView, projection, device, props, sizeX, sizeY, sizeZ))) return GetRecordedError();
  CMatrix4::Multiply(m, projection, modelView);

  const COLORREF background = props.GetBackgroundColor();
  // The three fractions add up to at most 3, so 1.5 is half brightness. RGB(200, 200, 200) gives
  // about 2.35, hence a black frame and axis colours darkened to 0.75.
  const bool bright = ColorRedFraction(background) + ColorGreenFraction(background) + ColorBlueFraction(background) > 1.5;
  const COLORREF frame = bright ? RGB(0, 0, 0) : RGB(255, 255, 255);
  const double level = bright ? 0.75 : 1.0;
  // Indexed by the edge's axis bit: 1 x red, 2 y blue, 4 z green.
  COLORREF axis[5] = {};
  axis[1] = PackRgb(level, 0, 0), axis[2] = PackRgb(0, 0, level), axis[4] = PackRgb(0, level, 0);
  // hiddenBlend is the share of the background: 0.3 leaves 0.7 of the frame colour. The axes use a
  // fixed share of 0.1 instead.
  const COLORREF dimmedFrame = BlendColors(background, hiddenBlend, frame, 1 - hiddenBlend);
  COLORREF dimmedAxis[5] = {};
  for (int bit : {1, 2, 4}) dimmedAxis[bit] = BlendColors(background, 0.1, axis[bit], 0.9);

  double corners[8][3];
  // Two corners whose indices differ in one bit share an edge along that bit's axis, which is why
  // j and j | bit name an edge below. Corner 5 is (sizeX, 0, sizeZ).
  for (int i = 0; i < 8; ++i) {
    corners[i][0] = i & 1 ? sizeX : 0;
    corners[i][1] = i & 2 ? sizeY : 0;
    corners[i][2] = i & 4 ? sizeZ : 0;
  }
  int hidden[8] = {}, inside[8] = {};
  for (int i = 0; i < 8; ++i) inside[i] = ClassifyBoxCorner(&hidden[i], corners, i, m);

  HRESULT hr = device->BeginScene();
  if (FAILED(hr)) return RecordDeviceFailure(device, hr);
  HRESULT drawn = S_OK;
  // From here on a failure is kept in drawn instead of being returned, and exceptions are caught,
  // so that EndScene is reached on every path.
  try {
    if (props.GetDrawScale() && drawScales) {
      CScaleAxis scale;
      if (uncalibrated) {
        drawn = scale.SetFactor(0, 1.0);
        if (SUCCEEDED(drawn)) drawn = scale.SetUnitName(0, 0, "");
        if (SUCCEEDED(drawn)) drawn = scale.SetUnitName(1, 0, "");
      } else {
        // The two factors fit sizes given in metres: 0.002 would be 2000 of the first unit or 2
        // mm.
        const struct {
          double factor;
          const char* unit;
        } levels[] = {{1e6, "\xC2\xB5m"}, {1000, "mm"}};
        for (int i = 0; i < 2 && SUCCEEDED(drawn); ++i) {
          drawn = scale.SetFactor(i, levels[i].factor);
          if (SUCCEEDED(drawn)) drawn = scale.SetUnitName(0, i, levels[i].unit);
          if (SUCCEEDED(drawn)) drawn = scale.SetUnitName(1, i, levels[i].unit);
        }
      }
      if (SUCCEEDED(drawn)) drawn = scale.SetLabelFontSize(-10);
      if (SUCCEEDED(drawn)) drawn = scale.SetTitleFontSize(-10);
      if (SUCCEEDED(drawn)) drawn = scale.SetFontName("MS Sans Serif");
      if (SUCCEEDED(drawn)) drawn = scale.SetRequestedMinimum(0);
      CDynArray<RECT> occupied;
      const char* titles[5] = {nullptr, "X", "Y", nullptr, "Z"};
      const double ends[5] = {0, sizeX, sizeY, 0, sizeZ};
      for (int bit = 1; bit <= 4 && SUCCEEDED(drawn); bit <<= 1) {
        int chosen = -1;
        double lowest = DBL_MAX;
        for (int j = 0; j < 8; ++j) {
          // The four edges along an axis start at the corners without its bit, for bit 2 the
          // corners 0, 1, 4 and 5. An edge with an end inside the outline would run its scale
          // across the volume and is passed over.
          if (j & bit || inside[j] || inside[j | bit]) continue;
          const double y = m.TransformY(corners[j][0], corners[j][1], corners[j][2]);
          // Screen y grows upwards, so the smallest value is the lowest start corner; on a tie the
          // first one stays.
          if (y < lowest) lowest = y, chosen = j;
        }
        if (chosen < 0) continue;
        drawn = scale.SetTitle(titles[bit]);
        // One scale object serves all three axes, so title and maximum are set before
        // ComputeTicks, and DrawAxisScale then reads the ticks of this axis.
        if (SUCCEEDED(drawn)) drawn = scale.SetRequestedMaximum(ends[bit]);
        if (SUCCEEDED(drawn)) drawn = scale.ComputeTicks();
        double offset[3];
        if (SUCCEEDED(drawn))
          drawn = ComputeLabelOffset(offset, device, m, corners[chosen], corners[chosen | bit], 20.0);
        if (SUCCEEDED(drawn))
          drawn = DrawAxisScale(device, m, scale, frame, corners[chosen], corners[chosen | bit], offset, occupied);
      }
    }
    if (SUCCEEDED(drawn) && (drawVisible || drawHidden)) {
      for (int j = 0; j < 8 && SUCCEEDED(drawn); ++j) {
        const bool axes = j == 0 && props.GetDrawAxes();
        if (!props.GetDrawFrame() && !axes) continue;
        for (int bit = 1; bit <= 4 && SUCCEEDED(drawn); bit <<= 1) {
          // Taking each edge only from its corner without the bit draws it once: 8 corners by 3
          // bits, half of them skipped, make 12 edges.
          if (j & bit) continue;
          const int k = j | bit;
          // One corner behind the volume is enough to put the whole edge into the hidden pass.
          const bool behind = hidden[j] || hidden[k];
          if (behind ? !drawHidden : !drawVisible) continue;
          const COLORREF color = axes ? (behind ? dimmedAxis[bit] : axis[bit]) : (behind ? dimmedFrame : frame);
          drawn = Line(device, Point(corners[j]), Point(corners[k]), axes ? 3.0f : 1.0f, color);
        }
      }
    }
  } catch (...) {
    drawn = RecordError(E_UNEXPECTED);
  }
  hr = device->EndScene();
  // A failing EndScene takes precedence over an earlier error in drawn.
  if (FAILED(hr)) return RecordDeviceFailure(device, hr);
  return drawn;
}
