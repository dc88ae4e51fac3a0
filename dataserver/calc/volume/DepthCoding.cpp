/*
 * Reduces a stack to a single plane that shows depth, either as colour or as an 8-bit depth map.
 * ComputeDepthCodingGeometry sizes the destination first; RenderDepthCoding then fills one
 * destination time point per call and hands over to GreyLevel when the set asks for the map. Both
 * renderers read one line of every plane, write the result line, and only then look for a stop
 * request and add progress. The colour path keeps an intensity and a depth value per pixel and
 * multiplies the palette colour of the depth by the intensity. The legend, if there is room for
 * it, follows after the last image line.
 */
#include "dataserver/calc/volume/DepthCoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "dataserver/calc/DepthCodingParameters.h"
#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/volume/DepthScaleBar.h"
#include "dataserver/calc/volume/ProjectionOperations.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

constexpr const char* kLegendFont = "MS Sans Serif";

// The micro sign is written as its two UTF-8 bytes. DrawDepthScaleBar formats its two-label legend
// with the same pattern, so the width measured here for the geometry matches the text drawn later;
// change both together.
std::string TotalDepthText(double micrometres) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.2lf \xC2\xB5m", micrometres);
  return text;
}

// A null set is refused. Threshold and brightness are fractions of full scale and contrast is a
// factor up to 10; a NaN fails the comparisons too. RenderDepthCoding relies on these bounds when
// it turns the values into integers.
bool ValidDepthSet(const CDepthCodingParameters* p) {
  return p && IsValidTransparency(p->m_transparency) && p->m_threshold >= 0 && p->m_threshold <= 1 &&
         p->m_contrast >= 0 && p->m_contrast <= 10 && p->m_brightness >= 0 && p->m_brightness <= 1;
}

// Reports and passes the result through, so a caller can do both in one return statement.
int DepthFailure(DWORD code, int result) {
  ReportMessage(code);
  return result;
}

// value from v0 at i0 to v1 at i1.
void Ramp(std::vector<int>& table, int i0, int i1, int v0, int v1, int top) {
  // Both ends are included, so where two ramps meet the later call overwrites the shared entry.
  // The max guards the division when i0 equals i1. Division truncates: from 0 at 1 to 255 at 64,
  // entry 2 gets 255 / 63 = 4.
  for (int i = i0; i <= i1; ++i)
    table[static_cast<size_t>(i)] = std::clamp(v0 + (v1 - v0) * (i - i0) / std::max(1, i1 - i0), 0, top);
}

// One line of a plane as integers, through the lookup table when there is one.
bool ReadPlaneLine(CImageDataStore* source, int channel, int time, int plane, int line, int samples, int type,
                   const std::vector<int>& lookup, std::vector<BYTE>& raw, std::vector<int>& out) {
  // raw needs two bytes per sample for a 12-bit line and out needs at least samples entries;
  // neither is resized here.
  if (!source->ReadLine(channel, time, plane, line, samples, type, raw.data())) return false;
  const int top = type == kImageType8Bit ? 255 : 4095;
  for (int x = 0; x < samples; ++x) {
    // 12-bit samples arrive in 16-bit words. Capping them at 4095 keeps them inside the 4096-entry
    // tables they index.
    int v = type == kImageType8Bit ? raw[static_cast<size_t>(x)] : std::min<int>(reinterpret_cast<const WORD*>(raw.data())[x], top);
    if (!lookup.empty()) v = lookup[static_cast<size_t>(v)];
    out[static_cast<size_t>(x)] = v;
  }
  return true;
}

