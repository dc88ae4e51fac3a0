/*
 * Renders a topography height map as a series of frames, each stored as one plane of a
 * three-channel 8-bit image. SetupRenderSeriesGeometry describes that image, and
 * RenderTopographySeries then runs through the frames. For each one, InterpolateSeriesFrame copies
 * the base view and replaces the enabled groups of properties with values from curves through the
 * key frames. RenderSeriesFrame paints the surface into a temporary bitmap with these properties
 * and copies the pixels into the result line by line. The series supplies the height map, palette,
 * background and voxel sizes for every frame.
 */
#include "dataserver/display/TopographyRenderSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/OpenGlLibrary.h"
#include "dataserver/foundation/Splines.h"
#include "dataserver/image/ImageDataAccessor.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/TopographySeries.h"
#include "dataserver/topography/gl/Pseudo3dGlRendering.h"
#include "platform/base/MemoryProbe.h"
#include "platform/win/WinUser.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Brings a difference into -180..180 by whole turns.
double WrapTurn(double difference) {
  while (difference > 180) difference -= 360;
  while (difference < -180) difference += 360;
  return difference;
}

// Interpolated values may fall outside the byte range. Fractions are cut off, so 127.9 gives 127,
// while anything above 254 gives 255.
BYTE ColourByte(double value) {
  if (value < 0) return 0;
  if (value > 254) return 255;
  return static_cast<BYTE>(value);
}

// Evaluates key-frame properties at one position of the series. It keeps a reference to the
// series, which must therefore outlive it.
class FrameInterpolation {
 public:
  FrameInterpolation(const CTopographySeries& series, double position) : series_(series), position_(position) {}

  // The keys' values of a field; unwrapped by turns of 360 when asked.
  bool Value(const std::function<double(const CRender3dPropertiesEx&)>& field, bool unwrap, double* out) const {
    std::vector<double> keys;
    try {
      for (const CRender3dPropertiesEx& key : series_.m_keyFrames) keys.push_back(field(key));
    } catch (const std::bad_alloc&) {
      return false;
    }
    // Each later key: the previous unwrapped value plus the step within a half turn.
    for (size_t j = keys.size(); unwrap && j-- > 1;) keys[j] -= field(series_.m_keyFrames[j - 1]);
    // The loop above left the difference from the previous key in each later entry, working
    // backwards. Here the wrapped steps are added up: keys 350, 10, 30 give the steps 20 and 20
    // and become 350, 370, 390, so the curve turns the short way instead of back through 340
    // degrees.
    for (size_t j = 1; unwrap && j < keys.size(); ++j) keys[j] = keys[j - 1] + WrapTurn(keys[j]);
    return InterpolateKeyValue(out, keys, position_) != 0;
  }
  bool Clamped(double CRender3dProperties::*member, double low, double high, CRender3dPropertiesEx* frame) const {
    double v;
    if (!Value([&](const CRender3dPropertiesEx& k) { return k.*member; }, false, &v)) return false;
    // A cubic curve through the keys can run past their values, hence the clamp. On failure the
    // frame's field stays as it was.
    frame->*member = std::clamp(v, low, high);
    return true;
  }
  // Each colour byte follows its own curve, because interpolating the packed number would carry
  // from one component into the next. The frame is written only after all three have succeeded.
  bool Colour(COLORREF CRender3dProperties::*member, CRender3dPropertiesEx* frame) const {
    BYTE parts[3];
    for (int shift = 0; shift < 3; ++shift) {
      double v;
      if (!Value([&](const CRender3dPropertiesEx& k) { return static_cast<double>((k.*member >> (8 * shift)) & 0xFF); },
                 false, &v))
        return false;
      parts[shift] = ColourByte(v);
    }
    frame->*member = RGB(parts[0], parts[1], parts[2]);
    return true;
  }

 private:
  const CTopographySeries& series_;
  double position_;
};

