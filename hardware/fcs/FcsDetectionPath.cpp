/*
 * Turns entries of the beam path description into device moves: an entry is taken by index, its
 * device found by name, and a refused move goes to the error log. A bad index or an entry that
 * names nothing gives false without a report. Filter and splitter wheels move with the light held
 * off, by the main shutters in ApplyChannelFilterSets and by BlockIllumination in the methods for
 * one entry. SetChannelInUse only notes what is wanted; the wheel follows when
 * ApplyChannelFilterSets or ApplyDetectorFilter next runs, and both keep the entry's blocked mark
 * in step.
 */
#include "hardware/fcs/FcsDetectionPath.h"

#include <strings.h>

#include "hardware/core/FormatText.h"
#include "hardware/fcs/FcsController.h"
#include "hardware/fcs/FcsIllumination.h"
#include "hardware/light/CollimColl.h"
#include "hardware/light/FiltersetsColl.h"
#include "hardware/light/PinholeColl.h"
#include "hardware/light/ServoColl.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The wheels that ApplyChannelFilterSets passes over; "af1" counts as well as "AF1".
bool IsAdditionalWheel(const std::string& name) { return SameName(name, "AF1") || SameName(name, "AF2"); }

}  // namespace

CPinholeColl* CFcsDetectionPath::FindDetectorPinhole(long index) {
  const FcsDetector* detector = FcsListEntry(c_.Path().detectors, index);
  if (!detector || !CFcsDevices::Named(detector->pinholeName)) return nullptr;
  CPinholeColl* pinhole = CFcsDevices::Pinhole(detector->pinholeName);
  if (!pinhole) c_.Report(FormatText("Pinhole %s is inaccessible", detector->pinholeName.c_str()));
  return pinhole;
}

// The diameter comes in metres and the device takes micrometres, so 5e-5 is set as 50. A kind
// outside 0 to 3 does nothing and still gives true.
bool CFcsDetectionPath::SetPinholeStep(CPinholeColl* pinhole, const std::string& name, long kind, double value) {
  if (kind == 3) {
    const double micrometres = value * 1e6;
    if (!pinhole->SetDiameter(micrometres)) {
      c_.Report(FormatText("Pinhole %s can not set diameter to %.0lf \xC2\xB5m", name.c_str(), micrometres));
      return false;
    }
    return true;
  }
  static const char kRoles[3] = {'X', 'Y', 'Z'};
  if (kind < 0 || kind > 2) return true;
  // Drive steps are whole numbers; the fraction is cut off, so 12.9 becomes 12.
  const long steps = long(value);
  CServoColl* servo = pinhole->ServoOf(kRoles[kind]);
  if (!servo || !servo->WriteValue(int(steps))) {
    c_.Report(FormatText("Pinhole %s can not set position %c to %ld", name.c_str(), kRoles[kind], steps));
    return false;
  }
  return true;
}

// True says that the pinhole was found, not that its four values were taken; a refused value shows
// only in the error log.
bool CFcsDetectionPath::ApplyDetectorPinhole(long index) {
  CPinholeColl* pinhole = FindDetectorPinhole(index);
  if (!pinhole) return false;
  const FcsDetector* d = FcsListEntry(c_.Path().detectors, index);
  // Every value is tried, whatever the one before did.
  SetPinholeStep(pinhole, d->pinholeName, 3, d->pinholeDiameter);
  SetPinholeStep(pinhole, d->pinholeName, 0, d->pinholeX);
  SetPinholeStep(pinhole, d->pinholeName, 1, d->pinholeY);
  SetPinholeStep(pinhole, d->pinholeName, 2, d->pinholeZ);
  return true;
}

bool CFcsDetectionPath::SetPinholeValue(long index, long kind, double value, bool* set) {
  // Cleared first, so that the caller also reads false when the pinhole is not found.
  if (set) *set = false;
  CPinholeColl* pinhole = FindDetectorPinhole(index);
  if (!pinhole) return false;
  const bool done = SetPinholeStep(pinhole, FcsListEntry(c_.Path().detectors, index)->pinholeName, kind, value);
  if (set) *set = done;
  return true;
}

bool CFcsDetectionPath::SetChannelInUse(long index, bool inUse) {
  if (index < 0) return false;
  FcsList<FcsChannelFilterSet>& list = c_.Path().channelFilterSets;
  // The list grows on demand: index 3 on a list of two makes it four entries long. An index below
  // zero is refused before this, as the cast to size_t would make it huge.
  if (long(list.size()) <= index && !ResizeFcsList(list, index + 1)) return false;
  list[size_t(index)]->inUse = inUse ? 1 : 0;
  return true;
}

