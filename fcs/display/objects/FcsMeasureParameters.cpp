/*
 * Keeps the settings of one measurement method in step across up to three places: the members, the
 * bound database row and the connected controller. A property write stores the value and its
 * column first; then, depending on its kind, AfterWrite stamps the method date and passes the
 * value on through PutToController, which does nothing when there is no controller. The auto-cut
 * setters take the same path with their own arithmetic between a threshold and its pair of
 * factors. The beam path, sample carrier and automation object are made on first use. The
 * remaining functions work on the members alone: correlation entries, channel counts, user and
 * time stamps, and the minimal set-up for an import.
 */
#include "fcs/display/objects/FcsMeasureParameters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "fcs/display/objects/OleFcsMeasureParameters.h"
#include "fcs/display/CorvistoResource.h"
#include "platform/base/Clock.h"
#include "platform/base/SystemTime.h"
#include "platform/com/OleDate.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

IMPLEMENT_DYNCREATE(CFcsMeasureParameters, CFcsDatabaseCommandTarget)

CFcsMeasureParameters::CFcsMeasureParameters()
    : CFcsDatabaseCommandTarget("FcsMethods", "IDMethodName"), MethodDateTime(LocalDateNow()) {}

CFcsMeasureParameters::~CFcsMeasureParameters() {
  if (m_automation) {
    // Clients that still hold the automation object find it detached.
    m_automation->Detach();
    // Gives up the reference held since creation; the automation object may outlive this one if
    // clients keep theirs, so Detach has to come first.
    m_automation->ExternalRelease();
  }
  CloseSubTables();
}

IDispatch* CFcsMeasureParameters::GetAutomationObject() {
  if (!m_automation) m_automation = new (std::nothrow) COleFcsMeasureParameters(this);
  // TRUE adds a reference for the caller, separate from the one m_automation keeps until the
  // destructor. After a failed allocation the next call tries again.
  return m_automation ? m_automation->GetIDispatch(TRUE) : nullptr;
}

// The caller owns the new, unbound object and must expect null when memory runs out.
IFcsRunParameters* CFcsMeasureParameters::CreateForRun() { return new (std::nothrow) CFcsMeasureParameters; }

double CFcsMeasureParameters::EncodeThreshold(LONG right, LONG left) {
  if (right <= 0 || left == 0) return 100.0;
  // The cast comes before the division: 7000 / 10000 in whole numbers would be 0, whereas here it
  // gives 0.7 and so 70 percent.
  return static_cast<double>(right) / left * 100.0;
}

namespace {

constexpr DWORD kMsgLeftFactorZero = kCategoryUserInput | IDS_FCS_LEFT_FACTOR_ZERO;

// The factor accessors read and write this threshold column too, so a factor pair passes through
// the row as a single percentage.
const char* ThresholdColumn(BOOL high) {
  return high ? "AutoCutThresholdHighIntensity" : "AutoCutThresholdLowIntensity";
}

}  // namespace

BOOL CFcsMeasureParameters::SetAutoCutThreshold(BOOL high, double threshold) {
  if (std::fabs(threshold) < 1e-50) threshold = 0.01;
  // Truncates to hundredths of a percent: 33.337 becomes 3333, which reads back as 33.33. This
  // first call still encodes with the old left factor; the threshold is settled only once the next
  // call has set left to 10000.
  const BOOL right = SetAutoCutThresholdFactor(high, TRUE, static_cast<LONG>(threshold * 100));
  return SetAutoCutThresholdFactor(high, FALSE, 10000) && right;
}

BOOL CFcsMeasureParameters::SetAutoCutThresholdFactor(BOOL high, BOOL right, LONG factor) {
  if (!right && factor == 0) {
    // right / 0 is no threshold: nothing infinite reaches the row, the
    // controller or a file.
    ReportMessage(kMsgLeftFactorZero);
    return FALSE;
  }
  LONG& r = high ? AutoCutThresholdFactorRightHighIntensity : AutoCutThresholdFactorRightLowIntensity;
  LONG& l = high ? AutoCutThresholdFactorLeftHighIntensity : AutoCutThresholdFactorLeftLowIntensity;
  (right ? r : l) = factor;
  double& threshold = high ? AutoCutThresholdHighIntensity : AutoCutThresholdLowIntensity;
  WriteDouble(threshold, EncodeThreshold(r, l), ThresholdColumn(high));
  UpdateMethodDateTime();
  const DISPID member = high ? (right ? dispid::kDispAutoCutThresholdFactorRightHighIntensity
                                      : dispid::kDispAutoCutThresholdFactorLeftHighIntensity)
                             : (right ? dispid::kDispAutoCutThresholdFactorRightLowIntensity
                                      : dispid::kDispAutoCutThresholdFactorLeftLowIntensity);
  // The controller receives the single factor that changed, not the percentage computed from the
  // pair.
  PutToController(member, CComVariant(factor));
  return TRUE;
}