int GreyLevel(const CDepthCodingParameters* p, CImageCalculation* job, CImageDataStore* destination,
              CImageDataStore* source, int time) {
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  const int channel = p->m_channel;
  // Two planes are the minimum, since the scale below divides by Z - 1.
  if (!IsProjectableGeometry(s) || s.m_nPlanes < 2 || d.m_nSamples != s.m_nSamples || d.m_nLines != s.m_nLines ||
      d.GetChannelDataType(0) != kImageType8Bit || channel < 0 || static_cast<DWORD>(channel) >= s.m_nChannels ||
      time < 0 || static_cast<DWORD>(time) >= s.m_nTimePoints || static_cast<DWORD>(time) >= d.m_nTimePoints)
    return DepthFailure(kMsgInvalidDepthCoding, -2);
  const int Z = static_cast<int>(s.m_nPlanes), X = static_cast<int>(s.m_nSamples), Y = static_cast<int>(s.m_nLines);
  const int type = s.GetChannelDataType(channel);
  // Spreads plane numbers 0..Z-1 over 0..255. With 11 planes one plane is worth 25.5.
  const double k = 255.0 / (Z - 1);
  try {
    // One line of every plane is held at once, because the refinement needs the neighbours of the
    // brightest plane, which is known only after all planes have been read.
    std::vector<std::vector<int>> planes(static_cast<size_t>(Z), std::vector<int>(static_cast<size_t>(X)));
    std::vector<BYTE> raw(static_cast<size_t>(X) * 2), out(static_cast<size_t>(X));
    const std::vector<int> none;
    for (int y = 0; y < Y; ++y) {
      if (job) job->m_currentItem = y;
      for (int z = 0; z < Z; ++z)
        if (!ReadPlaneLine(source, channel, time, z, y, X, type, none, raw, planes[static_cast<size_t>(z)]))
          return DepthFailure(kMsgLowOnMemory, 0);
      for (int x = 0; x < X; ++x) {
        int maximum = 0, first = 0, last = 0;
        // first ends as the lowest plane that holds the maximum and last as the highest. Equal
        // peaks that are apart count as one plateau: with 11 planes, peaks at 2 and 5 give 25.5 *
        // 7 / 2 = 89.
        for (int z = 0; z < Z; ++z) {
          const int v = planes[static_cast<size_t>(z)][static_cast<size_t>(x)];
          if (v > maximum) maximum = v, first = z;
          if (v >= maximum) last = z;
        }
        int value = 0;
        // A pixel that is zero in every plane gets 0, the same value as one whose peak lies in the
        // first plane.
        if (maximum == 0) {
          value = 0;
        } else if (first < last) {
          value = static_cast<int>(k * (first + last) / 2);  // the middle of a plateau
        } else if (first == 0) {
          value = 0;
        } else if (first == Z - 1) {
          value = static_cast<int>(k * (Z - 1));
        } else {
          const double a = planes[static_cast<size_t>(first - 1)][static_cast<size_t>(x)];
          const double b = planes[static_cast<size_t>(first)][static_cast<size_t>(x)];
          const double c = planes[static_cast<size_t>(first + 1)][static_cast<size_t>(x)];
          // The vertex of the parabola through the peak and its two neighbours. Here b is strictly
          // above a and c, so the divisor is positive. For 50, 100, 80 the offset is 30 / 140 =
          // 0.214; with the peak at plane 4 of 11 the value is 4.214 * 25.5, cut to 107.
          const double offset = std::clamp((c - a) / (2 * (2 * b - a - c)), -1.0, 1.0);
          value = std::min(255, static_cast<int>((first + offset) * k));
        }
        out[static_cast<size_t>(x)] = static_cast<BYTE>(std::clamp(value, 0, 255));
      }
      if (!destination->WriteLine(0, time, 0, y, X, kImageType8Bit, out.data())) return DepthFailure(kMsgLowOnMemory, 0);
      if (job) {
        if (job->WaitForStopRequest(0)) return -1;
        // Each line adds an equal share, so a complete run adds the destination's lines times
        // samples.
        job->AddProgress(static_cast<double>(d.m_nLines) * d.m_nSamples / Y);
        job->NoteNewData(0, time);
      }
    }
  } catch (const std::bad_alloc&) {
    return DepthFailure(kMsgLowOnMemory, 0);
  }
  return 1;
}

}  // namespace

// In 8 bits the colours run from blue at 1 through cyan at 64, green at 128 and yellow at 192 to
// red at 255. No ramp touches entry 0, so it stays black; RenderDepthCoding uses it for pixels
// without a depth.
DepthPalette MakeDepthPalette(bool twelveBit) {
  const int top = twelveBit ? 4095 : 255, n = top + 1;
  const int b1 = 1, b2 = twelveBit ? 1024 : 64, b3 = twelveBit ? 2048 : 128, b4 = twelveBit ? 3072 : 192, b5 = top;
  DepthPalette p;
  p.red.assign(static_cast<size_t>(n), 0), p.green.assign(static_cast<size_t>(n), 0), p.blue.assign(static_cast<size_t>(n), 0);
  Ramp(p.red, b3, b4, 0, top, top);
  Ramp(p.red, b4, b5, top, top, top);
  Ramp(p.green, b1, b2, 0, top, top);
  Ramp(p.green, b2, b4, top, top, top);
  Ramp(p.green, b4, b5, top, 0, top);
  Ramp(p.blue, b1, b2, top, top, top);
  Ramp(p.blue, b2, b3, top, 0, top);
  return p;
}

