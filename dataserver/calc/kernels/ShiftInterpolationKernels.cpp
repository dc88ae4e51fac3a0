/*
 * Holds two plane-wise operations: moving the picture by whole pixels, and applying contrast and
 * brightness that vary from plane to plane. PlaneShiftKernel copies each line from a displaced
 * source line and blanks what has no source. InterpolateContrastKernel checks the stores and hands
 * each plane to InterpolateContrastPlane, which has BuildContrastTables make one lookup table per
 * channel and maps the samples through it.
 */
#include "dataserver/calc/kernels/ShiftInterpolationKernels.h"

#include <algorithm>
#include <new>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/calc/PixelShiftParameters.h"
#include "dataserver/calc/kernels/CopyKernels.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Clock.h"

namespace {

int SmallerSize(DWORD a, DWORD b) { return static_cast<int>(std::min(a, b)); }

// The contrast tables are indexed by sample value, which float samples cannot provide.
bool HasIntegerTypesOnly(const CImageGeometry& g) {
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    const int type = g.GetChannelDataType(static_cast<int>(c));
    if (type != kImageType8Bit && type != kImageType12Bit) return false;
  }
  return true;
}

}  // namespace

// A positive shift moves the picture left and up, since a pixel takes its value from further right
// and down. Stores of different size are handled over their common part, counted from the first
// channel, line and sample.
int PlaneShiftKernel(const CPixelShiftParameters* p, CImageCalculation* job, int preview, CImageDataStore* destination,
                     CImageDataStore* source) {
  if (!p || !job || !ValidateStore(destination) || !ValidateStore(source)) return ReportKernelFailure(kMsgInvalidPlaneShift);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  if ((HasFloat(d) || HasFloat(s)) && !(IsAllFloat(d) && IsAllFloat(s))) return ReportKernelFailure(kMsgInvalidPlaneShift);
  const int channels = SmallerSize(d.m_nChannels, s.m_nChannels), lines = SmallerSize(d.m_nLines, s.m_nLines);
  const int samples = SmallerSize(d.m_nSamples, s.m_nSamples);
  int times = SmallerSize(d.m_nTimePoints, s.m_nTimePoints), planes = SmallerSize(d.m_nPlanes, s.m_nPlanes);
  int firstTime = 0, firstPlane = 0;
  if (preview) {
    // An out-of-range preview position is moved to the nearest source plane; the result goes to
    // plane 0, time point 0 of the destination.
    firstPlane = std::clamp(p->m_previewPlane, 0, static_cast<int>(s.m_nPlanes) - 1);
    firstTime = std::clamp(p->m_previewTime, 0, static_cast<int>(s.m_nTimePoints) - 1);
    times = planes = 1;
  }
  // Limiting shiftX to the line length keeps the copy offsets inside the buffers; at the limit
  // nothing is copied and the line is blank. shiftY needs no such limit because each source line
  // is tested against the range.
  const int shiftX = std::clamp(p->m_shiftX, -samples, samples), shiftY = p->m_shiftY;
  try {
    // Four bytes per sample hold the widest type, float.
    std::vector<BYTE> in(static_cast<size_t>(s.m_nSamples) * 4), out(static_cast<size_t>(d.m_nSamples) * 4);
    int sinceYield = 0;
    for (int t = 0; t < times; ++t)
      for (int z = 0; z < planes; ++z) {
        SetCurrentIndices(job, t, z, 0);
        const int st = firstTime + t, sz = firstPlane + z;
        for (int c = 0; c < channels; ++c) {
          const int inType = s.GetChannelDataType(c), outType = d.GetChannelDataType(c);
          const int outBytes = CImageGeometry::BytesPerSample(outType);
          const bool shifted = p->GetUseChannel(c) != 0;
          const int dy = shifted ? shiftY : 0, dx = shifted ? shiftX : 0;
          for (int i = 0; i < lines; ++i) {
            const int y = dy < 0 ? lines - 1 - i : i;
            const int sy = y + dy;
            // The buffer still holds the previous line; whatever the copy does not cover has to be
            // 0.
            std::fill(out.begin(), out.end(), BYTE{0});
            if (sy >= 0 && sy < lines) {
              if (!source->ReadLine(c, st, sz, sy, samples, inType, in.data()))
                return ReportKernelFailure(kMsgInvalidPlaneShift);
              // Destination x takes source x + dx.
              const int from = std::max(0, dx), to = std::max(0, -dx);
              // With 100 samples, dx = 3 copies 97 from source sample 3 to destination 0 and
              // leaves the last three 0; dx = -3 copies 97 from 0 to 3.
              const int count = samples - std::abs(dx);
              if (count > 0)
                CopySamples(in.data() + static_cast<size_t>(from) * CImageGeometry::BytesPerSample(inType), inType, 1,
                            out.data() + static_cast<size_t>(to) * outBytes, outType, 1, count);
            }
            if (!destination->WriteLine(c, t, z, y, samples, outType, out.data()))
              return ReportKernelFailure(kMsgInvalidPlaneShift);
            if (job->WaitForStopRequest(0)) return kKernelStopped;
            if (++sinceYield == 20) sinceYield = 0, Sleep(0);
          }
        }
        // Progress and the notice of new data come once per plane, while the stop request is
        // checked after every written line.
        job->AddProgress(static_cast<double>(channels) * lines * samples);
        job->NoteNewData(z, t);
      }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return kKernelNoBuffers;
  }
  return kKernelDone;
}

