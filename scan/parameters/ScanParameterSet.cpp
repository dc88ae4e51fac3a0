/*
 * Holds the parameters of a scan as plain fields and lists, and gives indexed access to them. Most
 * accessors go through a lookup that returns null for a bad index; a getter then returns a neutral
 * value such as 0, -1 or false, and a setter returns false and changes nothing. Lists must be
 * sized with their count setters first, since the element setters do not lengthen them. On top of
 * this lie the usage rules, which follow ratio channels to the tracks and detectors they read.
 * Invalidate resets the set and CopyFrom fills it from another.
 */
#include "scan/parameters/ScanParameterSet.h"

#include <new>

namespace {

// Sets the length of a list. With unset, only the elements added by this call are put to their
// unset markers: growing from 2 to 5 unsets 2, 3 and 4, and the first two keep their values. When
// the list shrinks, the loop has nothing to run over.
template <class T>
bool Resize(COwningPtrArray<T>& array, int count, bool unset) {
  const int before = array.GetSize();
  if (!array.SetSize(count)) return false;
  if (unset)
    for (int i = before; i < array.GetSize(); ++i) array.GetOrCreate(i)->Unset();
  return true;
}

// Returns true on each call, which lets a getter chain it with && after its null check.
bool CopyName(const CSafeString& name, CSafeString& out) {
  out = name;
  return true;
}

// Null and empty text both clear the name and count as success; false comes only from a failed
// Assign.
bool AssignName(CSafeString& name, const char* text) {
  if (!text || !*text) {
    name.Empty();
    return true;
  }
  return name.Assign(text) != 0;
}

// A ratio channel has two sources, so the pair accessors accept 0 and 1 only.
bool ValidSource(int s) { return s == 0 || s == 1; }

}  // namespace

// Element lookups: null outside the arrays.
const CScanTrack* CScanParameterSet::Track(int t) const {
  return t >= 0 && t < tracks_.GetSize() ? tracks_.GetAt(t) : nullptr;
}
// The non-const lookup fetches through GetOrCreate, the const one above through GetAt. The index
// is tested first in both, so neither lengthens the list.
CScanTrack* CScanParameterSet::Track(int t) { return t >= 0 && t < tracks_.GetSize() ? tracks_.GetOrCreate(t) : nullptr; }

// The nested lookups start from the level above, so a bad track index ends as null here without a
// test of its own.
const CScanDetector* CScanParameterSet::Detector(int t, int d) const {
  const CScanTrack* track = Track(t);
  return track && d >= 0 && d < track->Detectors.GetSize() ? track->Detectors.GetAt(d) : nullptr;
}
CScanDetector* CScanParameterSet::Detector(int t, int d) {
  CScanTrack* track = Track(t);
  return track && d >= 0 && d < track->Detectors.GetSize() ? track->Detectors.GetOrCreate(d) : nullptr;
}

const CAttenuatorSetting* CScanParameterSet::Attenuator(int t, int a) const {
  const CScanTrack* track = Track(t);
  return track && a >= 0 && a < track->Attenuators.GetSize() ? track->Attenuators.GetAt(a) : nullptr;
}
CAttenuatorSetting* CScanParameterSet::Attenuator(int t, int a) {
  CScanTrack* track = Track(t);
  return track && a >= 0 && a < track->Attenuators.GetSize() ? track->Attenuators.GetOrCreate(a) : nullptr;
}

// Goes through three levels, track, detector and range; a miss at any of them gives null.
const CZovWavelengthRange* CScanParameterSet::Range(int t, int d, int r) const {
  const CScanDetector* detector = Detector(t, d);
  return detector && r >= 0 && r < detector->Ranges.GetSize() ? detector->Ranges.GetAt(r) : nullptr;
}
CZovWavelengthRange* CScanParameterSet::Range(int t, int d, int r) {
  CScanDetector* detector = Detector(t, d);
  return detector && r >= 0 && r < detector->Ranges.GetSize() ? detector->Ranges.GetOrCreate(r) : nullptr;
}

