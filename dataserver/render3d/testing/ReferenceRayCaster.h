#pragma once
// The reference ray caster of the software renderer's tests and benchmark:
// floating point throughout, one ray per surface pixel, sampled where it
// crosses each whole slice of the principal axis (the volume axis closest to
// the viewing direction) with bilinear interpolation inside the slice.
// Transparency: emission-absorption with opacity clamp(offset + ascent v, 0,
// maximum) and emission v in the channel colour, over the background.
// Maximum projection: the largest in-threshold sample of each channel,
// mixed with the colours over the background.
// Shadow (CastShadow, one channel): emission-absorption where a sample emits
// its opacity times the light that reaches it in the channel colour; the
// light comes from a direction given by azimuth and elevation in view
// coordinates with y upward on the screen and z towards the viewer, and is
// absorbed along its way by the same opacities, sampled trilinearly once per
// step of its principal axis. Opacities are corrected for the length of each
// step (1 - (1 - a)^length).
//
// Surface (CastSurface, one channel): the first crossing of the threshold
// along the ray front to back, between two whole-slice samples (linear),
// gives the pixel's view depth; the pixel is coloured base + highlight x
// cosine^shininess, the cosine that of the depth map's slope (central
// differences, one-sided beside the silhouette).
//
// Picture convention (the renderer's): the volume centre at the surface
// centre, the volume diagonal spanning zoom x the smaller side, view x to
// the right, view y downward on the screen; surface rows bottom-up as in a
// DIB section. Header-only; one thread per call.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace yrel::testing {

struct RayVolume {
  int sx = 0, sy = 0, sz = 0;
  double ry = 1, rz = 1;                    // voxel sizes y/x and z/x
  std::vector<std::vector<float>> channels;  // samples 0..1, x fastest
  // The phantom's stored samples as fractions of full scale.
  template <class Phantom>
  static RayVolume From(const Phantom& phantom, double ry = 1, double rz = 1) {
    RayVolume v;
    v.sx = phantom.SizeX(), v.sy = phantom.SizeY(), v.sz = phantom.SizeZ(), v.ry = ry, v.rz = rz;
    for (int c = 0; c < phantom.ChannelCount(); ++c) {
      std::vector<float> samples(static_cast<size_t>(v.sx) * v.sy * v.sz);
      const int full = phantom.FullScale(c) > 4095 ? 4095 : phantom.FullScale(c);
      size_t i = 0;
      for (int z = 0; z < v.sz; ++z)
        for (int y = 0; y < v.sy; ++y)
          for (int x = 0; x < v.sx; ++x) samples[i++] = std::min(phantom.Value(c, x, y, z), full) / static_cast<float>(full);
      v.channels.push_back(std::move(samples));
    }
    return v;
  }
  float At(int c, int x, int y, int z) const {
    return channels[c][(static_cast<size_t>(z) * sy + y) * sx + x];
  }
};

struct RayChannel {
  uint32_t colour = 0xFFFFFF;  // COLORREF
  double offset = 0, ascent = 1, maximum = 1;
  double lower = 0, upper = 1;
};

struct RaySurface {
  double threshold = 0.5;       // fraction of full scale
  uint32_t base = 0, highlight = 0xFFFFFF;  // COLORREF
  double baseIntensity = 0, highlightIntensity = 1, shininess = 1;
};

struct RayView {
  double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double zoom = 1, brightness = 1;
  uint32_t background = 0;  // COLORREF
};

class ReferenceRayCaster {
 public:
  enum Mode { Transparency, Maximum };