// Each table maps a source sample directly to a destination sample. The index is the source plane
// whose contrast and brightness apply. An empty result means memory ran out.
std::vector<std::vector<WORD>> BuildContrastTables(const CInterpolateCbParameters* p, int index,
                                                   const CImageGeometry& d, const CImageGeometry& s) {
  std::vector<std::vector<WORD>> tables;
  try {
    const int channels = SmallerSize(d.m_nChannels, s.m_nChannels);
    tables.resize(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
      const double k = p->GetContrast(c, index), b = p->GetBrightness(c, index);
      // The slope is 1 at contrast 0.5, 0.5 at 0 and 5 at 0.9; above 0.995 it is fixed at 10000,
      // as the divisor would reach 0 at contrast 1.
      const double f = k > 0.995 ? 10000.0 : 0.5 / (1.0 - k);
      const bool to8 = d.GetChannelDataType(c) == kImageType8Bit, from8 = s.GetChannelDataType(c) == kImageType8Bit;
      // The offset makes the slope turn about mid-scale: at brightness 0.5, level 128 stays 128
      // for any slope. With contrast 0.75 the slope is 2 and m is -128, so 100 becomes 72 and 200
      // becomes 272, held at 255.
      const double m = to8 ? (b - 0.5) * 512 + (1 - f) * 128 : (b - 0.5) * 4096 + (1 - f) * 2048;
      const int maximum = to8 ? 255 : 4095;
      std::vector<WORD>& table = tables[static_cast<size_t>(c)];
      table.resize(from8 ? 256 : 4096);
      for (int j = 0; j < static_cast<int>(table.size()); ++j) {
        // Brings the source value to the destination's depth first: 4095 / 16 gives 255, and 255 x
        // 16 gives 4080.
        const double level = to8 ? (from8 ? j : j / 16) : (from8 ? 16.0 * j : j);
        const double value = m + level * f;
        table[static_cast<size_t>(j)] =
            static_cast<WORD>(std::clamp(static_cast<long long>(value), 0LL, static_cast<long long>(maximum)));
      }
    }
  } catch (const std::bad_alloc&) {
    tables.clear();
  }
  return tables;
}