// Makes the const and the non-const lookup for a list held directly by the set, with the same
// index rule as Track.
#define SCAN_LIST_LOOKUP(Type, Name, member)                                                                 \
  const Type* CScanParameterSet::Name(int i) const {                                                         \
    return i >= 0 && i < member.GetSize() ? member.GetAt(i) : nullptr;                                       \
  }                                                                                                          \
  Type* CScanParameterSet::Name(int i) { return i >= 0 && i < member.GetSize() ? member.GetOrCreate(i) : nullptr; }
SCAN_LIST_LOOKUP(CRatioChannel, Ratio, ratios_)
SCAN_LIST_LOOKUP(CTimeSeriesMarker, Marker, markers_)
SCAN_LIST_LOOKUP(CTimeSeriesTimer, Timer, timers_)
SCAN_LIST_LOOKUP(CBleachSetting, Bleach, bleaches_)
SCAN_LIST_LOOKUP(CTimeStage, Stage, stages_)
#undef SCAN_LIST_LOOKUP

bool CScanParameterSet::GetScanObjective(CSafeString& out) const { return CopyName(objective_, out); }
bool CScanParameterSet::SetScanObjective(const char* name) { return AssignName(objective_, name); }

// Tracks.
bool CScanParameterSet::SetTrackCount(int count, bool unset) { return Resize(tracks_, count, unset); }

// For a bad track index the output text stays as it was. A track without a name gives true and an
// empty text, so a caller that wants a real name tests both.
bool CScanParameterSet::GetCondensorRevolver(int t, CSafeString& out) const {
  const CScanTrack* track = Track(t);
  return track && CopyName(track->CondensorRevolver, out);
}
bool CScanParameterSet::SetCondensorRevolver(int t, const char* name) {
  CScanTrack* track = Track(t);
  return track && AssignName(track->CondensorRevolver, name);
}
bool CScanParameterSet::GetTubeLens(int t, CSafeString& out) const {
  const CScanTrack* track = Track(t);
  return track && CopyName(track->TubeLens, out);
}
bool CScanParameterSet::SetTubeLens(int t, const char* name) {
  CScanTrack* track = Track(t);
  return track && AssignName(track->TubeLens, name);
}

// Counts by the track's own flag alone; unlike IsTrackUsed, it leaves out tracks that are needed
// only as ratio sources.
int CScanParameterSet::GetTrackAcquireSize() const {
  int n = 0;
  for (int t = 0; t < tracks_.GetSize(); ++t)
    if (tracks_.GetAt(t)->TrackAcquire) ++n;
  return n;
}

// Maps the n-th acquired track, counted from 0, to its index in the list, or gives -1 when there
// are fewer. With flags 0, 1, 1 and n = 1, track 1 lowers n to 0 and track 2 is returned.
int CScanParameterSet::GetTrackAcquireIndex(int n) const {
  if (n < 0) return -1;
  // The decrement stands after the flag test so that n drops only at acquired tracks; placed
  // first, it would count the skipped ones too.
  for (int t = 0; t < tracks_.GetSize(); ++t)
    if (tracks_.GetAt(t)->TrackAcquire && n-- == 0) return t;
  return -1;
}

// Detectors.
int CScanParameterSet::GetDetectorCount(int t) const {
  // -1 marks a missing track, 0 a track without detectors; a loop that runs up to this count does
  // nothing in either case.
  const CScanTrack* track = Track(t);
  return track ? track->Detectors.GetSize() : -1;
}
bool CScanParameterSet::SetDetectorCount(int t, int count, bool unset) {
  CScanTrack* track = Track(t);
  return track && Resize(track->Detectors, count, unset);
}
bool CScanParameterSet::GetDetectorFilter(int t, int d, CSafeString& out) const {
  const CScanDetector* detector = Detector(t, d);
  return detector && CopyName(detector->DetectorFilter, out);
}
bool CScanParameterSet::SetDetectorFilter(int t, int d, const char* name) {
  CScanDetector* detector = Detector(t, d);
  return detector && AssignName(detector->DetectorFilter, name);
}