// The resolution is a separate argument because RenderSeriesFrame ties it to the voxel size rather
// than to the range.
CLengthAxis* MakeAxis(UINT title, double minimum, double maximum, double resolution) {
  auto* axis = new CLengthAxis;
  axis->SetTitle(title);
  axis->SetRange(minimum, maximum);
  axis->m_resolution = resolution;
  return axis;
}

// The z axis keeps its default range: only its resolution is given.
CLengthAxis* MakeZAxis(double resolution) {
  auto* axis = new CLengthAxis;
  axis->SetTitle(4098u);
  axis->m_resolution = resolution;
  return axis;
}

}  // namespace

int SetupRenderSeriesGeometry(CImageGeometry* geometry, CTopographySeries* series) {
  if (!geometry || !series || IsBadWritePtr(series, sizeof(CTopographySeries))) {
    ReportMessage(kMsgInvalidRenderSeries);
    return 0;
  }
  // The drawn surface needs room inside its inset; the lit one is its renderer's.
  const int smallest = CPseudo3dRenderer::kSmallestScreenSide;
  // The display style is a command number, which the renderer translates into its surface mode.
  const bool lit = CPseudo3dRenderer::ModeOfCommand(static_cast<UINT>(series->m_displayStyle)) ==
                   CPseudo3dRenderer::eSurfaceOpenGl;
  if (!lit && (series->m_frameWidth < smallest || series->m_frameHeight < smallest)) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The frames of %d x %d pixels are too small for a topography series: the smallest are %d x %d "
                  "pixels.",
                  series->m_frameWidth, series->m_frameHeight, smallest, smallest);
    ReportMessage(kMsgSeriesFrameTooSmall, text);
    return 0;
  }
  // Negative sizes become 0, because a cast of -5 to DWORD would give 4294967291. The lit style
  // skips the size check above, and the frame count is not checked at all.
  geometry->m_nSamples = static_cast<DWORD>(std::max(series->m_frameWidth, 0));
  geometry->m_nLines = static_cast<DWORD>(std::max(series->m_frameHeight, 0));
  // Frames are stored as planes: RenderSeriesFrame writes frame i to plane i, with red, green and
  // blue in channels 0 to 2.
  geometry->m_nPlanes = static_cast<DWORD>(std::max(series->m_frameCount, 0));
  geometry->m_nTimePoints = 1;
  if (!geometry->SetChannelCount(3)) return 0;
  for (int c = 0; c < 3; ++c) geometry->SetChannelDataType(c, kImageType8Bit);
  return 1;
}

// Evaluates a piecewise cubic Bezier curve whose keys are spread evenly over positions 0 to 1. A
// single key holds for every position; an empty list gives 0 and leaves the value untouched.
int InterpolateKeyValue(double* value, const std::vector<double>& keys, double position) {
  if (!value || keys.empty()) return 0;
  const int k = static_cast<int>(keys.size());
  if (k < 2) {
    *value = keys[0];
    return 1;
  }
  std::vector<CDoublePoint> points, controls;
  try {
    points.resize(k);
    // Each of the k - 1 segments has three control points of its own plus an end shared with the
    // next, so 4 keys need 10.
    controls.resize(3 * static_cast<size_t>(k) - 2);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int j = 0; j < k; ++j) points[j] = CDoublePoint{static_cast<double>(j) / (k - 1), keys[j]};
  if (!CalcBezierControlPoints(controls.data(), points.data(), k)) return 0;
  // Splits the position into a segment and a fraction within it. With 4 keys, position 0.5 becomes
  // 1.5: segment 1 at c = 0.5, which uses controls 3 to 6.
  int d = static_cast<int>(position * (k - 1));
  double c = position * (k - 1) - d;
  // Position 1 would select a segment past the last one, so it becomes the end of the last
  // segment, where the curve equals the final control point.
  if (d >= k - 1) d = k - 2, c = 1;
  if (d < 0) d = 0, c = 0;
  const double y0 = controls[3 * d].y, y1 = controls[3 * d + 1].y, y2 = controls[3 * d + 2].y,
               y3 = controls[3 * d + 3].y;
  // The four Bernstein weights add up to 1; at c = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  const double u = 1 - c;
  *value = u * u * u * y0 + 3 * u * u * c * y1 + 3 * u * c * c * y2 + c * c * c * y3;
  return 1;
}

