/*
 * Converts a source recording line by line into a destination channel of normalised
 * concentrations. All arguments are checked and the region labels, the calibration model and the
 * line buffers are prepared before the first pixel is read, so a bad set fails before any output
 * line is written. Each line then passes through reading, optional background subtraction, the
 * model's ConvertLine and the scaling to the destination's sample type. The line buffers are
 * reused for the whole run and therefore have to be cleared before each read.
 */
#include "dataserver/calc/ion/IonConcentrationCalculation.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/ion/CalibrationModel.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {

// One line of a channel as doubles: 8- and 12-bit as unsigned integers,
// float as it is; other types leave the buffer as it is.
bool ReadLineValues(CKernelLine& store, int type, int channel, int time, int plane, int line, int count,
                    double* out) {
  // An unsupported type counts as success, so the caller's zeros stand in for the samples; false
  // is kept for a line that could not be fetched.
  if (type != kImageType8Bit && type != kImageType12Bit && type != kImageTypeFloat) return true;
  const void* data = store.Get(channel, time, plane, line, false);
  if (!data) return false;
  ReadSamples(data, type, count, out);
  store.Release();
  return true;
}

}  // namespace

int CalculateIonConcentration(const CIonConcentrationParameters* set, CImageCalculation* job, int preview,
                              CImageDataStore* source, CImageDataStore* background, int firstChannel,
                              int secondChannel, CImageDataStore* destination, int destinationChannel) {
  using P = CIonConcentrationParameters;
  if (!set || !job || !ValidateStore(source) || !ValidateStore(destination)) return kKernelInvalid;
  const CImageGeometry s = source->GetGeometry(), d = destination->GetGeometry();
  const bool ratio = set->IsRatiometric() != 0;
  if (s.m_nSamples != d.m_nSamples || s.m_nLines != d.m_nLines || firstChannel < 0 ||
      firstChannel >= static_cast<int>(s.m_nChannels) || destinationChannel < 0 ||
      destinationChannel >= static_cast<int>(d.m_nChannels) ||
      (ratio && (secondChannel < 0 || secondChannel >= static_cast<int>(s.m_nChannels))))
    return kKernelInvalid;
  const int X = static_cast<int>(d.m_nSamples), Y = static_cast<int>(d.m_nLines);
  int startPlane = 0, startTime = 0;
  // A preview converts one plane at one time point into plane 0, time 0 of the destination.
  // Positions outside the source are pulled to its ends: plane 7 of 5 becomes 4.
  if (preview) {
    startPlane = std::clamp(set->m_previewPlane, 0, static_cast<int>(s.m_nPlanes) - 1);
    startTime = std::clamp(set->m_previewTime, 0, static_cast<int>(s.m_nTimePoints) - 1);
    if (static_cast<int>(d.m_nPlanes) > startPlane + 1 || static_cast<int>(d.m_nTimePoints) > startTime + 1)
      return kKernelInvalid;
  } else if (d.m_nPlanes > s.m_nPlanes || d.m_nTimePoints > s.m_nTimePoints) {
    return kKernelInvalid;  // every destination plane reads the same source plane
  }
  const int T = preview ? 1 : static_cast<int>(d.m_nTimePoints), Z = preview ? 1 : static_cast<int>(d.m_nPlanes);
  // An unusable background does not fail the run; it merely switches the subtraction off.
  const bool subtract = set->Get(P::kBackground) != 0 && ValidateStore(background);
  const bool inSitu = set->Get(P::kImage) != 0;

  std::vector<IonRegionLabel> labels;
  if (inSitu) {
    CVectorOverlay* overlay = LoadCalibrationOverlay(*set);
    const BOOL built = BuildRegionLabelImage(labels, overlay, Y, X, set->m_aspectRatio);
    // The labels are a separate buffer, so the overlay's use can be given back at once, also when
    // building them failed.
    if (overlay) overlay->DropUse();
    if (!built) return kKernelNoBuffers;
  }
  // CreateCalibrationModel returns null both for a bad curve type and for lack of memory. Testing
  // the type first lets null below mean memory alone.
  if (set->Get(P::kFit) == 1 && (set->Get(P::kFitType) < 0 || set->Get(P::kFitType) > 5)) return kKernelInvalid;
  std::unique_ptr<CCalibrationModel> model = CreateCalibrationModel(*set);
  if (!model) return kKernelNoBuffers;
  // Measuring must precede Initialize, which takes the number of region rows and the matrix cells
  // from it.
  if (!model->MeasureCalibrationImages(*set)) return kKernelNoBuffers;
  const int initialized = model->Initialize(*set);
  if (initialized != 1) return initialized;

  CImageGeometry b;
  int backgroundPlane = set->m_backgroundPlane;
  if (subtract) {
    b = background->GetGeometry();
    // The fixed background plane is checked just for images of two or more lines; a single-line
    // image picks its plane inside the loop.
    if (firstChannel >= static_cast<int>(b.m_nChannels) || (ratio && secondChannel >= static_cast<int>(b.m_nChannels)) ||
        set->m_backgroundTime < 0 || set->m_backgroundTime >= static_cast<int>(b.m_nTimePoints) ||
        (Y >= 2 && (backgroundPlane < 0 || backgroundPlane >= static_cast<int>(b.m_nPlanes))))
      return kKernelInvalid;
  }
  std::vector<double> first, second, result, backgroundLine;
  try {
    first.assign(static_cast<size_t>(X), 0.0);
    second.assign(static_cast<size_t>(X), 0.0);
    result.assign(static_cast<size_t>(X), 0.0);
    if (subtract) backgroundLine.assign(static_cast<size_t>(std::max<DWORD>(b.m_nSamples, 1)), 0.0);
  } catch (const std::bad_alloc&) {
    return kKernelNoBuffers;
  }
  // The channel's labelling is in the base unit: a range of 100 to 600 with 1e-9 stores the span
  // 5e-7 and the start 1e-7.
  const double unit = set->Get(P::kUnit) != 0 ? 1e-9 : 1e-6;
  const double low = set->Get(P::kMinConc), high = set->Get(P::kMaxConc);
  if (!destination->SetIntensityFactor(destinationChannel, (high - low) * unit) ||
      !destination->SetChannelDouble(destinationChannel, low * unit) ||
      !destination->SetChannelLong(destinationChannel, 1))
    return kKernelNoBuffers;

  CKernelLine in(source), back(background), out(destination);
  const int firstType = s.GetChannelDataType(firstChannel);
  const int secondType = ratio ? s.GetChannelDataType(secondChannel) : 0;
  const int outType = d.GetChannelDataType(destinationChannel);
  // Subtracts the background's line from values and clips the whole line at 0.
  auto subtractBackground = [&](int channel, int plane, int y, std::vector<double>& values) -> bool {
    // Zeros make a background channel of unsupported type subtract nothing, instead of the line
    // read before it.
    std::fill(backgroundLine.begin(), backgroundLine.end(), 0.0);
    if (!ReadLineValues(back, b.GetChannelDataType(channel), channel, set->m_backgroundTime, plane, y,
                        static_cast<int>(b.m_nSamples), backgroundLine.data()))
      return false;
    // Widths may differ: samples to the right of the background keep their value, and surplus
    // background samples are ignored.
    const size_t covered = std::min<size_t>(b.m_nSamples, values.size());
    for (size_t i = 0; i < covered; ++i) values[i] -= backgroundLine[i];
    for (double& v : values) v = std::max(v, 0.0);
    return true;
  };
  for (int t = 0; t < T; ++t)
    for (int z = 0; z < Z; ++z) {
      for (int y = 0; y < Y; ++y) {
        SetCurrentIndices(job, t, z, destinationChannel, y);
        const int sourceTime = startTime + t, sourcePlane = startPlane + z;
        // Needed because ReadLineValues leaves the buffer untouched for unsupported types; the
        // previous line would otherwise be converted again.
        std::fill(first.begin(), first.end(), 0.0);
        if (!ReadLineValues(in, firstType, firstChannel, sourceTime, sourcePlane, y, X, first.data()))
          return kKernelInvalid;
        if (ratio) {
          std::fill(second.begin(), second.end(), 0.0);
          if (!ReadLineValues(in, secondType, secondChannel, sourceTime, sourcePlane, y, X, second.data()))
            return kKernelInvalid;
        }
        // Lines below the background's last one pass through without subtraction.
        if (subtract && y < static_cast<int>(b.m_nLines)) {
          // With a single line per plane, the background plane follows z, and planes beyond the
          // background's last stay unsubtracted. Otherwise one chosen plane serves the whole
          // stack.
          const int plane = Y >= 2 ? backgroundPlane : z;
          if (Y >= 2 || plane < static_cast<int>(b.m_nPlanes)) {
            if (!subtractBackground(firstChannel, plane, y, first)) return kKernelInvalid;
            if (ratio && !subtractBackground(secondChannel, plane, y, second)) return kKernelInvalid;
          }
        }
        // One label image of Y x X serves every plane and time point, so the offset depends on y
        // alone.
        const IonRegionLabel* row = inSitu ? labels.data() + static_cast<size_t>(y) * X : nullptr;
        model->ConvertLine(result.data(), X, first.data(), ratio ? second.data() : nullptr, row);
        // For other destination types nothing is stored, yet the loop still runs through
        // EndOfLine.
        if (outType == kImageType8Bit || outType == kImageType12Bit || outType == kImageTypeFloat) {
          void* line = out.Get(destinationChannel, t, z, y, true);
          if (!line) return kKernelInvalid;
          if (outType == kImageTypeFloat) {
            auto* f = static_cast<float*>(line);
            // Float keeps values below 0 and above 1, which the integer types clip.
            for (int i = 0; i < X; ++i) f[i] = static_cast<float>(result[static_cast<size_t>(i)]);
          } else {
            // Integer samples are truncated, not rounded: 0.5 becomes 127 in 8 bits and 2047 in 12
            // bits.
            const double full = outType == kImageType8Bit ? 255.0 : 4095.0;
            for (int i = 0; i < X; ++i) {
              const double v = result[static_cast<size_t>(i)];
              // A result without a value (0 / 0 without a range) is 0, never a NaN cast.
              const double sample = !(v > 0) ? 0.0 : v > 1 ? full : v * full;
              if (outType == kImageType8Bit) static_cast<BYTE*>(line)[i] = static_cast<BYTE>(sample);
              else static_cast<WORD*>(line)[i] = static_cast<WORD>(sample);
            }
          }
        }
        if (!EndOfLine(job, X, &in, &back, &out)) return kKernelStopped;
      }
    }
  return kKernelDone;
}
