// CRenderSeriesData's frame interpolation: scalars on a clamped cubic
// spline through the keys, rotations by squad of the keys' quaternions.
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/Splines.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/stages/Quaternion.h"
#include "dataserver/render3d/stages/RenderSeriesData.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-10;

// NaN fails the first comparison and gives 0; in NotBelow it gives the floor.
double Fraction(double v) { return v >= 0 ? (v > 1 ? 1 : v) : 0; }
double NotBelow(double v, double floor) { return v >= floor ? v : floor; }

// Segment e and its parameter d of t over count keys.
void Segment(double t, int count, int& e, double& d) {
  // Expects at least two keys and a t that is not negative. With four keys t = 0.5 gives s = 1.5,
  // so segment 1 at d = 0.5. t = 1 gives s = 3, which is no segment, so the last one is used at
  // its end: segment 2 at d = 1.
  const double s = t * (count - 1);
  e = static_cast<int>(s);
  d = s - e;
  if (e >= count - 1) e = count - 2, d = 1;
}

// The keys' values of one quantity, one per key, in key order.
using KeyValue = std::function<double(const CRenderPropertyData&)>;

}  // namespace

HRESULT CRenderSeriesData::InterpolateScalar(double& result, const double* values, int n, double t) {
  if (n <= 1 || !values) {
    result = values ? values[0] : 0.0;
    return 0;
  }
  // The keys evenly spaced over 0..1; the spline eases in and out (zero
  // slope at the first and the last key).
  std::vector<CDoublePoint> points, control;
  try {
    points.resize(static_cast<size_t>(n));
    // Neighbouring segments share their end points: three segments for four keys need 3 * 4 - 2 =
    // 10 points, and segment e starts at point 3 * e.
    control.resize(static_cast<size_t>(3 * n - 2));
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  for (int i = 0; i < n; ++i) points[i] = CDoublePoint{static_cast<double>(i) / (n - 1), values[i]};
  // Without a spline the first key's value is used, and the caller sees success.
  if (!CalcBezierControlPoints(control.data(), points.data(), n)) {
    result = values[0];
    return 0;
  }
  int e = 0;
  double d = 0;
  Segment(t, n, e, d);
  // Only the values: the first coordinates are not used.
  const CDoublePoint* y = &control[static_cast<size_t>(3 * e)];
  const double u = 1 - d;
  // Cubic Bernstein weights, which add up to 1. Two keys 0 and 10 have the control values 0, 0,
  // 10, 10 because of the flat ends; d = 0.25 then gives 1.5625 where a straight line would give
  // 2.5.
  result = u * u * u * y[0].y + 3 * u * u * d * y[1].y + 3 * u * d * d * y[2].y + d * d * d * y[3].y;
  return 0;
}

HRESULT CRenderSeriesData::InterpolateRotation(double& ax, double& ay, double& az, const double* x, const double* y,
                                               const double* z, int count, double t) {
  if (count <= 0) {
    ax = ay = az = 0;
    return 0;
  }
  if (count == 1) {
    ax = x[0], ay = y[0], az = z[0];
    return 0;
  }
  int e = 0;
  double d = 0;
  Segment(t, count, e, d);
  auto key = [&](int i) {
    CMatrix4 m;
    m.SetEulerAngles(x[i], y[i], z[i]);
    CQuaternion q;
    q.FromMatrix(m);
    return q;
  };
  CQuaternion qa = key(e), qb = key(e + 1);
  // At either end the missing neighbour is replaced by the key on the other side. For keys at 0
  // and 90 degrees about one axis this puts the inner points at -45 and 135 degrees, and the turn
  // starts and stops gently.
  CQuaternion qp = e >= 1 ? key(e - 1) : qb;
  CQuaternion qn = e + 2 < count ? key(e + 2) : qa;
  // q and -q are the same rotation, but blending between opposite signs would take the long way
  // round. Each sign is settled against the one before it, so the order matters: flipping qa can
  // change the test for qb, and flipping qb the test for qn.
  if (qp.Dot(qa) < 0) qa.Scale(-1);
  if (qa.Dot(qb) < 0) qb.Scale(-1);
  if (qb.Dot(qn) < 0) qn.Scale(-1);
  // s = q x exp(-(log(next x conj(q)) + log(previous x conj(q))) / 4).
  auto inner = [](const CQuaternion& q, const CQuaternion& next, const CQuaternion& previous) {
    CQuaternion conj, product, toNext, toPrevious, sum, result;
    conj.SetConjugate(q);
    product = conj;
    product.PreMultiply(next);
    toNext.SetLog(product);
    product = conj;
    product.PreMultiply(previous);
    toPrevious.SetLog(product);
    sum.Add(toNext, toPrevious);
    sum.Scale(-0.25);
    result.SetExp(sum);
    result.PreMultiply(q);
    return result;
  };
  const CQuaternion sa = inner(qa, qb, qp), sb = inner(qb, qn, qa);
  CQuaternion q;
  q.SetSquad(d, qa, sa, sb, qb);
  CMatrix4 m;
  q.ToMatrix(m);
  m.GetEulerAngles(ax, ay, az);
  return 0;
}

HRESULT CRenderSeriesData::InterpolateFrame(CRenderPropertyData& frame, int position, int timeIndex) {
  if (!frame.Assign(&m_base)) return RecordOutOfMemory();
  frame.SetTimeIndex(timeIndex + m_base.GetTimeIndex());
  int frames = GetKeyCount();
  // The output image, when there is one, sets the number of frames; without it there is one frame
  // for each key.
  if (m_output.GetObject()) {
    if (!m_output.Connect()) return GetRecordedError();
    frames = m_output.GetPlaneCount();
    // A provider that cannot say its planes is no reachable image.
    if (frames < 1 && GetRecordedError() < 0) return GetRecordedError();
  }
  if (frames < 1) return 0;
  // The last frame lands exactly on the last key: with 5 frames position 1 gives t = 0.25, which
  // over 3 keys is halfway between the first two. A single frame shows the first key.
  const double t = frames >= 2 ? static_cast<double>(position) / (frames - 1) : 0.0;
  const int keys = GetKeyCount();
  // A key may have more channels than the base, so the largest count is taken; storing a channel
  // in the frame can fail for want of memory, and those setters are checked.
  int channels = m_base.GetChannelCount();
  for (int k = 0; k < keys; ++k) channels = std::max(channels, m_keys.GetAt(k)->GetChannelCount());

  // One buffer is reused by all calls of interpolate, so a value function must not call it again.
  std::vector<double> values;
  // The spline of one quantity over the keys at t.
  auto interpolate = [&](double& result, const KeyValue& value) -> HRESULT {
    try {
      values.resize(static_cast<size_t>(keys));
    } catch (const std::bad_alloc&) {
      return RecordOutOfMemory();
    }
    for (int k = 0; k < keys; ++k) values[k] = value(*m_keys.GetAt(k));
    return InterpolateScalar(result, values.data(), keys, t);
  };
  // Red, green and blue run on separate splines; result is written only when all three succeed.
  auto colour = [&](COLORREF& result, const std::function<COLORREF(const CRenderPropertyData&)>& value) -> HRESULT {
    double r = 0, g = 0, b = 0;
    HRESULT hr = interpolate(r, [&](const CRenderPropertyData& k) { return ColorRedFraction(value(k)); });
    if (hr >= 0) hr = interpolate(g, [&](const CRenderPropertyData& k) { return ColorGreenFraction(value(k)); });
    if (hr >= 0) hr = interpolate(b, [&](const CRenderPropertyData& k) { return ColorBlueFraction(value(k)); });
    if (hr >= 0) result = PackRgb(r, g, b);
    return hr;
  };
  // Without keys the frame keeps the base settings.
  if (keys < 1) return 0;
  const LONG flags = m_flags & 0xFFFF;
  double r = 0, s = 0, u = 0;
  HRESULT hr = 0;
#define STEP(expression) \
  if ((hr = (expression)) < 0) return hr

  if (flags & 0x8000) {
    std::vector<double> x, y, z;
    try {
      x.resize(keys), y.resize(keys), z.resize(keys);
    } catch (const std::bad_alloc&) {
      return RecordOutOfMemory();
    }
    for (int k = 0; k < keys; ++k) m_keys.GetAt(k)->GetRotationAngles(x[k], y[k], z[k]);
    STEP(InterpolateRotation(r, s, u, x.data(), y.data(), z.data(), keys, t));
    // The frame's transformation is the turn alone.
    CMatrix4 turn;
    turn.SetEulerAngles(r, s, u);
    frame.SetTransformation(turn);
  }
  // Logarithms make the change proportional: keys at 1 and 100 give 10 halfway, not 50.5.
  if (flags & 0x2000) {
    STEP(interpolate(r, [](const CRenderPropertyData& k) {
      return std::log10(NotBelow(k.GetProjectionDistance(), kTiny));
    }));
    // The zoom is put back after the distance is set, so this group alone leaves it as it was; the
    // zoom group has to come later to have the last word.
    const double zoom = frame.GetProjectionZoom();
    frame.SetProjectionDistance(std::pow(10.0, r));
    frame.SetProjectionZoom(zoom);
  }
  if (flags & 0x4000) {
    // Splines 1 / zoom in logarithms: keys at 1 and 4 give 2 halfway. The floor on the way back
    // caps the zoom at 1e10.
    STEP(interpolate(r, [](const CRenderPropertyData& k) {
      return std::log10(1 / NotBelow(k.GetProjectionZoom(), kTiny));
    }));
    frame.SetProjectionZoom(1 / NotBelow(std::pow(10.0, r), kTiny));
  }
  if (flags & 0x1000) {
    STEP(interpolate(r, [](const CRenderPropertyData& k) { return k.GetViewAngle(); }));
    // A spline can overshoot its keys, so even between two valid angles the result may need these
    // limits.
    frame.SetViewAngle(r >= 1 ? (r > 179 ? 179 : r) : 1);
  }
  for (int c = 0; c < channels; ++c) {
    if (flags & 0x0800) {
      STEP(interpolate(r, [c](const CRenderPropertyData& k) { return k.GetLowerThreshold(c); }));
      STEP(interpolate(s, [c](const CRenderPropertyData& k) { return k.GetUpperThreshold(c); }));
      if (!frame.SetLowerThreshold(c, Fraction(r)) || !frame.SetUpperThreshold(c, Fraction(s)))
        return RecordOutOfMemory();
    }
  }
  for (int c = 0; c < channels; ++c) {
    if (flags & 0x0400) {
      STEP(interpolate(r, [c](const CRenderPropertyData& k) { return k.GetTransparencyAscent(c); }));
      STEP(interpolate(s, [c](const CRenderPropertyData& k) { return k.GetTransparencyOffset(c); }));
      STEP(interpolate(u, [c](const CRenderPropertyData& k) { return k.GetTransparencyMaximum(c); }));
      if (!frame.SetTransparencyAscent(c, NotBelow(r, 0)) || !frame.SetTransparencyOffset(c, s) ||
          !frame.SetTransparencyMaximum(c, Fraction(u)))
        return RecordOutOfMemory();
    }
  }
  for (int c = 0; c < channels; ++c) {
    if (flags & 0x0200) {
      STEP(interpolate(r, [c](const CRenderPropertyData& k) { return k.GetShininess(c); }));
      if (!frame.SetShininess(c, NotBelow(r, 0))) return RecordOutOfMemory();
    }
  }
  COLORREF colourResult = 0;
  for (int c = 0; c < channels; ++c) {
    if (flags & 0x0100) {
      STEP(interpolate(r, [c](const CRenderPropertyData& k) { return k.GetDirectionalLightIntensity(c); }));
      STEP(colour(colourResult, [c](const CRenderPropertyData& k) { return k.GetDirectionalLightColor(c); }));
      // Both values are computed before either is stored, so a failed spline leaves the channel's
      // light unchanged.
      if (!frame.SetDirectionalLightIntensity(c, Fraction(r)) || !frame.SetDirectionalLightColor(c, colourResult))
        return RecordOutOfMemory();
    }
  }
  for (int c = 0; c < channels; ++c) {
    if (flags & 0x0080) {
      STEP(interpolate(r, [c](const CRenderPropertyData& k) { return k.GetAmbientLightIntensity(c); }));
      STEP(colour(colourResult, [c](const CRenderPropertyData& k) { return k.GetAmbientLightColor(c); }));
      if (!frame.SetAmbientLightIntensity(c, Fraction(r)) || !frame.SetAmbientLightColor(c, colourResult))
        return RecordOutOfMemory();
    }
  }
  for (int c = 0; c < channels; ++c) {
    if (flags & 0x0040) {
      STEP(colour(colourResult, [c](const CRenderPropertyData& k) { return k.GetChannelColor(c); }));
      if (!frame.SetChannelColor(c, colourResult)) return RecordOutOfMemory();
    }
  }
  if (flags & 0x0020) {
    STEP(interpolate(r, [](const CRenderPropertyData& k) { return k.GetRoughness(); }));
    frame.SetRoughness(Fraction(r));
  }
  if (flags & 0x0010) {
    STEP(interpolate(r, [](const CRenderPropertyData& k) { return k.GetBrightness(); }));
    frame.SetBrightness(r >= 0 ? (r > 5 ? 5 : r) : 0);
  }
  if (flags & 0x0008) {
    // The azimuth is the light's angle above the image plane, the
    // elongation its angle within it: the horizontal part of the direction
    // is interpolated, and its length gives the angle above the plane.
    const double radians = kPi / 180;
    // Working on the direction avoids the jump of an angle at 360 degrees: elongations 350 and 10
    // meet at 0, not at 180.
    STEP(interpolate(r, [radians](const CRenderPropertyData& k) {
      return std::cos(k.GetLightAzimut() * radians) * std::cos(k.GetLightElongation() * radians);
    }));
    STEP(interpolate(s, [radians](const CRenderPropertyData& k) {
      return std::cos(k.GetLightAzimut() * radians) * std::sin(k.GetLightElongation() * radians);
    }));
    STEP(interpolate(u, [](const CRenderPropertyData& k) { return k.GetLightDistance(); }));
    // Overshoot can make the length exceed 1, where acos has no value. An azimuth of 60 degrees
    // gives length 0.5 and comes back as 60; results lie in 0..90, since the length is not
    // negative.
    const double m = std::clamp(std::sqrt(r * r + s * s), -1.0, 1.0);
    frame.SetLightAzimut(std::acos(m) / radians);
    frame.SetLightElongation(std::atan2(s, r) / radians);
    frame.SetLightDistance(NotBelow(u, 0));
  }
  if (flags & 0x0004) {
    STEP(colour(colourResult, [](const CRenderPropertyData& k) { return k.GetBackgroundColor(); }));
    frame.SetBackgroundColor(colourResult);
  }
  if (flags & 0x0002) {
    STEP(interpolate(r, [](const CRenderPropertyData& k) { return k.GetBackgroundDistance(); }));
    frame.SetBackgroundDistance(r);
  }
  if (flags & 0x0001) {
    STEP(interpolate(r, [](const CRenderPropertyData& k) { return static_cast<double>(k.GetSurfaceDetailLimit()); }));
    // The lower limit is applied before the cast, so NaN becomes 100 too, and 250.9 becomes 250.
    frame.SetSurfaceDetailLimit(static_cast<LONG>(r >= 100 ? r : 100));
  }
#undef STEP
  return 0;
}