  // BGRA pixels, width x height, rows bottom-up.
  static std::vector<uint32_t> Cast(const RayVolume& v, const std::vector<RayChannel>& ch, const RayView& view,
                                    int width, int height, Mode mode) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    // a = rotation x voxel scales; its inverse maps view to voxel offsets.
    const double scale[3] = {1, v.ry, v.rz};
    double a[3][3], inv[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) a[r][c] = view.rotation[r][c] * scale[c];
    Invert(a, inv);
    const double dir[3] = {inv[0][2], inv[1][2], inv[2][2]};
    int w = 2;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(dir[k]) > std::fabs(dir[w]) + 1e-12) w = k;
    const int size[3] = {v.sx, v.sy, v.sz};
    const double centre[3] = {(v.sx - 1) * 0.5, (v.sy - 1) * 0.5, (v.sz - 1) * 0.5};
    const double diagonal = std::sqrt(v.sx * 1.0 * v.sx + v.ry * v.ry * v.sy * v.sy + v.rz * v.rz * v.sz * v.sz);
    const double k = view.zoom * std::min(width, height) / diagonal;
    const bool backFirstDescending = a[2][w] > 0;
    const double bg[3] = {((view.background >> 16) & 0xFF) / 255.0, ((view.background >> 8) & 0xFF) / 255.0,
                          (view.background & 0xFF) / 255.0};  // blue, green, red
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const double vx = (col - width * 0.5) / k, vy = -(row - height * 0.5) / k;
        // Point on the ray at view depth 0, in voxels.
        double p0[3];
        for (int i = 0; i < 3; ++i) p0[i] = centre[i] + inv[i][0] * vx + inv[i][1] * vy;
        double colour[3] = {0, 0, 0}, transmit = 1;
        std::vector<double> maxima(ch.size(), 0.0);
        for (int l = 0; l < size[w]; ++l) {
          const int wi = backFirstDescending ? size[w] - 1 - l : l;
          const double t = (wi - p0[w]) / dir[w];
          double p[3];
          for (int i = 0; i < 3; ++i) p[i] = p0[i] + dir[i] * t;
          for (size_t c = 0; c < ch.size(); ++c) {
            double s;
            if (!Sample(v, static_cast<int>(c), p, w, wi, s)) continue;
            if (mode == Maximum) {
              const double g = s;
              if (g >= ch[c].lower && g <= ch[c].upper) maxima[c] = std::max(maxima[c], g);
              continue;
            }
            const double alpha = std::clamp(ch[c].offset + ch[c].ascent * s, 0.0, ch[c].maximum);
            const uint32_t k3 = ch[c].colour;
            const double cc[3] = {((k3 >> 16) & 0xFF) / 255.0, ((k3 >> 8) & 0xFF) / 255.0, (k3 & 0xFF) / 255.0};
            for (int b = 0; b < 3; ++b) colour[b] = colour[b] * (1 - alpha) + cc[b] * s * alpha;
            transmit *= 1 - alpha;
          }
        }
        double pixel[3];
        if (mode == Maximum) {
          double cover = 0, sums[3] = {0, 0, 0};
          for (size_t c = 0; c < ch.size(); ++c) {
            cover += maxima[c];
            const uint32_t k3 = ch[c].colour;
            const double cc[3] = {((k3 >> 16) & 0xFF) / 255.0, ((k3 >> 8) & 0xFF) / 255.0, (k3 & 0xFF) / 255.0};
            for (int b = 0; b < 3; ++b) sums[b] += maxima[c] * cc[b];
          }
          cover = std::min(cover, 1.0);
          for (int b = 0; b < 3; ++b) pixel[b] = (1 - cover) * bg[b] + cover * sums[b] * view.brightness;
        } else {
          for (int b = 0; b < 3; ++b) pixel[b] = colour[b] * view.brightness + bg[b] * transmit;
        }
        uint32_t bgra = 0;
        for (int b = 0; b < 3; ++b)
          bgra |= static_cast<uint32_t>(std::clamp(pixel[b] * 255.0 + 0.5, 0.0, 255.0)) << (8 * b);
        out[static_cast<size_t>(row) * width + col] = bgra;
      }
    return out;
  }

  // BGRA pixels, width x height, rows bottom-up; ch[0] only.
  static std::vector<uint32_t> CastShadow(const RayVolume& v, const RayChannel& ch, const RayView& view, double azimuth,
                                          double elevation, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    const double scale[3] = {1, v.ry, v.rz};
    double a[3][3], inv[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) a[r][c] = view.rotation[r][c] * scale[c];
    Invert(a, inv);
    const double dir[3] = {inv[0][2], inv[1][2], inv[2][2]};
    int w = 2;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(dir[k]) > std::fabs(dir[w]) + 1e-12) w = k;
    const int size[3] = {v.sx, v.sy, v.sz};
    const double centre[3] = {(v.sx - 1) * 0.5, (v.sy - 1) * 0.5, (v.sz - 1) * 0.5};
    const double diagonal = std::sqrt(v.sx * 1.0 * v.sx + v.ry * v.ry * v.sy * v.sy + v.rz * v.rz * v.sz * v.sz);
    const double k = view.zoom * std::min(width, height) / diagonal;
    const bool backFirstDescending = a[2][w] > 0;
    auto length = [&](const double* d, int axis) {
      double s = 0;
      for (int i = 0; i < 3; ++i) s += (d[i] / d[axis] * scale[i]) * (d[i] / d[axis] * scale[i]);
      return std::sqrt(s);
    };
    const double viewStep = length(dir, w);
    // Towards the light, in samples, one step along its principal axis.
    const double pi = 3.14159265358979323846, az = azimuth * pi / 180, el = elevation * pi / 180;
    const double u[3] = {std::cos(el) * std::cos(az), -std::cos(el) * std::sin(az), -std::sin(el)};
    double l[3];
    for (int i = 0; i < 3; ++i) l[i] = inv[i][0] * u[0] + inv[i][1] * u[1] + inv[i][2] * u[2];
    int la = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(l[i]) > std::fabs(l[la])) la = i;
    const double lightStep = length(l, la);
    double step[3];
    for (int i = 0; i < 3; ++i) step[i] = l[i] / std::fabs(l[la]);
    auto opacity = [&](double s, double len) {
      const double alpha = std::clamp(ch.offset + ch.ascent * s, 0.0, ch.maximum);
      return 1 - std::pow(1 - alpha, len);
    };
    const double bg[3] = {((view.background >> 16) & 0xFF) / 255.0, ((view.background >> 8) & 0xFF) / 255.0,
                          (view.background & 0xFF) / 255.0};
    const double cc[3] = {((ch.colour >> 16) & 0xFF) / 255.0, ((ch.colour >> 8) & 0xFF) / 255.0,
                          (ch.colour & 0xFF) / 255.0};
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const double vx = (col - width * 0.5) / k, vy = -(row - height * 0.5) / k;
        double p0[3];
        for (int i = 0; i < 3; ++i) p0[i] = centre[i] + inv[i][0] * vx + inv[i][1] * vy;
        double lit = 0, transmit = 1;
        for (int n = 0; n < size[w]; ++n) {
          const int wi = backFirstDescending ? size[w] - 1 - n : n;
          const double t = (wi - p0[w]) / dir[w];
          double p[3];
          for (int i = 0; i < 3; ++i) p[i] = p0[i] + dir[i] * t;
          double s;
          if (!Sample(v, 0, p, w, wi, s)) continue;
          const double alpha = opacity(s, viewStep);
          if (alpha <= 0) continue;
          double light = 1, q[3] = {p[0], p[1], p[2]};
          for (;;) {
            for (int i = 0; i < 3; ++i) q[i] += step[i];
            double sq;
            if (!Trilinear(v, q, sq)) break;
            light *= 1 - opacity(sq, lightStep);
          }
          lit = lit * (1 - alpha) + alpha * light;
          transmit *= 1 - alpha;
        }
        uint32_t bgra = 0;
        for (int b = 0; b < 3; ++b) {
          const double pixel = cc[b] * lit * view.brightness + bg[b] * transmit;
          bgra |= static_cast<uint32_t>(std::clamp(pixel * 255.0 + 0.5, 0.0, 255.0)) << (8 * b);
        }
        out[static_cast<size_t>(row) * width + col] = bgra;
      }
    return out;
  }

  // BGRA pixels, width x height, rows bottom-up; channel 0 only.
  static std::vector<uint32_t> CastSurface(const RayVolume& v, const RaySurface& ch, const RayView& view, int width,
                                           int height) {
    const double scale[3] = {1, v.ry, v.rz};
    double a[3][3], inv[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) a[r][c] = view.rotation[r][c] * scale[c];
    Invert(a, inv);
    const double dir[3] = {inv[0][2], inv[1][2], inv[2][2]};
    int w = 2;
    for (int k = 0; k < 3; ++k)
      if (std::fabs(dir[k]) > std::fabs(dir[w]) + 1e-12) w = k;
    const int size[3] = {v.sx, v.sy, v.sz};
    const double centre[3] = {(v.sx - 1) * 0.5, (v.sy - 1) * 0.5, (v.sz - 1) * 0.5};
    const double diagonal = std::sqrt(v.sx * 1.0 * v.sx + v.ry * v.ry * v.sy * v.sy + v.rz * v.rz * v.sz * v.sz);
    const double k = view.zoom * std::min(width, height) / diagonal;
    const bool backFirstDescending = a[2][w] > 0;
    const double none = -1e300;
    std::vector<double> depth(static_cast<size_t>(width) * height, none);
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const double vx = (col - width * 0.5) / k, vy = -(row - height * 0.5) / k;
        double p0[3];
        for (int i = 0; i < 3; ++i) p0[i] = centre[i] + inv[i][0] * vx + inv[i][1] * vy;
        double previous = 0, previousT = 0;
        bool have = false;
        for (int l = 0; l < size[w]; ++l) {
          const int wi = backFirstDescending ? l : size[w] - 1 - l;
          const double t = (wi - p0[w]) / dir[w];
          double p[3];
          for (int i = 0; i < 3; ++i) p[i] = p0[i] + dir[i] * t;
          double s;
          if (!Sample(v, 0, p, w, wi, s)) continue;
          if (s > ch.threshold) {
            const double f = have ? (ch.threshold - previous) / (s - previous) : 0;
            const double hit = have ? previousT + f * (t - previousT) : t;
            depth[static_cast<size_t>(row) * width + col] = -hit * k;  // nearer is larger, in pixels
            break;
          }
          previous = s, previousT = t, have = true;
        }
      }
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    const uint32_t bg = view.background;
    const uint32_t bgra = (bg & 0xFF) << 16 | (bg & 0xFF00) | ((bg >> 16) & 0xFF);
    auto d = [&](int r, int c) {
      if (r < 0 || c < 0 || r >= height || c >= width) return none;
      return depth[static_cast<size_t>(r) * width + c];
    };
    auto slope = [&](double before, double here, double after) {
      if (before > none && after > none) return (after - before) * 0.5;
      if (after > none) return after - here;
      if (before > none) return here - before;
      return 0.0;
    };
    auto fraction = [](uint32_t colour, int shift) { return ((colour >> shift) & 0xFF) / 255.0; };
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col) {
        const double z = d(row, col);
        if (!(z > none)) {
          out[static_cast<size_t>(row) * width + col] = bgra;
          continue;
        }
        const double gx = slope(d(row, col - 1), z, d(row, col + 1)), gy = slope(d(row - 1, col), z, d(row + 1, col));
        const double e = std::pow(1 / std::sqrt(gx * gx + gy * gy + 1), ch.shininess);
        uint32_t pixel = 0;
        for (int b = 0; b < 3; ++b) {  // blue, green, red
          const int shift = 16 - 8 * b;
          const double value = e * fraction(ch.highlight, shift) * ch.highlightIntensity +
                               fraction(ch.base, shift) * ch.baseIntensity;
          pixel |= static_cast<uint32_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5) << (8 * b);
        }
        out[static_cast<size_t>(row) * width + col] = pixel;
      }
    return out;
  }

 private:
  // Trilinear between the voxels around p; false outside the volume.
  static bool Trilinear(const RayVolume& v, const double* p, double& out) {
    const int size[3] = {v.sx, v.sy, v.sz};
    int i0[3];
    double f[3];
    for (int k = 0; k < 3; ++k) {
      if (p[k] < 0 || p[k] > size[k] - 1) return false;
      i0[k] = std::min(static_cast<int>(p[k]), size[k] - 2 < 0 ? 0 : size[k] - 2);
      f[k] = p[k] - i0[k];
    }
    out = 0;
    for (int c = 0; c < 8; ++c) {
      double weight = 1;
      int idx[3];
      for (int k = 0; k < 3; ++k) {
        const int up = (c >> k) & 1;
        idx[k] = std::min(i0[k] + up, size[k] - 1);
        weight *= up ? f[k] : 1 - f[k];
      }
      out += weight * v.At(0, idx[0], idx[1], idx[2]);
    }
    return true;
  }

  // Bilinear in slice wi of the principal axis w; false outside the volume.
  static bool Sample(const RayVolume& v, int c, const double* p, int w, int wi, double& out) {
    const int u = w == 0 ? 1 : 0, q = 3 - w - u;
    const int size[3] = {v.sx, v.sy, v.sz};
    const double fu = p[u], fq = p[q];
    if (fu < 0 || fq < 0 || fu > size[u] - 1 || fq > size[q] - 1) return false;
    const int iu = std::min(static_cast<int>(fu), size[u] - 2 < 0 ? 0 : size[u] - 2);
    const int iq = std::min(static_cast<int>(fq), size[q] - 2 < 0 ? 0 : size[q] - 2);
    const double au = fu - iu, aq = fq - iq;
    auto at = [&](int du, int dq) {
      int idx[3];
      idx[w] = wi, idx[u] = std::min(iu + du, size[u] - 1), idx[q] = std::min(iq + dq, size[q] - 1);
      return static_cast<double>(v.At(c, idx[0], idx[1], idx[2]));
    };
    out = (at(0, 0) * (1 - au) + at(1, 0) * au) * (1 - aq) + (at(0, 1) * (1 - au) + at(1, 1) * au) * aq;
    return true;
  }

  static void Invert(const double m[3][3], double out[3][3]) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
        out[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
      }
  }
};

}  // namespace yrel::testing
