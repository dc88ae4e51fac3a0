// The per-track members of CYrelScanParameters: tracks and, per track,
// detectors with their spectral ranges, attenuators and beam splitters.
#include <string>

#include "dataserver/foundation/SafeString.h"
#include "platform/com/Bstr.h"
#include "scan/automation/YrelScanParameters.h"
#include "scan/parameters/ScanParameterSet.h"

using Self = CYrelScanParameters;
using Set = CScanParameterSet;
using Ops = IScanSetupOperations;

namespace {

// An empty list has no valid index: with count 0 even index 0 fails.
bool InList(LONG index, int count) { return index >= 0 && index < count; }
bool HasTrack(const Set& set, LONG t) { return InList(t, set.GetTrackCount()); }
// The track is tested first and && stops there, so the set is not asked for the detector count of
// a track it does not have. The tests below keep the same order from the outer index to the inner
// one.
bool HasDetector(const Set& set, LONG t, LONG d) { return HasTrack(set, t) && InList(d, set.GetDetectorCount(t)); }
bool HasAttenuator(const Set& set, LONG t, LONG a) {
  return HasTrack(set, t) && InList(a, set.GetAttenuatorCount(t));
}
bool HasSplitter(const Set& set, LONG t, LONG s) {
  return HasTrack(set, t) && InList(s, set.GetBeamSplitterCount(t));
}
// Three levels deep: track, then detector, then range, each tested before the count of the next
// level is read.
bool HasRange(const Set& set, LONG t, LONG d, LONG r) {
  return HasDetector(set, t, d) && InList(r, set.GetZovWavelengthCount(t, d));
}

// Fills the out and in places of FIELD where the set and the member hold the value in the same
// form.
template <class T>
T Same(T value) {
  return value;
}
// Any nonzero BOOL is stored as 1, so the automation value -1 and a plain 1 end up the same.
int Flag(BOOL value) { return value ? 1 : 0; }

}  // namespace

// Lets a list with commas travel as one macro argument in parentheses. FIELD uses Args both ways:
// as they stand they form the call in the get, and stripped they leave room for the value in the
// put, as in SetDetectorVoltage(t, d, Same(value)).
#define UNPAREN(...) __VA_ARGS__