LONG CFcsMeasureParameters::GetAutoCutThresholdFactor(BOOL high, BOOL right) {
  // A reference, so a value refreshed from the row also replaces the member.
  LONG& factor = high ? (right ? AutoCutThresholdFactorRightHighIntensity : AutoCutThresholdFactorLeftHighIntensity)
                      : (right ? AutoCutThresholdFactorRightLowIntensity : AutoCutThresholdFactorLeftLowIntensity);
  if (IsBound()) {
    // The -1 marks "nothing read": if it is still negative after the read, the member's own value
    // is returned.
    double stored = -1;
    ReadDouble(stored, ThresholdColumn(high));
    // The row keeps only the ratio, so a bound pair comes back on a base of 10000: factors 1 and 2
    // are stored as 50 percent and read as 5000 and 10000.
    if (stored >= 0) factor = right ? static_cast<LONG>(stored * 100) : 10000;
  }
  return factor;
}

double CFcsMeasureParameters::GetAutoCutThreshold(BOOL high) {
  if (IsBound()) {
    double stored = -1;
    ReadDouble(stored, ThresholdColumn(high));
    if (stored >= 0) return stored;
  }
  return high ? EncodeThreshold(AutoCutThresholdFactorRightHighIntensity, AutoCutThresholdFactorLeftHighIntensity)
              : EncodeThreshold(AutoCutThresholdFactorRightLowIntensity, AutoCutThresholdFactorLeftLowIntensity);
}

// ---- bound members ----

void CFcsMeasureParameters::PutToController(DISPID member, const CComVariant& value) {
  // 0 is the default of the write functions' controller argument and means that the value has no
  // controller member.
  if (member == 0) return;
  if (auto controller = Controller(false)) controller->Put(member, value);
}

void CFcsMeasureParameters::PutToControllerAt(DISPID member, LONG index, const CComVariant& value) {
  if (member == 0) return;
  if (auto controller = Controller(false)) controller->PutAt(member, index, value);
}

// Runs after the member and column are written, so a controller call that throws leaves the new
// value and date in place.
void CFcsMeasureParameters::AfterWrite(FcsWrite kind, DISPID controller, const CComVariant& value) {
  if (kind == FcsWrite::kPlain) return;
  UpdateMethodDateTime();
  if (kind == FcsWrite::kController) PutToController(controller, value);
}

void CFcsMeasureParameters::WriteMember(LONG& member, LONG value, const char* column, FcsWrite kind, DISPID controller) {
  WriteLong(member, value, column);
  AfterWrite(kind, controller, CComVariant(value));
}

void CFcsMeasureParameters::WriteMember(double& member, double value, const char* column, FcsWrite kind,
                                        DISPID controller) {
  WriteDouble(member, value, column);
  AfterWrite(kind, controller, CComVariant(value));
}

void CFcsMeasureParameters::WriteFlag(BOOL& member, BOOL value, const char* column, FcsWrite kind, DISPID controller) {
  WriteBool(member, value, column);
  // The comparison yields a bool, which makes the variant a VT_BOOL; a plain BOOL is an int and
  // would travel as a number.
  AfterWrite(kind, controller, CComVariant(member != FALSE));
}

// Text writes skip AfterWrite: they neither stamp the method date nor reach the controller.
BOOL CFcsMeasureParameters::WriteMember(CSafeString& member, const char* value, const char* column) {
  return WriteString(member, value, column);
}

void CFcsMeasureParameters::WriteDateMember(double& member, double value, const char* column) {
  WriteDate(member, value, column);
}

BOOL CFcsMeasureParameters::PutMethodName(const char* text) {
  CSafeString name;
  // Normalising a local copy leaves the current name untouched on failure. Unlike SetMethodName,
  // this takes null as an empty name, reports the failure and writes the column.
  if (!name.Assign(text ? text : "") || !NormalizeName(name)) return ReportOutOfMemory(), FALSE;
  return WriteString(m_methodName, name, "IDMethodName");
}

BOOL CFcsMeasureParameters::SetMethodName(const char* text) {
  CSafeString name;
  if (!name.Assign(text) || !NormalizeName(name)) return FALSE;
  m_methodName = name;
  return TRUE;
}

CFcsBeamPath* CFcsMeasureParameters::EnsureBeamPath() {
  if (!m_beamPath) {
    m_beamPath.reset(new (std::nothrow) CFcsBeamPath);
    if (!m_beamPath) return ReportOutOfMemory(), nullptr;
    m_beamPath->SetOwner(this);
    if (IsBound()) {
      // Bound: the beam path the method's row names.
      if (!m_beamPath->Open(m_access)) {
        // Dropping the unopened part lets the next call start afresh instead of returning a beam
        // path without its table.
        m_beamPath.reset();
        return nullptr;
      }
      CSafeString key;
      if (GetBeamPathKey(key) && !key.IsEmpty()) m_beamPath->SelectByName(key);
    }
  }
  return m_beamPath.get();
}