// Looks at the detector flags only, whether or not the track itself is acquired.
int CScanParameterSet::GetDetectorAcquireSize(int t) const {
  const CScanTrack* track = Track(t);
  if (!track) return -1;
  int n = 0;
  for (int d = 0; d < track->Detectors.GetSize(); ++d)
    if (track->Detectors.GetAt(d)->DetectorAcquire) ++n;
  return n;
}

// Counts like GetTrackAcquireIndex, but over the detectors of one track.
int CScanParameterSet::GetDetectorAcquireIndex(int t, int n) const {
  const CScanTrack* track = Track(t);
  if (!track || n < 0) return -1;
  for (int d = 0; d < track->Detectors.GetSize(); ++d)
    if (track->Detectors.GetAt(d)->DetectorAcquire && n-- == 0) return d;
  return -1;
}

// Spectral ranges.
int CScanParameterSet::GetZovWavelengthCount(int t, int d) const {
  const CScanDetector* detector = Detector(t, d);
  return detector ? detector->Ranges.GetSize() : -1;
}
bool CScanParameterSet::SetZovWavelengthCount(int t, int d, int count, bool unset) {
  CScanDetector* detector = Detector(t, d);
  return detector && Resize(detector->Ranges, count, unset);
}
// 0.0 stands for a missing range as well as for a stored zero; GetZovWavelengthCount tells the two
// apart.
double CScanParameterSet::GetZovWavelengthStart(int t, int d, int r) const {
  const CZovWavelengthRange* range = Range(t, d, r);
  return range ? range->Start : 0.0;
}
double CScanParameterSet::GetZovWavelengthEnd(int t, int d, int r) const {
  const CZovWavelengthRange* range = Range(t, d, r);
  return range ? range->End : 0.0;
}
// Start and End are set by separate calls, so between the two a range can hold a new start with an
// old end.
bool CScanParameterSet::SetZovWavelengthStart(int t, int d, int r, double metres) {
  CZovWavelengthRange* range = Range(t, d, r);
  if (!range) return false;
  range->Start = metres;
  return true;
}
bool CScanParameterSet::SetZovWavelengthEnd(int t, int d, int r, double metres) {
  CZovWavelengthRange* range = Range(t, d, r);
  if (!range) return false;
  range->End = metres;
  return true;
}

// Attenuators and beam splitters.
int CScanParameterSet::GetAttenuatorCount(int t) const {
  const CScanTrack* track = Track(t);
  return track ? track->Attenuators.GetSize() : -1;
}
bool CScanParameterSet::SetAttenuatorCount(int t, int count, bool unset) {
  CScanTrack* track = Track(t);
  return track && Resize(track->Attenuators, count, unset);
}
// The splitter count is the length of the track's list of filter names.
int CScanParameterSet::GetBeamSplitterCount(int t) const {
  const CScanTrack* track = Track(t);
  return track ? track->BeamSplitterFilters.GetSize() : -1;
}
bool CScanParameterSet::SetBeamSplitterCount(int t, int count, bool) {
  // A filter name has no unset state but the empty text it starts with.
  CScanTrack* track = Track(t);
  // A negative count is taken as 0 and empties the list.
  return track && track->BeamSplitterFilters.SetSize(count < 0 ? 0 : count);
}
// The list holds names, not settings objects, so the index is checked here instead of in a lookup
// method.
bool CScanParameterSet::GetBeamSplitterFilter(int t, int s, CSafeString& out) const {
  const CScanTrack* track = Track(t);
  if (!track || s < 0 || s >= track->BeamSplitterFilters.GetSize()) return false;
  out = track->BeamSplitterFilters.GetAt(s);
  return true;
}
bool CScanParameterSet::SetBeamSplitterFilter(int t, int s, const char* name) {
  CScanTrack* track = Track(t);
  if (!track || s < 0 || s >= track->BeamSplitterFilters.GetSize()) return false;
  // The text is built in a local first, so a failed assignment leaves the stored filter unchanged.
  CSafeString text;
  if (!AssignName(text, name)) return false;
  // The index was checked against the size above, so this replaces an entry and does not lengthen
  // the list.
  return track->BeamSplitterFilters.SetAtGrow(s, text) != 0;
}

