/*
 * Keeps the load-reduction choices in the profile settings between loads: the session reads them
 * to fill its dialog and writes them back once the user has confirmed.
 */
#include "dataserver/session/RecordingFileOptions.h"

#include "dataserver/foundation/ProfileSettings.h"

namespace {
constexpr char kSection[] = "LoadReduction";
constexpr long kDefaultFactor = 2;
}  // namespace

void ReadLoadReductionSettings(CRecordingFileOptions& options) {
  using O = CRecordingFileOptions;
  // The factors are limited to 1 to 16.
  options.m_everyNthPixel = GetProfileLong(kSection, "EveryNthPixel", kDefaultFactor, O::kMinFactor, O::kMaxFactor);
  options.m_everyNthPlane = GetProfileLong(kSection, "EveryNthPlane", kDefaultFactor, O::kMinFactor, O::kMaxFactor);
  options.m_everyNthStack = GetProfileLong(kSection, "EveryNthStack", kDefaultFactor, O::kMinFactor, O::kMaxFactor);
  options.m_force8Bit = GetProfileLong(kSection, "Force8Bit", 0, 0, 1);
}

BOOL WriteLoadReductionSettings(const CRecordingFileOptions& options) {
  BOOL ok = WriteProfileLong(kSection, "EveryNthPixel", options.m_everyNthPixel);
  // The &= doesn't short-circuit, so after a failed write the remaining values are still written,
  // and the failure stays in ok.
  ok &= WriteProfileLong(kSection, "EveryNthPlane", options.m_everyNthPlane);
  ok &= WriteProfileLong(kSection, "EveryNthStack", options.m_everyNthStack);
  ok &= WriteProfileLong(kSection, "Force8Bit", options.m_force8Bit);
  return ok ? TRUE : FALSE;
}