// Steps in 16.16 fixed point from 1 towards 255. Three planes give 1, 128 and 255, or 16, 2048 and
// 4080 in 12 bits. The step is truncated, so with four planes the last one gets 254. The result is
// at least 1, which keeps a visited plane apart from the black entry 0.
int DepthValue(int j, int planes, bool twelveBit) {
  const unsigned step = planes > 1 ? 0xFE0000u / static_cast<unsigned>(planes - 1) : 0u;
  const unsigned accumulator = 0x10000u + static_cast<unsigned>(j) * step;
  return static_cast<int>(twelveBit ? accumulator >> 12 : accumulator >> 16);
}

int ComputeDepthCodingGeometry(CImageGeometry& d, const CDepthCodingParameters* p, const CImageGeometry& s,
                               const VoxelSize& voxel, bool preview) {
  if (!ValidDepthSet(p) || !voxel.IsValid() || !IsProjectableGeometry(s) || p->m_channel < 0 ||
      static_cast<DWORD>(p->m_channel) >= s.m_nChannels)
    return DepthFailure(kMsgInvalidProjection, 0);
  // Starts as a copy of the source, so whatever is not changed below is inherited. The grey-level
  // form returns early and gets no legend room.
  d = s;
  d.m_nPlanes = 1;
  if (p->m_greyLevel) {
    d.m_nTimePoints = 1;
    d.SetChannelCount(1);
    d.SetChannelDataType(0, kImageType8Bit);
    return 1;
  }
  if (preview || p->m_singleTimeIndex) d.m_nTimePoints = 1;
  const int type = s.GetChannelDataType(p->m_channel);
  d.SetChannelCount(3);
  for (int c = 0; c < 3; ++c) d.SetChannelDataType(c, type);
  if (p->m_scaleBar) {
    // Room below the image for the legend.
    const int W = static_cast<int>(s.m_nSamples), size = ScaleBarFontSize(W), margin = ScaleBarMargin(W);
    int zeroWidth = 0, zeroHeight = 0, depthWidth = 0, depthHeight = 0;
    if (!MeasureLegendText("0", kLegendFont, size, zeroWidth, zeroHeight) ||
        !MeasureLegendText(TotalDepthText((s.m_nPlanes - 1) * voxel.z * 1e6), kLegendFont, size, depthWidth, depthHeight))
      return DepthFailure(kMsgLowOnMemory, 0);
    // Leaves at least 20 pixels between the "0" and the total depth. With an image 64 wide and
    // texts of 8 and 70 pixels the result is 98 wide; a wide enough image keeps its width.
    d.m_nSamples = static_cast<DWORD>(std::max(W, zeroWidth + depthWidth + 20));
    d.m_nLines = s.m_nLines + static_cast<DWORD>(zeroHeight + 2 * margin);
  }
  return 1;
}