bool CFcsDetectionPath::ApplyChannelFilterSets() {
  FcsBeamPath& path = c_.Path();
  for (size_t i = 0; i < path.channelFilterSets.size(); ++i) {
    FcsChannelFilterSet& entry = *path.channelFilterSets[i];
    // Only a disagreement needs a move: in use but blocked, or not in use and still open. Wheels
    // that already stand right are not touched, and the light is not interrupted for them.
    const bool change = (entry.inUse && entry.blocked) || (!entry.inUse && !entry.blocked);
    if (!change || IsAdditionalWheel(entry.name)) continue;
    const FcsDetector* detector = nullptr;
    for (const auto& d : path.detectors)
      if (SameName(d->filterSet, entry.name)) {
        detector = d.get();
        break;
      }
    // Blocked when the channel is off, when no detector uses this filter set, or when the first
    // detector that does names no filter. Past this test detector is not null, which the selection
    // by filter name relies on.
    const bool block = !detector || !CFcsDevices::Named(detector->filterName) || !entry.inUse;
    CFiltersetsColl* wheel = CFcsDevices::FilterSet(entry.name);
    if (!wheel) continue;
    CFcsIllumination& light = c_.Illumination();
    // The state before the move is kept so that shutters which were closed on entry are not opened
    // afterwards.
    const bool open = light.MainShuttersOpen();
    light.SetMainShutters(false);
    Sleep(10);
    if (block) {
      if (!wheel->SelectBlockPosition())
        c_.Report(FormatText("Filterset %s can not move to block position", entry.name.c_str()));
      entry.blocked = 1;
    } else if (!wheel->SelectFilterfromName(detector->filterName)) {
      // The shutters stay closed until the light is next switched or applied.
      c_.Report(FormatText("Filterset %s has no filter %s", entry.name.c_str(), detector->filterName.c_str()));
      return false;
    } else {
      entry.blocked = 0;
    }
    if (open) {
      light.SetMainShutters(true);
      Sleep(10);
    }
    // Polls every 50 ms and gives up after about ten seconds; the remaining entries are then left
    // as they are.
    for (int waited = 0; wheel->IsBusy(); waited += 50) {
      if (waited > 10000) return false;
      Sleep(50);
    }
  }
  return true;
}

bool CFcsDetectionPath::ApplyDetectorFilter(long index) {
  FcsBeamPath& path = c_.Path();
  const FcsDetector* d = FcsListEntry(path.detectors, index);
  if (!d || !CFcsDevices::Named(d->filterSet) || !CFcsDevices::Named(d->filterName)) return false;
  CFiltersetsColl* wheel = CFcsDevices::FilterSet(d->filterSet);
  if (!wheel) {
    c_.Report(FormatText("Filterset %s is inaccessible", d->filterSet.c_str()));
    return false;
  }
  FcsChannelFilterSet* entry = nullptr;
  for (const auto& e : path.channelFilterSets)
    if (SameName(e->name, d->filterSet)) {
      entry = e.get();
      break;
    }
  // A filter set without a channel entry counts as in use, so its filter is selected; only an
  // entry that is switched off sends the wheel to the block position.
  const bool block = entry && !entry->inUse;
  CFcsIllumination& light = c_.Illumination();
  // Nothing returns between this call and the one that lifts the block, so the two stay paired;
  // the checks that can leave early all come before it.
  light.BlockIllumination(true);
  bool ok = true;
  if (block) {
    if (!wheel->SelectBlockPosition())
      c_.Report(FormatText("Filterset %s can not move to block position", d->filterSet.c_str()));
    entry->blocked = 1;
  } else if (!wheel->SelectFilterfromName(d->filterName)) {
    c_.Report(FormatText("Filterset %s has no filter %s", d->filterSet.c_str(), d->filterName.c_str()));
    ok = false;
  } else if (entry) {
    entry->blocked = 0;
  }
  // The move's block goes also when the filter was refused.
  light.BlockIllumination(false);
  return ok;
}

bool CFcsDetectionPath::ApplyBeamSplitter(long index) {
  const FcsBeamSplitter* b = FcsListEntry(c_.Path().beamSplitters, index);
  if (!b || !CFcsDevices::Named(b->filterSet) || !CFcsDevices::Named(b->filter)) return false;
  CFiltersetsColl* wheel = CFcsDevices::FilterSet(b->filterSet);
  if (!wheel) {
    c_.Report(FormatText("Beam splitter %s is inaccessible", b->filterSet.c_str()));
    return false;
  }
  CFcsIllumination& light = c_.Illumination();
  light.BlockIllumination(true);
  // The result is held back rather than returned at once, because the block on the light must be
  // lifted first, also after a refusal.
  const bool ok = wheel->SelectFilterfromName(b->filter);
  if (!ok) c_.Report(FormatText("Beam splitter %s has no splitter %s", b->filterSet.c_str(), b->filter.c_str()));
  light.BlockIllumination(false);
  return ok;
}

// Unlike the wheel moves this one does not hold the light off.
bool CFcsDetectionPath::ApplyCollimator(long index) {
  const FcsCollimator* entry = FcsListEntry(c_.Path().collimators, index);
  if (!entry || !CFcsDevices::Named(entry->name)) return false;
  CCollimColl* collimator = CFcsDevices::Collimator(entry->name);
  if (!collimator) {
    c_.Report(FormatText("Collimator %s is inaccessible", entry->name.c_str()));
    return false;
  }
  if (!collimator->WriteValue(entry->position)) {
    c_.Report(FormatText("Can not set Collimator %s to position %ld", entry->name.c_str(), entry->position));
    return false;
  }
  return true;
}

}  // namespace yrel::hardware