int InterpolateSeriesFrame(CRender3dPropertiesEx* frame, const CTopographySeries* series, int frameIndex) {
  if (!frame || !series) return 0;
  // The base fills every property first, so groups whose switch is off, or a series without key
  // frames, keep its values. A return of 0 further down can leave the frame partly interpolated.
  frame->CopyFrom(series->m_base);
  if (series->m_keyFrames.empty()) return 1;
  // The first frame falls on the first key and the last on the last key: of 5 frames, index 2 is
  // at 0.5. A single frame uses 0, which avoids a division by zero.
  const double position = series->m_frameCount > 1 ? static_cast<double>(frameIndex) / (series->m_frameCount - 1) : 0.0;
  const FrameInterpolation keys(*series, position);
  using P = CRender3dProperties;
  if (series->m_interpolateView) {
    double v;
    if (!keys.Value([](const CRender3dPropertiesEx& k) { return k.tilt; }, false, &v)) return 0;
    frame->tilt = std::clamp(v, 10.0, 90.0);
    if (!keys.Value([](const CRender3dPropertiesEx& k) { return k.rotation; }, true, &v)) return 0;
    // Stored without a clamp or a wrap, so a turn from 350 to 10 runs on to 370.
    frame->rotation = v;
    if (!keys.Value([](const CRender3dPropertiesEx& k) { return k.height; }, false, &v)) return 0;
    frame->height = std::clamp(v, 10.0, 100.0);
  }
  if (series->m_interpolateAngle) {
    if (!keys.Clamped(&P::projectionAngle, 0.017453, 1.919862, frame)) return 0;
    if (!keys.Clamped(&P::projectionDistance, 0.1, 10.0, frame)) return 0;
  }
  if (series->m_interpolateLight) {
    if (!keys.Clamped(&P::lightAmbientIntensity, 0, 1, frame) || !keys.Clamped(&P::lightDiffuseIntensity, 0, 1, frame) ||
        !keys.Clamped(&P::lightSpecularIntensity, 0, 1, frame) || !keys.Colour(&P::lightAmbientColor, frame) ||
        !keys.Colour(&P::lightDiffuseColor, frame) || !keys.Colour(&P::lightSpecularColor, frame) ||
        !keys.Clamped(&P::lightDistance, 0.1, 10.0, frame) || !keys.Clamped(&P::lightAzimuth, 0, kPi / 2, frame))
      return 0;
    double v;
    if (!keys.Value([](const CRender3dPropertiesEx& k) { return k.lightElongation; }, true, &v)) return 0;
    frame->lightElongation = v;
  }
  // The background colour belongs to this group too, and follows the keys only when the material
  // is interpolated.
  if (series->m_interpolateMaterial) {
    if (!keys.Clamped(&P::materialAmbientIntensity, 0, 1, frame) ||
        !keys.Clamped(&P::materialDiffuseIntensity, 0, 1, frame) ||
        !keys.Clamped(&P::materialSpecularIntensity, 0, 1, frame) ||
        !keys.Clamped(&P::materialEmissionIntensity, 0, 1, frame) || !keys.Clamped(&P::materialShininess, 0, 1, frame) ||
        !keys.Colour(&P::materialAmbientColor, frame) || !keys.Colour(&P::materialDiffuseColor, frame) ||
        !keys.Colour(&P::materialSpecularColor, frame) || !keys.Colour(&P::materialEmissionColor, frame) ||
        !keys.Colour(&P::backgroundColor, frame))
      return 0;
  }
  return 1;
}