// A field at indices Params (passed on as Args): the get answers E_INVALIDARG
// unless `found` holds; the put leaves the index test to the set. out and in
// turn the set's value into the member's and back.
#define FIELD(Name, Field, Type, Params, Args, found, out, in, ...)                       \
  HRESULT Self::get_##Name(UNPAREN Params, Type* value) {                                 \
    return GetValue(value, [&](const Set& set, Type& result) {                            \
      if (!(found)) return E_INVALIDARG;                                                  \
      result = static_cast<Type>(out(set.Get##Field Args));                               \
      return S_OK;                                                                        \
    });                                                                                   \
  }                                                                                       \
  HRESULT Self::put_##Name(UNPAREN Params, Type value) {                                  \
    return PutValue(                                                                      \
        S_OK, [&](Set& set) { return Stored(set.Set##Field(UNPAREN Args, in(value))); }, \
        {__VA_ARGS__});                                                                   \
  }

// The group names what has to be applied after a put, which need not match the indices of the
// member: DetectorAcquire takes a detector index but is applied with the tracks.
#define TRACKS &Ops::ApplyTracks
#define DETECTORS &Ops::ApplyDetectors
#define ATTENUATORS &Ops::ApplyAttenuators
#define SPLITTERS &Ops::ApplyBeamSplitters

#define TRACK_FIELD(Name, Type) \
  FIELD(Name, Name, Type, (LONG t), (t), HasTrack(set, t), Same, Same, TRACKS)
// The group is left open here, while TRACK_FIELD and RANGE_FIELD fix theirs.
#define DETECTOR_FIELD(Name, Type, ...) \
  FIELD(Name, Name, Type, (LONG t, LONG d), (t, d), HasDetector(set, t, d), Same, Same, __VA_ARGS__)
// Takes two names because the member carries a Detector prefix that the accessor of the set lacks.
#define RANGE_FIELD(Name, Field)                                                                           \
  FIELD(Name, Field, double, (LONG t, LONG d, LONG r), (t, d, r), HasRange(set, t, d, r), Same, Same, \
        DETECTORS)

// The length of one of a track's lists.
#define TRACK_LIST_SIZE(Name, Count)                      \
  HRESULT Self::Name(LONG t, LONG* size) {                \
    return GetValue(size, [&](const Set& set, LONG& out) { \
      if (!HasTrack(set, t)) return E_INVALIDARG;         \
      out = set.Count(t);                                 \
      return S_OK;                                        \
    });                                                   \
  }

// Tracks. An index outside the list reads as not acquired.
FIELD(TrackAcquire, TrackAcquire, BOOL, (LONG t), (t), true, AutomationBool, Flag, TRACKS)
TRACK_FIELD(TrackCollimator1Position, LONG)
TRACK_FIELD(TrackCollimator2Position, LONG)
TRACK_FIELD(TrackZovCenterWavelength, double)
TRACK_FIELD(TrackCameraIntegrationTime, double)

HRESULT Self::GetTrackArraySize(LONG* size) {
  return GetValue(size, [](const Set& set, LONG& out) {
    out = set.GetTrackCount();
    return S_OK;
  });
}

HRESULT Self::GetTrackAcquireSize(LONG* size) {
  return GetValue(size, [](const Set& set, LONG& out) {
    out = set.GetTrackAcquireSize();
    return S_OK;
  });
}

HRESULT Self::GetTrackAcquireIndex(LONG n, LONG* track) {
  return GetValue(track, [&](const Set& set, LONG& out) {
    // No index test is made here: the set answers a negative number for an n it cannot serve, and
    // that becomes E_INVALIDARG.
    out = set.GetTrackAcquireIndex(n);
    return out < 0 ? E_INVALIDARG : S_OK;
  });
}

// A used ratio may name a track the list does not have: it counts as used.
HRESULT Self::IsTrackUsed(LONG t, BOOL* used) {
  // Has no failing index: a track outside the list is a valid question and reads as used or not
  // used.
  return GetValue(used, [&](const Set& set, BOOL& out) {
    bool named = set.IsTrackUsed(t);
    // The ratios are searched only for a track outside the list; for a listed one the answer of
    // the set stands. With 2 tracks and a used ratio whose second source names track 5, track 5
    // reads as used. The search stops at the first such ratio.
    for (int r = 0; r < set.GetRatioCount() && !named && !HasTrack(set, t); ++r)
      named = (set.GetRatioTrackSource(r, 0) == t || set.GetRatioTrackSource(r, 1) == t) && set.IsRatioUsed(r);
    out = AutomationBool(named);
    return S_OK;
  });
}

// Goes through PutValue although it is no property, so that the exchange is applied like any other
// put. Both indices reach the set untested, and its answer decides the result.
HRESULT Self::TrackExchange(LONG first, LONG second) {
  return PutValue(
      S_OK, [&](Set& set) { return Stored(set.ExchangeTracks(first, second)); }, {TRACKS});
}

// Detectors.
TRACK_LIST_SIZE(GetDetectorArraySize, GetDetectorCount)

HRESULT Self::GetDetectorAcquireSize(LONG t, LONG* size) {
  return GetValue(size, [&](const Set& set, LONG& out) {
    // The track is tested here because the size is passed on as it comes, with no value that is
    // read as a refusal.
    if (!HasTrack(set, t)) return E_INVALIDARG;
    out = set.GetDetectorAcquireSize(t);
    return S_OK;
  });
}

HRESULT Self::GetDetectorAcquireIndex(LONG t, LONG n, LONG* detector) {
  return GetValue(detector, [&](const Set& set, LONG& out) {
    // Neither t nor n is tested first; a negative answer covers a bad track as well as an n past
    // the end.
    out = set.GetDetectorAcquireIndex(t, n);
    return out < 0 ? E_INVALIDARG : S_OK;
  });
}

HRESULT Self::IsDetectorUsed(LONG t, LONG d, BOOL* used) {
  return GetValue(used, [&](const Set& set, BOOL& out) {
    // Stricter than IsTrackUsed: an unknown detector is an error and does not read as unused.
    if (!HasDetector(set, t, d)) return E_INVALIDARG;
    out = AutomationBool(set.IsDetectorUsed(t, d));
    return S_OK;
  });
}

// Unlike TrackAcquire, whose get accepts any index, this get refuses a detector that is not in the
// list.
FIELD(DetectorAcquire, DetectorAcquire, BOOL, (LONG t, LONG d), (t, d), HasDetector(set, t, d), AutomationBool,
      Flag, TRACKS)
DETECTOR_FIELD(DetectorVoltage, double, DETECTORS)
DETECTOR_FIELD(DetectorAmplifierGain, double, DETECTORS)
DETECTOR_FIELD(DetectorAmplifierOffset, double, DETECTORS)
DETECTOR_FIELD(DetectorPinholeDiameter, double, DETECTORS)
DETECTOR_FIELD(DetectorZovSpectralScanChannels, LONG, DETECTORS)
RANGE_FIELD(DetectorZovWavelengthStart, ZovWavelengthStart)
RANGE_FIELD(DetectorZovWavelengthEnd, ZovWavelengthEnd)

HRESULT Self::get_DetectorZovWavelengthArraySize(LONG t, LONG d, LONG* size) {
  return GetValue(size, [&](const Set& set, LONG& out) {
    if (!HasDetector(set, t, d)) return E_INVALIDARG;
    out = set.GetZovWavelengthCount(t, d);
    return S_OK;
  });
}

// A negative count is refused with the bad indices: it would empty the list.
HRESULT Self::put_DetectorZovWavelengthArraySize(LONG t, LONG d, LONG size) {
  // The sign test sits inside the store, so a negative size is answered after the attachment test
  // and through Stored, just like a bad index. Because && stops at it, the set never sees the
  // negative number. A size of 0 does reach the set.
  return PutValue(
      S_OK, [&](Set& set) { return Stored(size >= 0 && set.SetZovWavelengthCount(t, d, size, false)); },
      {DETECTORS});
}

// Filter names: range tests on both sides; the text goes through the ANSI
// code page.
namespace {

using HasEntry = bool (*)(const Set&, LONG, LONG);

// Read is a template parameter because the lambda passed in captures the set and the indices, and
// so cannot become a plain function pointer.
template <class Read>
HRESULT NameOut(const Set& set, LONG t, LONG i, HasEntry has, Read read, BSTR& out) {
  // Tested before the read, so that a false from read can be reported as a lack of memory and a
  // bad index keeps its own code.
  if (!has(set, t, i)) return E_INVALIDARG;
  CSafeString name;
  if (!read(name)) return E_OUTOFMEMORY;
  // On success out holds a new string, so a null here can only mean failure.
  out = yrel::com::BstrFromUtf8(static_cast<const char*>(name));
  return out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// The put tests the indices itself, where FIELD leaves them to the set: a false from Write is
// answered with E_OUTOFMEMORY, so a bad index has to be caught before it. The name is a local of
// the put because the store lambda refers to it during the call. A null value is refused by the
// verdict, while an empty string goes on to the set.
#define FILTER_NAME(Name, Read, Write, has, apply)                                                          \
  HRESULT Self::get_##Name(LONG t, LONG i, BSTR* value) {                                                  \
    return GetValue(value, [&](const Set& set, BSTR& out) {                                                \
      return NameOut(set, t, i, has, [&](CSafeString& name) { return set.Read(t, i, name); }, out);       \
    });                                                                                                    \
  }                                                                                                        \
  HRESULT Self::put_##Name(LONG t, LONG i, BSTR value) {                                                   \
    const std::string name = value ? yrel::com::BstrToUtf8(value) : std::string();                        \
    return PutValue(                                                                                       \
        value ? S_OK : E_INVALIDARG,                                                                       \
        [&](Set& set) {                                                                                    \
          if (!has(set, t, i)) return E_INVALIDARG;                                                        \
          return set.Write(t, i, name.c_str()) ? S_OK : E_OUTOFMEMORY;                                     \
        },                                                                                                 \
        {apply});                                                                                          \
  }

// The second index is the detector here and the beam splitter in the next entry; the has argument
// decides which list it is tested against.
FILTER_NAME(DetectorFilter, GetDetectorFilter, SetDetectorFilter, HasDetector, DETECTORS)
FILTER_NAME(BeamSplitterFilter, GetBeamSplitterFilter, SetBeamSplitterFilter, HasSplitter, SPLITTERS)

// Attenuators and beam splitters.
TRACK_LIST_SIZE(GetAttenuatorArraySize, GetAttenuatorCount)

FIELD(AttenuatorOn, AttenuatorOn, BOOL, (LONG t, LONG a), (t, a), HasAttenuator(set, t, a), AutomationBool, Flag,
      ATTENUATORS)
FIELD(AttenuatorTransmission, AttenuatorTransmission, double, (LONG t, LONG a), (t, a), HasAttenuator(set, t, a),
      Same, Same, ATTENUATORS)

TRACK_LIST_SIZE(GetBeamSplitterArraySize, GetBeamSplitterCount)
