/*
 * Implements the scan-wide properties and the scan regions as thin calls into two helpers of the
 * base. A get passes GetValue a lambda that copies one value out of the parameter set. A put
 * passes PutValue an early verdict on the argument, a lambda that stores into the set, and the
 * set-up operations that apply the value's group. Frame sizes and zooms are limited by small
 * functions before they are stored, while bad bit depths, null names, negative region counts and
 * unusable masks are refused with E_INVALIDARG.
 */
#include "scan/automation/YrelScanParameters.h"

#include <cmath>
#include <new>

#include "dataserver/foundation/SafeString.h"
#include "interfaces/dataserver/RegionMask.h"
#include "platform/com/Bstr.h"
#include "scan/parameters/ScanParameterSet.h"

using Self = CYrelScanParameters;
using Set = CScanParameterSet;
using Ops = IScanSetupOperations;

namespace {

// The put limits of the frame.
constexpr LONG kMinimumSamples = 4, kMaximumSamples = 2048, kMaximumLines = 2048;
constexpr double kMinimumZoom = 0.7, kMaximumZoom = 2048.0;

// Has no upper limit: 0 and -5 become 1, and a large count passes through unchanged.
LONG AtLeastOne(LONG value) { return value < 1 ? 1 : value; }
// 510 gives 513 / 4 * 4 = 512, 2047 gives 2048, and 0 rounds to 0 and is then raised to 4.
LONG Samples(LONG value) {
  // Rounded up to a multiple of 4 (in 64 bits: no overflow near the top).
  const long long rounded = (static_cast<long long>(value) + 3) / 4 * 4;
  // Both limits are multiples of 4, so limiting after the rounding keeps the result a multiple of
  // 4. The cast comes last, when the value is sure to fit a LONG.
  return LONG(rounded < kMinimumSamples ? kMinimumSamples : rounded > kMaximumSamples ? kMaximumSamples : rounded);
}
// Unlike the samples, lines are not rounded: 511 stays 511, 0 becomes 1 and 3000 becomes 2048.
LONG Lines(LONG value) { return value < 1 ? 1 : value > kMaximumLines ? kMaximumLines : value; }
double Zoom(double value) {
  // NaN compares false with both limits and would pass the next line unchanged, so it is caught
  // first. Infinities need no such test: they end at 0.7 or 2048.
  if (std::isnan(value)) return kMinimumZoom;
  return value < kMinimumZoom ? kMinimumZoom : value > kMaximumZoom ? kMaximumZoom : value;
}
// The limit for values that are stored as given. SCALAR needs something to call, so an entry that
// uses this has no range test of its own here, the enum values included.
template <class T>
T Same(T value) {
  return value;
}

}  // namespace

// Null when the memory runs out, because the nothrow form of new does not throw.
Self* Self::Create(IUnknown* controller) { return new (std::nothrow) Self(controller); }

// A scalar of the set; limit(value) is what the put stores.
#define SCALAR(Name, Type, limit, ...)                     \
  HRESULT Self::get_##Name(Type* value) {                  \
    return GetValue(value, [](const Set& set, Type& out) { \
      out = static_cast<Type>(set.Get##Name());            \
      return S_OK;                                         \
    });                                                    \
  }                                                        \
  HRESULT Self::put_##Name(Type value) {                   \
    return PutValue(                                       \
        S_OK,                                              \
        [&](Set& set) {                                    \
          set.Set##Name(limit(value));                     \
          return S_OK;                                     \
        },                                                 \
        {__VA_ARGS__});                                    \
  }

// A flag of the set: -1 or 0 out, 1 or 0 stored.
#define FLAG(Name, ...)                                        \
  HRESULT Self::get_##Name(BOOL* value) {                      \
    return GetValue(value, [](const Set& set, BOOL& out) {     \
      out = AutomationBool(set.Get##Name());                   \
      return S_OK;                                             \
    });                                                        \
  }                                                            \
  HRESULT Self::put_##Name(BOOL value) {                       \
    return PutValue(                                           \
        S_OK,                                                  \
        [&](Set& set) {                                        \
          set.Set##Name(value ? 1 : 0);                        \
          return S_OK;                                         \
        },                                                     \
        {__VA_ARGS__});                                        \
  }

// Each group expands to one or more member pointers separated by commas. SCALAR and FLAG take them
// as variadic arguments and put them in the braces that PutValue receives, so a longer group needs
// no other macro.
#define FRAME &Ops::ApplyScanParameters
#define SCAN_MODE &Ops::ApplyScanParameters, &Ops::ApplyEvents, &Ops::ApplyTimeSeries, &Ops::ApplyAttenuators
#define TIME_SERIES_FLAG &Ops::ApplyScanParameters, &Ops::ApplyEvents
#define PIXEL_PERIOD &Ops::ApplyScanParameters, &Ops::ApplySplinePixelTime
#define CORRECTION_SWITCH &Ops::ApplyScanParameters, &Ops::ApplyTracks