// Ratio channels.
bool CScanParameterSet::SetRatioCount(int count, bool unset) { return Resize(ratios_, count, unset); }

// Constants are numbered from 0 to kConstants - 1. Outside that range, or without the channel, the
// read gives 0.0 and the write below fails.
double CScanParameterSet::GetRatioConstant(int r, int k) const {
  const CRatioChannel* ratio = Ratio(r);
  return ratio && k >= 0 && k < CRatioChannel::kConstants ? ratio->Constants[k] : 0.0;
}
bool CScanParameterSet::SetRatioConstant(int r, int k, double value) {
  CRatioChannel* ratio = Ratio(r);
  if (!ratio || k < 0 || k >= CRatioChannel::kConstants) return false;
  ratio->Constants[k] = value;
  return true;
}

// Makes the getter and setter of a two-entry member of CRatioChannel. Name is both the member and,
// pasted after Get and Set, the method: RatioTrackSource yields GetRatioTrackSource and
// SetRatioTrackSource. A read with a bad index gives 0, which can also be a stored value.
#define SCAN_RATIO_PAIR(Name)                                          \
  int CScanParameterSet::Get##Name(int r, int s) const {               \
    const CRatioChannel* ratio = Ratio(r);                             \
    return ratio && ValidSource(s) ? ratio->Name[s] : 0;               \
  }                                                                    \
  bool CScanParameterSet::Set##Name(int r, int s, int value) {         \
    CRatioChannel* ratio = Ratio(r);                                   \
    if (!ratio || !ValidSource(s)) return false;                       \
    ratio->Name[s] = value;                                            \
    return true;                                                       \
  }
SCAN_RATIO_PAIR(RatioChannelSource)
SCAN_RATIO_PAIR(RatioTrackSource)
SCAN_RATIO_PAIR(RatioFirstImages)
#undef SCAN_RATIO_PAIR

// Usage rules. A ratio channel is used by its flag or as the source of a
// used one; a chain that comes back to a channel on the path counts as not
// using it, so cycles end.
bool CScanParameterSet::RatioUsedVisiting(int r, std::vector<char>& visiting) const {
  // The search runs from r to the channels that read it, and on to their readers. Say channel 2
  // has its flag set and reads 1, and 1 reads 0: a call for 0 finds 1, the call for 1 finds 2, and
  // true comes back through both. The visiting vector needs one entry for each ratio channel.
  const CRatioChannel* ratio = Ratio(r);
  if (!ratio) return false;
  if (ratio->RatioUsed) return true;
  // Here r is already on the current path, so going round again adds nothing; without this test
  // two unflagged channels that read each other would recurse without end.
  if (visiting[size_t(r)]) return false;
  visiting[size_t(r)] = 1;
  bool used = false;
  for (int i = 0; i < ratios_.GetSize() && !used; ++i) {
    if (i == r) continue;
    const CRatioChannel* other = ratios_.GetAt(i);
    // A negative track source says that the channel source is the index of a ratio channel. With a
    // track source of 0 or more the same number is a detector index and must not match.
    bool names = false;
    for (int s = 0; s < 2; ++s)
      if (other->RatioTrackSource[s] < 0 && other->RatioChannelSource[s] == r) names = true;
    if (names && RatioUsedVisiting(i, visiting)) used = true;
  }
  // The mark is taken back on leaving, so it covers the current path only and another path may
  // still pass through r.
  visiting[size_t(r)] = 0;
  return used;
}

bool CScanParameterSet::IsRatioUsed(int r) const {
  // Keeps r inside the visiting vector, which is indexed without a further check.
  if (!Ratio(r)) return false;
  std::vector<char> visiting(size_t(ratios_.GetSize()), 0);
  return RatioUsedVisiting(r, visiting);
}