// Expects a destination shaped by ComputeDepthCodingGeometry: at least three channels of the
// source channel's type, no smaller than the source in samples and lines. job may be null, which
// drops progress and stopping; tables may be null, which leaves samples unmapped.
int RenderDepthCoding(const CDepthCodingParameters* p, CImageCalculation* job, CImageDataStore* destination,
                      CImageDataStore* source, CChannelLookupTables* tables, int time) {
  if (!ValidDepthSet(p) || !ValidateStore(destination) || !ValidateStore(source))
    return DepthFailure(kMsgInvalidDepthCoding, -2);
  if (p->m_greyLevel) return GreyLevel(p, job, destination, source, time);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  VoxelSize voxel;
  source->GetVoxelSize(voxel.x, voxel.y, voxel.z);
  const int channel = p->m_channel;
  // m_timeIndex counts from 1, so 1 reads source time point 0. The result still goes to
  // destination time point time.
  const int st = p->m_singleTimeIndex ? p->m_timeIndex - 1 : time;
  if (!voxel.IsValid() || !IsProjectableGeometry(s) || d.m_nChannels <= 2 || s.m_nPlanes < 2 ||
      d.m_nSamples < s.m_nSamples || d.m_nLines < s.m_nLines || channel < 0 ||
      static_cast<DWORD>(channel) >= s.m_nChannels || time < 0 || static_cast<DWORD>(time) >= d.m_nTimePoints ||
      st < 0 || static_cast<DWORD>(st) >= s.m_nTimePoints)
    return DepthFailure(kMsgInvalidDepthCoding, -2);
  const int type = s.GetChannelDataType(channel);
  const bool twelve = type == kImageType12Bit;
  for (int k = 0; k < 3; ++k)
    if (d.GetChannelDataType(k) != type) return DepthFailure(kMsgInvalidDepthCoding, -2);
  const int top = twelve ? 4095 : 255, shift = twelve ? 12 : 8;
  const int Z = static_cast<int>(s.m_nPlanes), X = static_cast<int>(s.m_nSamples), W = static_cast<int>(d.m_nSamples);
  const int lines = static_cast<int>(std::min(s.m_nLines, d.m_nLines));
  const bool transparent = p->m_transparency.m_transparent != 0, keep = p->m_transparency.m_keepMaximum != 0;
  // The visiting order: front first to last, rear last to first; the
  // maximum mode reverses it once more.
  const bool lastFirst = (p->m_rearView != 0) != !transparent;
  try {
    std::vector<int> lookup;
    // lookup stays empty for identity tables, and ReadPlaneLine then passes samples through
    // unchanged.
    if (tables && !tables->IsIdentity(-1)) {
      lookup.resize(static_cast<size_t>(top) + 1);
      if (twelve) {
        std::vector<WORD> t(4096);
        if (!tables->GetTable16(channel, t.data(), 0)) return DepthFailure(kMsgLowOnMemory, 0);
        std::copy(t.begin(), t.end(), lookup.begin());
      } else {
        BYTE t[256];
        if (!tables->GetTable8(channel, t, 0)) return DepthFailure(kMsgLowOnMemory, 0);
        std::copy(t, t + 256, lookup.begin());
      }
    }
    const DepthPalette palette = MakeDepthPalette(twelve);
    std::vector<int> opacity;
    std::vector<BYTE> compositing;
    if (transparent) {
      // The transparency's own brightness is neutralised in a copy. The set's brightness and
      // contrast are applied once, after all planes have been combined.
      CTransparencyParameters plain = p->m_transparency;
      plain.m_brightness = 1;
      opacity = OpacityRamp(plain, twelve, 1.0);
      // In 8 bits the blend of each sample and intensity pair is looked up in a 256 x 256 table.
      // In 12 bits it is computed per pixel further down.
      if (!twelve) compositing = CompositingTable8(opacity, keep);
    }
    const int b = static_cast<int>(p->m_brightness * top), c = static_cast<int>(p->m_contrast * top);
    // The shift divides by 256, not 255, so contrast 1 through the table would turn 255 into 254.
    // Skipping the table keeps neutral settings exact.
    const bool contrastIdentity = b == 0 && c == top;
    std::vector<int> contrast(static_cast<size_t>(top) + 1);
    // In 8 bits, brightness 0.1 and contrast 2 give b = 25 and c = 510; intensity 100 becomes 25 +
    // (51000 >> 8) = 224.
    for (int i = 0; i <= top; ++i) contrast[static_cast<size_t>(i)] = std::clamp(b + ((c * i) >> shift), 0, top);
    const int threshold = static_cast<int>(p->m_threshold * top);
    std::vector<int> intensity(static_cast<size_t>(X)), depth(static_cast<size_t>(X)), samples(static_cast<size_t>(X));
    std::vector<BYTE> raw(static_cast<size_t>(X) * 2), out(static_cast<size_t>(W) * 2);
    for (int i = 0; i < lines; ++i) {
      if (job) job->m_currentItem = i;
      // Both start afresh on each line. A depth still 0 after the last plane selects the black
      // palette entry, so such a pixel comes out black whatever its intensity.
      std::fill(intensity.begin(), intensity.end(), 0);
      std::fill(depth.begin(), depth.end(), 0);
      for (int j = 0; j < Z; ++j) {
        const int plane = lastFirst ? Z - 1 - j : j;
        // The depth value follows the visiting order j, not the plane number, so the plane visited
        // first is blue in either direction.
        const int dv = DepthValue(j, Z, twelve);
        if (!ReadPlaneLine(source, channel, st, plane, i, X, type, lookup, raw, samples))
          return DepthFailure(kMsgLowOnMemory, 0);
        for (int x = 0; x < X; ++x) {
          const int sv = samples[static_cast<size_t>(x)];
          int& I = intensity[static_cast<size_t>(x)];
          if (!transparent) {
            // The strict comparison lets the first visited of equal maxima win. A sample at or
            // below the threshold still raises the intensity but sets no depth.
            if (sv > I) {
              I = sv;
              if (sv > threshold) depth[static_cast<size_t>(x)] = dv;
            }
          } else if (!twelve) {
            // The sample selects the row and the intensity so far the column. The plane takes over
            // the depth only if its sample is at least as bright as the blended result.
            I = compositing[static_cast<size_t>(sv) * 256 + static_cast<size_t>(I)];
            if (sv >= I && sv > threshold) depth[static_cast<size_t>(x)] = dv;
          } else if (keep && sv > I) {
            I = sv;
            if (I > threshold) depth[static_cast<size_t>(x)] = dv;
          } else {
            // Opacity is in units of 1/2048. With I = 1000, a sample of 3000 and opacity 1024 the
            // result is 2000. With keep set this branch sees only samples not above I, so the
            // depth changes only when the blend has come down to the sample.
            I = std::clamp(I + (((sv - I) * opacity[static_cast<size_t>(sv)]) >> 11), 0, 4095);
            if ((keep ? I <= sv : I < sv) && I > threshold) depth[static_cast<size_t>(x)] = dv;
          }
        }
      }
      // Seen from behind, left and right are swapped. Both arrays must be reversed together or
      // colours would part from their intensities. They are as wide as the source, so extra legend
      // columns stay on the right.
      if (p->m_rearView) {
        std::reverse(intensity.begin(), intensity.end());
        std::reverse(depth.begin(), depth.end());
      }
      if (!contrastIdentity)
        for (int& v : intensity) v = contrast[static_cast<size_t>(v)];
      for (int k = 0; k < 3; ++k) {
        const std::vector<int>& table = k == 0 ? palette.red : k == 1 ? palette.green : palette.blue;
        // A destination widened for the legend has columns beyond X; clearing the line makes them
        // black.
        std::fill(out.begin(), out.end(), BYTE{0});
        for (int x = 0; x < X; ++x) {
          // The shift divides by 256 or 4096, so full colour at full intensity gives 65025 >> 8 =
          // 254 in 8 bits.
          const int v = (table[static_cast<size_t>(depth[static_cast<size_t>(x)])] * intensity[static_cast<size_t>(x)]) >> shift;
          if (twelve) reinterpret_cast<WORD*>(out.data())[x] = static_cast<WORD>(v);
          else out[static_cast<size_t>(x)] = static_cast<BYTE>(v);
        }
        if (!destination->WriteLine(k, time, 0, i, W, type, out.data())) return DepthFailure(kMsgLowOnMemory, 0);
      }
      if (job) {
        if (job->WaitForStopRequest(0)) return -1;
        job->AddProgress(static_cast<double>(d.m_nLines) * d.m_nSamples / lines);
        job->NoteNewData(0, time);
      }
    }
    if (p->m_scaleBar && d.m_nLines > s.m_nLines) {
      // The legend is drawn into a cleared copy of its lines; the image is
      // complete by now, so a legend that cannot be drawn is left out.
      const double total = (Z - 1) * voxel.z * 1e6;
      // Font size and margin come from the source width X, as in ComputeDepthCodingGeometry. Using
      // the widened W could make the legend outgrow the lines reserved for it.
      const int size = ScaleBarFontSize(X), margin = ScaleBarMargin(X);
      double step = total;
      int count = 2, decimals = 2;
      // A count of 2 makes DrawDepthScaleBar label only the two ends.
      if (!ChooseScaleBarTicks(step, count, decimals, total, W, kLegendFont, size)) step = total, count = 2, decimals = 2;
      for (int k = 0; k < 3; ++k) {
        // Each colour channel gets its own drawing: the bar takes that channel's palette, while
        // text and frame are at full value in all three and so appear white.
        LegendPlane legend;
        legend.width = W, legend.lines = static_cast<int>(d.m_nLines - s.m_nLines), legend.white = top;
        legend.samples.assign(static_cast<size_t>(legend.width) * static_cast<size_t>(legend.lines), 0);
        const std::vector<int>& table = k == 0 ? palette.red : k == 1 ? palette.green : palette.blue;
        DrawDepthScaleBar(legend, table, 0, total, step, count, decimals, kLegendFont, size, margin);
        for (int y = 0; y < legend.lines; ++y) {
          for (int x = 0; x < W; ++x) {
            const int v = legend.At(x, y);
            if (twelve) reinterpret_cast<WORD*>(out.data())[x] = static_cast<WORD>(v);
            else out[static_cast<size_t>(x)] = static_cast<BYTE>(v);
          }
          // Leaves only the loop over this channel's legend lines. The next channel is still
          // tried, and the result stays 1.
          if (!destination->WriteLine(k, time, 0, static_cast<int>(s.m_nLines) + y, W, type, out.data())) break;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return DepthFailure(kMsgLowOnMemory, 0);
  }
  return 1;
}