CFcsSampleCarrier* CFcsMeasureParameters::EnsureSampleCarrier() {
  if (!m_sampleCarrier) {
    m_sampleCarrier.reset(new (std::nothrow) CFcsSampleCarrier);
    if (!m_sampleCarrier) return ReportOutOfMemory(), nullptr;
    m_sampleCarrier->SetOwner(this);
  }
  return m_sampleCarrier.get();
}

BOOL CFcsMeasureParameters::HasController() {
  // A question, not a use: nothing is reported without a controller.
  IDispatch* controller = nullptr;
  if (!GetFcsController(&controller)) return FALSE;
  // GetFcsController hands over a reference, which must be given back even though only its
  // presence was asked for.
  controller->Release();
  return TRUE;
}

BOOL CFcsMeasureParameters::GetFcsController(IDispatch** controller) {
  if (!controller) return FALSE;
  *controller = nullptr;
  // A session that answers success but leaves the pointer null counts as having no controller.
  return m_session && m_session->GetController(controller) && *controller;
}

void CFcsMeasureParameters::UpdateMethodDateTime() {
  if (!IsBound()) return;
  WriteDate(MethodDateTime, LocalDateNow(), "MethodDateTime");
}

BOOL CFcsMeasureParameters::SetCorrelationEntry(LONG index, const FcsCorrelationRecord& entry) {
  FcsCorrelationRecord* record = m_correlations.GetRecord(index);
  if (!record) return FALSE;
  *record = entry;
  // With a skip start of 10, an end of 5 or 10 is replaced and 11 is kept. Only the list in memory
  // changes; no column, date or controller is touched.
  if (entry.FitSkipEndChannels == 0 || entry.FitSkipEndChannels <= entry.FitSkipStartChannels)
    record->FitSkipEndChannels = 2147483647;
  return TRUE;
}

LONG CFcsMeasureParameters::CountActiveCorrelations() const {
  LONG active = 0;
  for (int i = 0; i < m_correlations.GetSize(); ++i) active += m_correlations.GetRecord(i)->CorrelationChannelA > 0;
  return active;
}

// Works on the list as it stands, so GetUsedChannelCount loads it first. For channel pairs (1,0),
// (1,4) and (0,3) the highest is 4 and the result 2: channels 1 and 4 count once each, and the
// last pair is inactive.
LONG CFcsMeasureParameters::CountChannels() const {
  // Only active correlations (channel A above 0) count, and no channel
  // number below 1.
  auto active = [&](int i) { return m_correlations.GetRecord(i)->CorrelationChannelA > 0; };
  LONG highest = 0;
  for (int i = 0; i < m_correlations.GetSize(); ++i) {
    if (!active(i)) continue;
    const FcsCorrelationRecord* entry = m_correlations.GetRecord(i);
    highest = std::max({highest, entry->CorrelationChannelA, entry->CorrelationChannelB});
  }
  LONG used = 0;
  for (LONG channel = 1; channel <= highest; ++channel) {
    for (int i = 0; i < m_correlations.GetSize(); ++i) {
      const FcsCorrelationRecord* entry = m_correlations.GetRecord(i);
      if (active(i) && (entry->CorrelationChannelA == channel || entry->CorrelationChannelB == channel)) {
        ++used;
        // One match is enough; going on would count a channel again for each further entry that
        // names it.
        break;
      }
    }
  }
  return used;
}

void CFcsMeasureParameters::StampMeasureDateTime() { MeasureDateTime = LocalDateNow(); }

BOOL CFcsMeasureParameters::StampMeasureUser() {
  CSafeString user;
  // The name is fetched into a local first, so a failed lookup keeps the previous user.
  return GetUserName(user) && MeasureUser.Assign(user);
}

BOOL CFcsMeasureParameters::StampMethodUser() {
  CSafeString user;
  return GetUserName(user) && MethodUser.Assign(user);
}

BOOL CFcsMeasureParameters::GetDetectionChannelName(LONG channel, CSafeString& name) const {
  name.Empty();
  // Does not create a beam path: without one the answer is FALSE and the name stays empty.
  return m_beamPath && m_beamPath->GetEntryName(channel, name);
}

// Leaves one active correlation on channel 1 with no second channel, so both counting functions
// return 1, and a beam path with one entry to match. A failure part way keeps the steps already
// done.
BOOL CFcsMeasureParameters::PrepareForImport(LONG fitAverageType) {
  FitAverageType = fitAverageType;
  if (!m_correlations.SetCount(1)) return FALSE;
  FcsCorrelationRecord* entry = m_correlations.GetRecord(0);
  if (!entry) return FALSE;
  entry->CorrelationChannelA = 1;
  entry->CorrelationChannelB = 0;
  CFcsBeamPath* beamPath = EnsureBeamPath();
  return beamPath && beamPath->SetEntryCount(1);
}