int InterpolateContrastPlane(const CInterpolateCbParameters* p, CImageCalculation* job, int dt, int dz,
                             CImageDataStore* destination, int st, int sz, CImageDataStore* source) {
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  const std::vector<std::vector<WORD>> tables = BuildContrastTables(p, sz, d, s);
  const int channels = SmallerSize(d.m_nChannels, s.m_nChannels);
  // The stores have at least one channel, so a table list of another size can only be the empty
  // one of a failed allocation.
  if (static_cast<int>(tables.size()) != channels) {
    ReportOutOfMemory();
    return kKernelNoBuffers;
  }
  const int lines = SmallerSize(d.m_nLines, s.m_nLines), samples = SmallerSize(d.m_nSamples, s.m_nSamples);
  try {
    // Two bytes per sample are enough only because the calling kernel has refused float channels.
    std::vector<BYTE> in(static_cast<size_t>(samples) * 2), out(static_cast<size_t>(samples) * 2);
    for (int y = 0; y < lines; ++y) {
      job->m_currentItem = y;
      for (int c = 0; c < channels; ++c) {
        const int inType = s.GetChannelDataType(c), outType = d.GetChannelDataType(c);
        if (!source->ReadLine(c, st, sz, y, samples, inType, in.data())) return ReportKernelFailure(kMsgInvalidInterpolation);
        const std::vector<WORD>& table = tables[static_cast<size_t>(c)];
        for (int x = 0; x < samples; ++x) {
          // A 16-bit word can exceed 4095, the last entry of a 12-bit table, so it is limited
          // before the lookup.
          const int v = inType == kImageType8Bit ? in[x] : std::min(reinterpret_cast<const WORD*>(in.data())[x], WORD{4095});
          if (outType == kImageType8Bit) out[x] = static_cast<BYTE>(table[static_cast<size_t>(v)]);
          else reinterpret_cast<WORD*>(out.data())[x] = table[static_cast<size_t>(v)];
        }
        if (!destination->WriteLine(c, dt, dz, y, samples, outType, out.data()))
          return ReportKernelFailure(kMsgInvalidInterpolation);
      }
      // Called once all channels of the line are written, so a line counts its samples once,
      // however many channels there are.
      if (!EndOfLine(job, samples)) return kKernelStopped;
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return kKernelNoBuffers;
  }
  return kKernelDone;
}

int InterpolateContrastKernel(const CInterpolateCbParameters* p, CImageCalculation* job, int preview,
                              CImageDataStore* destination, CImageDataStore* source) {
  if (!p || !job || !ValidateStore(destination) || !ValidateStore(source)) return ReportKernelFailure(kMsgInvalidInterpolation);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  if (d.m_nChannels != s.m_nChannels || !HasIntegerTypesOnly(d) || !HasIntegerTypesOnly(s))
    return ReportKernelFailure(kMsgInvalidInterpolation);
  if (preview) {
    // Unlike the plane shift, a preview position outside the source is refused, not moved into
    // range.
    if (p->m_previewPlane < 0 || p->m_previewTime < 0 || static_cast<DWORD>(p->m_previewPlane) >= s.m_nPlanes ||
        static_cast<DWORD>(p->m_previewTime) >= s.m_nTimePoints)
      return ReportKernelFailure(kMsgInvalidInterpolation);
    SetCurrentIndices(job, 0, 0, 0);
    const int result = InterpolateContrastPlane(p, job, 0, 0, destination, p->m_previewTime, p->m_previewPlane, source);
    // The plane routine has already reported its message; any failure of it is returned as
    // kKernelNoBuffers, here and in the loop below.
    return result == kKernelDone || result == kKernelStopped ? result : kKernelNoBuffers;
  }
  const int times = SmallerSize(d.m_nTimePoints, s.m_nTimePoints), planes = SmallerSize(d.m_nPlanes, s.m_nPlanes);
  for (int t = 0; t < times; ++t)
    for (int z = 0; z < planes; ++z) {
      SetCurrentIndices(job, t, z, 0);
      const int result = InterpolateContrastPlane(p, job, t, z, destination, t, z, source);
      if (result == kKernelStopped) return kKernelStopped;
      if (result != kKernelDone) return kKernelNoBuffers;
    }
  return kKernelDone;
}