// A track is used in two ways: it is acquired and has at least one acquired detector, or a used
// ratio channel reads from it. An acquired track whose detectors are all off is therefore not used
// on its own account.
bool CScanParameterSet::IsTrackUsed(int t) const {
  const CScanTrack* track = Track(t);
  if (!track) return false;
  if (track->TrackAcquire)
    for (int d = 0; d < track->Detectors.GetSize(); ++d)
      if (track->Detectors.GetAt(d)->DetectorAcquire) return true;
  // The source comparison comes first, so the search in IsRatioUsed, which allocates its vector on
  // each call, runs only for channels that read this track.
  for (int r = 0; r < ratios_.GetSize(); ++r) {
    const CRatioChannel* ratio = ratios_.GetAt(r);
    if ((ratio->RatioTrackSource[0] == t || ratio->RatioTrackSource[1] == t) && IsRatioUsed(r)) return true;
  }
  return false;
}

// Applies the rules of IsTrackUsed to one detector; track and channel must match in the same
// source entry. In a used channel with track sources {0, -1} and channel sources {1, 2}, entry 0
// makes detector 1 of track 0 used, while entry 1 points at ratio channel 2 and matches no track.
bool CScanParameterSet::IsDetectorUsed(int t, int d) const {
  const CScanDetector* detector = Detector(t, d);
  if (!detector) return false;
  // The track exists at this point, since the detector was found through it.
  if (Track(t)->TrackAcquire && detector->DetectorAcquire) return true;
  for (int r = 0; r < ratios_.GetSize(); ++r) {
    const CRatioChannel* ratio = ratios_.GetAt(r);
    for (int s = 0; s < 2; ++s)
      if (ratio->RatioTrackSource[s] == t && ratio->RatioChannelSource[s] == d && IsRatioUsed(r)) return true;
  }
  return false;
}

// True for a channel without its own flag that a flagged channel reads directly. Unlike
// IsRatioUsed it looks one step only: when 1 reads 0, 2 reads 1 and only 2 is flagged, the result
// is true for 1 and false for 0.
bool CScanParameterSet::IsRatioSourceOnly(int r) const {
  const CRatioChannel* ratio = Ratio(r);
  if (!ratio || ratio->RatioUsed) return false;
  for (int i = 0; i < ratios_.GetSize(); ++i) {
    const CRatioChannel* other = ratios_.GetAt(i);
    if (!other->RatioUsed) continue;
    for (int s = 0; s < 2; ++s)
      if (other->RatioTrackSource[s] < 0 && other->RatioChannelSource[s] == r) return true;
  }
  return false;
}

// Counts the flags only; channels used merely as a source of another are left out.
int CScanParameterSet::GetUsedRatioCount() const {
  int n = 0;
  for (int r = 0; r < ratios_.GetSize(); ++r)
    if (ratios_.GetAt(r)->RatioUsed) ++n;
  return n;
}

// Swaps the contents of two tracks and then redirects the ratio channels, so that each channel
// goes on reading the same settings under their new track index.
bool CScanParameterSet::ExchangeTracks(int first, int second) {
  if (!Track(first) || !Track(second)) return false;
  if (first == second) return true;
  CScanTrack* a = tracks_.GetOrCreate(first);
  CScanTrack* b = tracks_.GetOrCreate(second);
  // The list owns its elements by pointer; swap them through a spare track.
  CScanTrack spare;
  // The order matters: the first track is saved in the spare before the second overwrites it, and
  // the second then takes the saved copy.
  if (!spare.CopyFrom(*a) || !a->CopyFrom(*b) || !b->CopyFrom(spare)) return false;
  for (int r = 0; r < ratios_.GetSize(); ++r) {
    CRatioChannel* ratio = ratios_.GetOrCreate(r);
    for (int s = 0; s < 2; ++s) {
      // The else keeps an entry from being turned twice: when 0 and 2 are exchanged, a source of 0
      // becomes 2 and must not be turned back by the second test. Negative sources match neither
      // index and stay as they are.
      if (ratio->RatioTrackSource[s] == first)
        ratio->RatioTrackSource[s] = second;
      else if (ratio->RatioTrackSource[s] == second)
        ratio->RatioTrackSource[s] = first;
    }
  }
  return true;
}