int RenderSeriesFrame(CImageDataStore* result, int frameIndex, const CTopographySeries* series,
                      const CRender3dPropertiesEx* frame) {
  if (!result || !series || !frame) return 0;
  const int width = series->m_frameWidth, height = series->m_frameHeight;
  if (width <= 0 || height <= 0) return 0;

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!memory) return 0;
  BITMAPINFO info{};
  // The positive height makes the bitmap bottom-up, which the copy into the result has to reverse.
  info.bmiHeader = BITMAPINFOHEADER{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    return 0;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  const RECT rect{0, 0, width, height};
  const COLORREF oldBk = SetBkColor(memory, series->m_background);
  // Without text, ETO_OPAQUE just fills the rectangle with the background colour set above.
  ExtTextOutA(memory, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(memory, oldBk);

  const CTypedArray<WORD>& map = series->m_heightMap;
  const int lines = map.GetDimension(0), samples = map.GetDimension(1);
  // The 12-bit height levels as the renderer's 8-bit heights (16 levels each).
  std::vector<BYTE> plane;
  const auto* rows = static_cast<const WORD* const*>(map.GetAccessRoot());
  try {
    // If the memory runs out the plane stays empty, which leads to a return of 0 through the
    // normal cleanup below.
    plane.resize(static_cast<size_t>(std::max(lines, 0)) * static_cast<size_t>(std::max(samples, 0)));
  } catch (const std::bad_alloc&) {
    plane.clear();
  }
  if (rows && !plane.empty())
    for (int y = 0; y < lines; ++y)
      for (int x = 0; x < samples; ++x)
        plane[static_cast<size_t>(y) * samples + x] = static_cast<BYTE>(std::min<int>(rows[y][x], 4095) >> 4);
  CPseudo3dRenderer renderer;
  renderer.SetZAxis(MakeZAxis(series->m_voxelZ));
  // One step of the 8-bit plane stands for 16 levels of the height map, hence the factor of 16. A
  // level of 4000 becomes 250, and levels above 4095 are held at 255.
  renderer.SetZUnitFactor(16 * series->m_voxelZ);
  renderer.SetYAxis(MakeAxis(4097, 0, lines * series->m_voxelY, 0.01 * series->m_voxelY));
  renderer.SetYUnitFactor(series->m_voxelY);
  renderer.SetXAxis(MakeAxis(4096, 0, samples * series->m_voxelX, 0.01 * series->m_voxelX));
  renderer.SetXUnitFactor(series->m_voxelX);
  renderer.SetTurnAngle(FALSE, frame->rotation);
  renderer.SetTipAngle(FALSE, frame->tilt);
  renderer.SetHeightPercent(frame->height);
  renderer.m_gridStepX = renderer.m_gridStepY = series->m_grid;
  renderer.m_showXYAxes = series->m_switches[0];
  renderer.m_showZAxis = series->m_switches[1];
  renderer.m_showFrame = series->m_switches[2];
  renderer.SetSurfaceMode(CPseudo3dRenderer::ModeOfCommand(static_cast<UINT>(series->m_displayStyle)));
  // Only a full table of 256 triples is used; with any other size SetPalette is not called. Entry
  // 1 takes its red from byte 3, which goes to planes[513], and its blue from byte 5, which goes
  // to planes[1].
  if (series->m_palette.size() == 768) {
    // Red, green, blue triples into the renderer's blue, green and red planes.
    BYTE planes[CPseudo3dRenderer::kPaletteBytes];
    for (int i = 0; i < 256; ++i) {
      planes[i] = series->m_palette[3 * i + 2];
      planes[256 + i] = series->m_palette[3 * i + 1];
      planes[512 + i] = series->m_palette[3 * i];
    }
    renderer.SetPalette(planes);
  }

  const RECT data{0, 0, samples, lines};
  BOOL drawn = FALSE;
  if (plane.empty()) {
    drawn = FALSE;
  } else if (renderer.GetSurfaceMode() == CPseudo3dRenderer::eSurfaceOpenGl) {
    // The library object lives only for this frame's rendering. If it fails to load, drawn stays
    // FALSE. Light and material properties matter only in this branch; the other uses just the
    // rotation, tilt and height set above.
    COpenGlLibrary library;
    if (library.Load())
      drawn = RenderLitSurface(renderer, memory, rect, data, plane.data(), samples, lines, samples,
                               SurfaceLighting{frame, &library});
  } else {
    renderer.SetBackgroundColor(series->m_background);
    // Pen and surface shades are chosen to contrast with the background: light lines on a dark
    // one, black lines on a light one.
    if (IsDarkColor(series->m_background)) {
      renderer.SetPenColor(0xCFCFCF);
      renderer.SetSurfaceColors(0x7F7F7F, 0x3F3F3F);
    } else {
      renderer.SetPenColor(RGB(0, 0, 0));
      renderer.SetSurfaceColors(0, 0xCFCFCF);
    }
    RECT target = rect;
    // A frame too small for the axes shows the surface alone, as the pane does.
    drawn = renderer.RenderWithAxesIfRoom(memory, &target, data, plane.data(), samples, lines, samples, -1, -1, -1,
                                          FALSE);
  }

  if (drawn) {
    // Line y of the result is the bitmap's memory row height - 1 - y.
    const CImageGeometry g = result->GetGeometry();
    const int stride = (3 * width + 3) & ~3;
    // The result may be smaller than the frame, so only the part common to both is copied.
    const int count = std::min(width, static_cast<int>(g.m_nSamples));
    const int resultLines = std::min(height, static_cast<int>(g.m_nLines));
    CImageDataAccessor accessor(result);
    const auto* pixels = static_cast<const BYTE*>(bits);
    for (int y = 0; y < resultLines; ++y) {
      const BYTE* row = pixels + static_cast<size_t>(height - 1 - y) * stride;
      bool complete = true;
      for (int c = 0; c < 3 && complete; ++c) {
        auto* line = static_cast<BYTE*>(accessor.GetLine(c, 0, frameIndex, y, TRUE));
        if (!line) {
          complete = false;
          break;
        }
        const int byte = 2 - c;  // red, green, blue of blue-green-red pixels
        for (int x = 0; x < count; ++x) line[x] = row[3 * x + byte];
        // Each line is released before the next one is requested from the same accessor.
        accessor.Release();
      }
      if (!complete) break;
    }
  }
  // The bitmap must be deselected first, since GDI does not delete a bitmap that is still selected
  // into a context.
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return drawn ? 1 : 0;
}

// Returns 1 when all frames are done, -1 after a stop request and -2 on bad arguments or a failed
// frame. Frames finished before a stop or failure remain in the result.
int RenderTopographySeries(CImageDataStore* result, CTopographySeries* series, CProgressThread* progress) {
  if (!result || !series) return -2;
  const CImageGeometry g = result->GetGeometry();
  // Progress counts samples over the three channels, 921600 for a 640 x 480 frame. Converting the
  // first factor to double keeps the product from overflowing 32 bits.
  const double frameUnits = static_cast<double>(g.m_nSamples) * g.m_nLines * 3;
  for (int i = 0; i < series->m_frameCount; ++i) {
    if (progress) progress->m_currentItem = i;
    CRender3dPropertiesEx frame;
    if (!InterpolateSeriesFrame(&frame, series, i) || !RenderSeriesFrame(result, i, series, &frame)) return -2;
    if (progress) {
      // Stop requests are looked at between frames, so the current frame is completed before the
      // series ends.
      if (progress->WaitForStopRequest(0)) return -1;
      progress->AddProgress(frameUnits);
    }
  }
  return 1;
}