// An out-of-range frame size is corrected and not refused: a put of 510 samples hands 512 to the
// set and still succeeds, so a caller that needs the real size must read it back.
SCALAR(ScanDimensionX, LONG, Samples, FRAME)
SCALAR(ScanDimensionY, LONG, Lines, FRAME)
SCALAR(ScanDimensionZ, LONG, AtLeastOne, FRAME)
SCALAR(ScanDimensionT, LONG, AtLeastOne, FRAME)
SCALAR(ScanInterpolationY, LONG, AtLeastOne, FRAME)
SCALAR(ScanScalingZ, double, Same, FRAME)
SCALAR(ScanRotation, double, Same, FRAME)
SCALAR(ScanOffsetX, double, Same, FRAME)
SCALAR(ScanOffsetY, double, Same, FRAME)
SCALAR(ScanOffsetZ, double, Same, FRAME)
SCALAR(ScanZoomX, double, Zoom, FRAME)
SCALAR(ScanZoomY, double, Zoom, FRAME)
SCALAR(ScanScanMode, enumScanMode, Same, SCAN_MODE)
FLAG(ScanTimeSeries, TIME_SERIES_FLAG)
FLAG(ScanBiDirectional, FRAME)
SCALAR(ScanTrackMultiplexType, enumMultiplexType, Same, TIME_SERIES_FLAG)
SCALAR(ScanFilterMode, enumFilterMode, Same, FRAME)
SCALAR(ScanFilterMethod, enumFilterMethod, Same, FRAME)
SCALAR(ScanFilterSamplingNumber, LONG, Same, FRAME)
SCALAR(ScanPixelPeriod, double, Same, PIXEL_PERIOD)
FLAG(ScanFitFramesizeToRoi, FRAME)
FLAG(ScanUseScanRois, FRAME)
FLAG(ScanStackBrightnessCorrection, CORRECTION_SWITCH)

HRESULT Self::get_ScanBitsPerSample(LONG* value) {
  return GetValue(value, [](const Set& set, LONG& out) {
    out = set.GetScanBitsPerSample();
    return S_OK;
  });
}

// 8 or 12 only, tested before the attachment.
HRESULT Self::put_ScanBitsPerSample(LONG value) {
  // The verdict is worked out before the call, so 10 or 16 is refused and not moved to the nearest
  // depth.
  return PutValue(
      value == 8 || value == 12 ? S_OK : E_INVALIDARG,
      [&](Set& set) {
        set.SetScanBitsPerSample(value);
        return S_OK;
      },
      {FRAME});
}

HRESULT Self::get_ScanObjective(BSTR* value) {
  return GetValue(value, [](const Set& set, BSTR& out) {
    CSafeString name;
    // A false answer from the set is reported as a lack of memory, as is a null string from the
    // conversion below.
    if (!set.GetScanObjective(name)) return E_OUTOFMEMORY;
    out = yrel::com::BstrFromUtf8(static_cast<const char*>(name));
    return out ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT Self::put_ScanObjective(BSTR value) {
  // Converted before the call because the store lambda refers to this string, which must live
  // until PutValue returns. The empty string for a null value only keeps null away from the
  // conversion; the verdict then refuses the put.
  const std::string name = value ? yrel::com::BstrToUtf8(value) : std::string();
  return PutValue(
      value ? S_OK : E_INVALIDARG,
      [&](Set& set) { return set.SetScanObjective(name.c_str()) ? S_OK : E_OUTOFMEMORY; }, {FRAME});
}

HRESULT Self::get_ScanRoiArraySize(LONG* value) {
  return GetValue(value, [](const Set& set, LONG& out) {
    out = set.GetScanRoiCount();
    return S_OK;
  });
}

HRESULT Self::put_ScanRoiArraySize(LONG count) {
  // Zero is a valid count. Only a negative one is refused up front.
  return PutValue(
      count >= 0 ? S_OK : E_INVALIDARG,
      [&](Set& set) { return set.SetScanRoiCount(count) ? S_OK : E_OUTOFMEMORY; }, {&Ops::ApplyScanRegions});
}

// The attachment is tested before the mask (the base's argument test comes
// first), so the size and region tests run inside the store.
HRESULT Self::SetScanRoiMask(LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width, LONG height,
                             LONG startZ, LONG endZ) {
  return PutValue(
      S_OK,
      [&](Set& set) -> HRESULT {
        // Without a mask or with an empty rectangle the region is stored undrawn: the set gets a
        // null mask of 0 bytes, and size is not looked at, even when negative. The position and
        // the Z range are passed on either way.
        const bool drawn = mask && width > 0 && height > 0;
        // The sign is tested before the cast, since a negative size turned into size_t would be
        // huge and pass the comparison. A buffer larger than the rectangle needs is accepted.
        if (drawn && (size < 0 || size_t(size) < RegionMaskBytes(width, height))) return E_INVALIDARG;
        // The count can change between calls, so the index is tested against the set being
        // written: with 2 regions, 0 and 1 are valid.
        if (roi < 0 || roi >= set.GetScanRoiCount()) return E_INVALIDARG;
        const size_t bytes = drawn ? size_t(size) : 0;
        return set.SetScanRoiMask(roi, drawn ? mask : nullptr, bytes, left, top, width, height, startZ, endZ)
                   ? S_OK
                   : E_INVALIDARG;
      },
      {&Ops::ApplyScanRegions});
}