// Regions and positions.
CScanRoiList* CScanParameterSet::GetScanRoiList() {
  // The list is made on first use; until then GetScanRoiMask gives null. With nothrow a lack of
  // memory ends as a null return, which callers have to test.
  if (!rois_) rois_.reset(new (std::nothrow) CScanRoiList());
  return rois_.get();
}

bool CScanParameterSet::SetScanRoiCount(int count) {
  CScanRoiList* list = GetScanRoiList();
  return list && list->SetSize(count);
}

// The region must already exist through SetScanRoiCount. The bits follow the rules of
// CRegionMask::Set, so a region whose Set fails is left empty and does not keep its former mask.
bool CScanParameterSet::SetScanRoiMask(int region, const void* bits, size_t size, int left, int top, int width,
                                       int height, int firstPlane, int lastPlane) {
  CScanRoiList* list = GetScanRoiList();
  if (!list || region < 0 || region >= list->GetSize()) return false;
  CRegionMask* mask = list->GetOrCreate(region);
  return mask && mask->Set(bits, size, left, top, width, height, firstPlane, lastPlane);
}

const CRegionMask* CScanParameterSet::GetScanRoiMask(int region) const {
  return rois_ && region >= 0 && region < rois_->GetSize() ? rois_->GetAt(region) : nullptr;
}

// An index outside the list gives a default CScannerPosition.
CScannerPosition CScanParameterSet::GetScannerPosition(int i) const {
  return i >= 0 && i < GetScannerPositionCount() ? positions_[size_t(i)] : CScannerPosition{};
}

bool CScanParameterSet::SetScannerPositions(const double* x, const double* y, int count) {
  // Both arrays must hold count values, and at least two positions are required; otherwise the
  // present list is kept.
  if (!x || !y || count < 2) return false;
  try {
    // The new positions are built aside and swapped in last, so running out of memory leaves the
    // old ones whole.
    std::vector<CScannerPosition> positions(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) positions[size_t(i)] = {x[i], y[i]};
    positions_.swap(positions);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Time series.
bool CScanParameterSet::SetMarkerCount(int count, bool unset) { return Resize(markers_, count, unset); }
bool CScanParameterSet::SetTimerCount(int count, bool unset) { return Resize(timers_, count, unset); }
bool CScanParameterSet::SetBleachCount(int count, bool unset) { return Resize(bleaches_, count, unset); }
bool CScanParameterSet::SetTimeStageCount(int count, bool unset) { return Resize(stages_, count, unset); }

int CScanParameterSet::GetBleachAttenuatorCount(int b) const {
  const CBleachSetting* bleach = Bleach(b);
  return bleach ? bleach->Attenuators.GetSize() : -1;
}
bool CScanParameterSet::SetBleachAttenuatorCount(int b, int count, bool unset) {
  CBleachSetting* bleach = Bleach(b);
  return bleach && Resize(bleach->Attenuators, count, unset);
}
// A missing bleach or attenuator reads as off.
int CScanParameterSet::GetBleachAttenuatorOn(int b, int a) const {
  const CBleachSetting* bleach = Bleach(b);
  return bleach && a >= 0 && a < bleach->Attenuators.GetSize() ? bleach->Attenuators.GetAt(a)->AttenuatorOn : 0;
}
bool CScanParameterSet::SetBleachAttenuatorOn(int b, int a, int on) {
  CBleachSetting* bleach = Bleach(b);
  if (!bleach || a < 0 || a >= bleach->Attenuators.GetSize()) return false;
  bleach->Attenuators.GetOrCreate(a)->AttenuatorOn = on;
  return true;
}
double CScanParameterSet::GetBleachAttenuatorTransmission(int b, int a) const {
  const CBleachSetting* bleach = Bleach(b);
  return bleach && a >= 0 && a < bleach->Attenuators.GetSize()
             ? bleach->Attenuators.GetAt(a)->AttenuatorTransmission
             : 0.0;
}
bool CScanParameterSet::SetBleachAttenuatorTransmission(int b, int a, double fraction) {
  CBleachSetting* bleach = Bleach(b);
  if (!bleach || a < 0 || a >= bleach->Attenuators.GetSize()) return false;
  bleach->Attenuators.GetOrCreate(a)->AttenuatorTransmission = fraction;
  return true;
}

// The mask belongs to the bleach; the caller may change it through the pointer but must not delete
// it.
CRegionMask* CScanParameterSet::GetBleachRoiMask(int b) {
  CBleachSetting* bleach = Bleach(b);
  return bleach ? bleach->RoiMask() : nullptr;
}

bool CScanParameterSet::SetBleachRoiMask(int b, const void* bits, size_t size, int left, int top, int width,
                                         int height) {
  CRegionMask* mask = GetBleachRoiMask(b);
  // A bleach region is not limited to some planes: 0 to 2147483647, the largest 32-bit int, makes
  // CoversPlane true for each plane from 0 up.
  return mask && mask->Set(bits, size, left, top, width, height, 0, 2147483647);
}

// Puts marker values into the numbers and empties the lists, so that what is not filled in later
// can be recognised. The marker differs by field, for instance -10000, -1, 0 or 1e20, so a reader
// has to test for the one its field uses.
void CScanParameterSet::Invalidate() {
  m_ScanDimensionX = m_ScanDimensionY = m_ScanDimensionZ = m_ScanDimensionT = m_ScanInterpolationY = 0;
  m_ScanScalingZ = -1.0;
  m_ScanRotation = m_ScanOffsetX = m_ScanOffsetY = m_ScanOffsetZ = -10000.0;
  objective_.Empty();
  m_ScanZoomX = m_ScanZoomY = -10000.0;
  m_ScanScanMode = eScanModeInvalid;
  m_ScanTimeSeries = -10000;
  m_ScanStackBrightnessCorrection = -10000;
  m_PositionFirst = m_PositionLast = 1e20;
  m_TimeSeriesIntervalIsTreatedAsPause = -10000;
  m_ScanBiDirectional = -10000;
  m_ScanTrackMultiplexType = eMultiplexTypeInvalid;
  m_ScanFilterMode = eFilterModeLine;
  m_ScanFilterMethod = eFilterMethodInvalid;
  m_ScanFilterSamplingNumber = -1;
  m_ScanPixelPeriod = -1.0;
  m_ScanBitsPerSample = 0;
  m_TimeSeriesStartTriggerIn = m_TimeSeriesStartTriggerOut = -1;
  m_TimeSeriesStartEvent = eTimeSeriesInvalid;
  m_TimeSeriesStartTime = m_TimeSeriesStartClockTime = -1.0;
  tracks_.SetSize(0);
  markers_.SetSize(0);
  ratios_.SetSize(0);
  timers_.SetSize(0);
  stages_.SetSize(0);
  bleaches_.SetSize(0);
  positions_.clear();
  // The region list is emptied but not deleted, so a pointer obtained from GetScanRoiList stays
  // valid.
  if (rois_) rois_->SetSize(0);
  m_ScanFitFramesizeToRoi = m_ScanUseScanRois = -10000;
  m_UseMaximumPossibleIntegrationTime = -1;
  m_DefaultIntegrationTimeRatio = -10000.0;
}

// Copies field by field, then list by list, so a field added to the class needs a line here too.
// Returns 0 on success and 1 when a part could not be copied, the reverse of the lists' own
// CopyFrom, where 0 means failure. A null source or this set itself changes nothing and gives 0.
int CScanParameterSet::CopyFrom(const CScanParameterSet* source) {
  if (!source || source == this) return 0;
  const CScanParameterSet& s = *source;
  m_ScanDimensionX = s.m_ScanDimensionX;
  m_ScanDimensionY = s.m_ScanDimensionY;
  m_ScanDimensionZ = s.m_ScanDimensionZ;
  m_ScanDimensionT = s.m_ScanDimensionT;
  m_ScanInterpolationY = s.m_ScanInterpolationY;
  m_ScanScalingZ = s.m_ScanScalingZ;
  m_ScanRotation = s.m_ScanRotation;
  m_ScanOffsetX = s.m_ScanOffsetX;
  m_ScanOffsetY = s.m_ScanOffsetY;
  m_ScanOffsetZ = s.m_ScanOffsetZ;
  m_ScanZoomX = s.m_ScanZoomX;
  m_ScanZoomY = s.m_ScanZoomY;
  m_ScanScanMode = s.m_ScanScanMode;
  m_ScanTimeSeries = s.m_ScanTimeSeries;
  m_TimeSeriesIntervalIsTreatedAsPause = s.m_TimeSeriesIntervalIsTreatedAsPause;
  m_ScanBiDirectional = s.m_ScanBiDirectional;
  m_ScanTrackMultiplexType = s.m_ScanTrackMultiplexType;
  m_ScanFilterMode = s.m_ScanFilterMode;
  m_ScanFilterMethod = s.m_ScanFilterMethod;
  m_ScanFilterSamplingNumber = s.m_ScanFilterSamplingNumber;
  m_ScanPixelPeriod = s.m_ScanPixelPeriod;
  m_ScanBitsPerSample = s.m_ScanBitsPerSample;
  m_TimeSeriesStartTriggerIn = s.m_TimeSeriesStartTriggerIn;
  m_TimeSeriesStartTriggerOut = s.m_TimeSeriesStartTriggerOut;
  m_TimeSeriesStartEvent = s.m_TimeSeriesStartEvent;
  m_TimeSeriesStartTime = s.m_TimeSeriesStartTime;
  m_TimeSeriesStartClockTime = s.m_TimeSeriesStartClockTime;
  m_ScanFitFramesizeToRoi = s.m_ScanFitFramesizeToRoi;
  m_ScanUseScanRois = s.m_ScanUseScanRois;
  m_ScanStackBrightnessCorrection = s.m_ScanStackBrightnessCorrection;
  m_PositionFirst = s.m_PositionFirst;
  m_PositionLast = s.m_PositionLast;
  m_UseMaximumPossibleIntegrationTime = s.m_UseMaximumPossibleIntegrationTime;
  m_DefaultIntegrationTimeRatio = s.m_DefaultIntegrationTimeRatio;
  m_CameraBinning = s.m_CameraBinning;
  m_CameraSuperSampling = s.m_CameraSuperSampling;
  m_CameraFrameWidth = s.m_CameraFrameWidth;
  m_CameraFrameHeight = s.m_CameraFrameHeight;
  m_CameraOffsetX = s.m_CameraOffsetX;
  m_CameraOffsetY = s.m_CameraOffsetY;

  // A failure is noted and the copying goes on, so the later lists are still tried; after a result
  // of 1 the set must not be taken for a full copy.
  int failed = 0;
  objective_ = s.objective_;
  if (!tracks_.CopyFrom(s.tracks_)) failed = 1;
  if (!ratios_.CopyFrom(s.ratios_)) failed = 1;
  if (!markers_.CopyFrom(s.markers_)) failed = 1;
  if (!timers_.CopyFrom(s.timers_)) failed = 1;
  if (!bleaches_.CopyFrom(s.bleaches_)) failed = 1;
  if (!stages_.CopyFrom(s.stages_)) failed = 1;
  // If the source never made a region list, one held here is emptied, as its old regions would
  // otherwise outlive the copy.
  if (s.rois_) {
    CScanRoiList* list = GetScanRoiList();
    if (!list || !list->CopyMasks(*s.rois_)) failed = 1;
  } else if (rois_) {
    rois_->SetSize(0);
  }
  // Copying the vector throws when memory runs out; this turns it into the same result as a failed
  // list.
  try {
    positions_ = s.positions_;
  } catch (const std::bad_alloc&) {
    failed = 1;
  }
  return failed;
}
