// The compatibility object: COM identity, bindings, record transfer, the
// record lists and the detector channel names.
#include "scan/compat/OldRastrion.h"

#include <strings.h>

#include <vector>

#include "platform/atl/CComModule.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "scan/compat/OldRecordTransfer.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"

using namespace yrel::scan::records;
using yrel::scan::compat::PackRecord;
using yrel::scan::compat::UnpackRecord;

namespace {

// COM's true has all bits set, hence -1 and not 1; clients that compare against VARIANT_TRUE
// depend on it.
constexpr VARIANT_BOOL kTrue = -1;
constexpr VARIANT_BOOL kFalse = 0;
VARIANT_BOOL Bool(bool value) { return value ? kTrue : kFalse; }

struct ChannelName {
  const char* name;
  int identifier;
};
// Names are compared without regard to case. The identifiers are the hardware model's keys, not
// detector indexes. ApplySpectral asks the model for 601 directly, so the "ChS" entry has to keep
// that number.
const ChannelName kChannelNames[] = {
    {"Ch1", 101},  {"Ch2", 102},  {"Ch3", 103},  {"Ch4", 104},  {"ChS1", 201}, {"ChS2", 202}, {"ChS3", 203},
    {"ChS4", 204}, {"ChS5", 205}, {"ChS6", 206}, {"ChS7", 207}, {"ChS8", 208}, {"ChS", 601},  {"ChD", 301},
    {"NDD4", 302}, {"NDD2", 401}, {"NDD3", 402}, {"ChM", 501},  {"Tv", 701},   {"TvR", 702},  {"TvG", 703},
    {"TvB", 704},
};

// Adds a zeroed record; the new index, or -1.
template <class Record>
LONG AddRecord(COwningPtrArray<Record>& list) {
  // Inserting at the current size appends, so the indexes clients already hold stay valid.
  const int index = list.GetSize();
  return list.InsertNew(index) ? index : -1;
}

}  // namespace

// The reference count starts at 1, so whoever creates the object already owns one reference and
// must release it.
COldRastrion::COldRastrion() {
  // A client may hold this object past its controller: the library stays
  // loaded while it lives.
  yrel::atl::LockModule();
  // Fields are addressed by byte offset: integers lie 4 bytes apart and reals 8. The loop ends are
  // inclusive, so a field of another width placed inside one of these ranges would be overwritten
  // with the wrong type.
  for (int offset = recording::SamplesPerLine; offset <= recording::InterpolationY; offset += 4)
    recording_.SetInt(offset, -1);
  for (int offset = recording::Reserved; offset <= recording::StopScanEvent; offset += 4) recording_.SetInt(offset, -1);
  for (int offset = recording::SpacingSample; offset <= recording::PositionBCCorrectionLast; offset += 8)
    recording_.SetReal(offset, -1.0);
  for (int offset : {int(recording::ZoomX), int(recording::ZoomY), int(recording::ZoomZ),
                     int(recording::StartScanTime), int(recording::StopScanTime)})
    recording_.SetReal(offset, -1.0);
}

COldRastrion::~COldRastrion() { yrel::atl::UnlockModule(); }

// Interfaces this object lacks are asked of the controller, and a pointer obtained that way is
// counted by whatever object the controller hands out, not here. Without a controller the answer
// is E_NOINTERFACE and a null pointer.
HRESULT COldRastrion::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IOldRastrion)) {
    *object = static_cast<IOldRastrion*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return controller_ ? controller_->QueryInterface(riid, object) : E_NOINTERFACE;
}

ULONG COldRastrion::AddRef() { return ++references_; }

ULONG COldRastrion::Release() {
  // The new count is kept in a local because the member is gone once the object has deleted
  // itself.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// The parameter set is fetched once, at binding time. An engine without a core leaves set_ null,
// so Bound() stays false until SetEngine is called again. A non-null set_ therefore implies a
// non-null engine_.
void COldRastrion::SetEngine(IScanEngineOperations* engine, CRITICAL_SECTION* lock) {
  engine_ = engine;
  lock_ = lock;
  set_ = engine && engine->HasCore() ? engine->CurrentSet() : nullptr;
}

// The range test comes before GetOrCreate, so a bad index from a client gives null and never
// reaches the creating call.
COldRecordTrack* COldRastrion::RecordTrack(LONG track) {
  return track >= 0 && track < tracks_.GetSize() ? tracks_.GetOrCreate(track) : nullptr;
}
const COldRecordTrack* COldRastrion::RecordTrack(LONG track) const {
  return track >= 0 && track < tracks_.GetSize() ? tracks_.GetAt(track) : nullptr;
}

// Works in two steps: the name gives an identifier, the identifier gives the model's index. "chs3"
// finds 203, and the model then says where that detector sits. The result belongs to the bound
// model, so it is looked up afresh and not stored in the records.
int COldRastrion::DetectorIndexFromName(const char* name) const {
  if (!engine_ || !name) return -1;
  const CScanHardwareModel* model = engine_->Model();
  if (!model) return -1;
  for (const ChannelName& entry : kChannelNames)
    if (strcasecmp(entry.name, name) == 0) return model->DetectorIndexFromIdentifier(entry.identifier);
  return -1;
}

// MultiplexOrder counts from 1 and p from 0, so p = 0 looks for order 1. Bleach tracks and a track
// named "Ratio1" are passed over even when their order matches. With duplicate orders the lowest
// record index wins.
int COldRastrion::FindRecordTrack(int p) const {
  for (int s = 0; s < tracks_.GetSize(); ++s) {
    const Track& record = tracks_.GetAt(s)->record;
    if (record.Int(track::MultiplexOrder) == p + 1 && record.Int(track::IsBleachTrack) == 0 &&
        strcasecmp(record.Name(track::TrackName).c_str(), "Ratio1") != 0)
      return s;
  }
  return -1;
}

// With several bleach tracks the first one counts; ApplyBleach translates no other.
int COldRastrion::FindBleachTrack() const {
  for (int s = 0; s < tracks_.GetSize(); ++s)
    if (tracks_.GetAt(s)->record.Int(track::IsBleachTrack) != 0) return s;
  return -1;
}

// Tracks.
HRESULT COldRastrion::TrackAdd(LONG* index) {
  if (!index) return E_FAIL;
  // The size before insertion is the index of the appended track. Nothing is applied here; the new
  // record reaches the parameter set at the next ApplyRecords.
  const int t = tracks_.GetSize();
  if (!tracks_.InsertNew(t)) return E_FAIL;
  *index = t;
  return S_OK;
}

HRESULT COldRastrion::TrackDelete(LONG track, VARIANT_BOOL* ok) {
  // Whether the track existed is reported through ok alone; the call returns S_OK either way.
  // Parameter-set tracks find their records by MultiplexOrder, so a deletion does not by itself
  // relink the remaining tracks.
  const bool existed = tracks_.RemoveAt(track) != 0;
  if (ok) *ok = Bool(existed);
  ApplyRecords();
  return S_OK;
}

HRESULT COldRastrion::TracksDeleteAll(VARIANT_BOOL* ok) {
  tracks_.SetSize(0);
  // With no records left, ApplyRecords switches off acquisition on every parameter-set track. Here
  // ok reports the result of that apply, unlike TrackDelete, where it tells whether the record
  // existed.
  const int applied = ApplyRecords();
  if (ok) *ok = Bool(applied != 0);
  return S_OK;
}

// Channel lists of a track: add, delete, delete all, plain set and get.
#define OLD_CHANNEL_LIST(Kind, member, isData)                                                  \
  HRESULT COldRastrion::Kind##Add(LONG track, LONG* index) {                                    \
    COldRecordTrack* t = RecordTrack(track);                                                    \
    if (!index) return E_FAIL;                                                                  \
    *index = t ? AddRecord(t->member) : -1;                                                     \
    if (t && isData) t->ratioOfDataChannel.SetSize(t->data.GetSize());                            \
    return *index >= 0 ? S_OK : E_FAIL;                                                         \
  }                                                                                             \
  HRESULT COldRastrion::Kind##Delete(LONG track, LONG channel, VARIANT_BOOL* ok) {              \
    COldRecordTrack* t = RecordTrack(track);                                                    \
    const bool existed = t && t->member.RemoveAt(channel);                                      \
    if (existed && isData) t->ratioOfDataChannel.RemoveAt(channel);                                \
    if (ok) *ok = Bool(existed);                                                                \
    ApplyRecords();                                                                             \
    return S_OK;                                                                                \
  }                                                                                             \
  HRESULT COldRastrion::Kind##sDeleteAll(LONG track, VARIANT_BOOL* ok) {                        \
    if (COldRecordTrack* t = RecordTrack(track)) {                                              \
      t->member.SetSize(0);                                                                     \
      if (isData) t->ratioOfDataChannel.SetSize(0);                                                  \
    }                                                                                           \
    const int applied = ApplyRecords();                                                         \
    if (ok) *ok = Bool(applied != 0);                                                           \
    return S_OK;                                                                                \
  }

// The last argument is true just for data channels: their list runs parallel to
// ratioOfDataChannel, so adding and deleting must touch both. Adding does not apply the records,
// while deleting does.
OLD_CHANNEL_LIST(IlluminationChannel, illumination, false)
OLD_CHANNEL_LIST(DetectionChannel, detection, false)
OLD_CHANNEL_LIST(BeamSplitter, splitters, false)
OLD_CHANNEL_LIST(DataChannel, data, true)
#undef OLD_CHANNEL_LIST

// A stored record at an index within its list, or null.
template <class Record>
static Record* Stored(COwningPtrArray<Record>& list, LONG index) {
  return index >= 0 && index < list.GetSize() ? list.GetOrCreate(index) : nullptr;
}

// The client's values go straight into the stored record, and ApplyRecords then translates all
// records, not just this one. While the hardware is locked ApplyRecords returns 1 untranslated, so
// the call still gives S_OK and the values wait for a later apply.
HRESULT COldRastrion::IlluminationChannelSet(LONG track, LONG channel, VARIANT parameters) {
  COldRecordTrack* t = RecordTrack(track);
  Illumination* target = t ? Stored(t->illumination, channel) : nullptr;
  const HRESULT unpacked = UnpackRecord(parameters, target);
  if (FAILED(unpacked)) return unpacked;
  return ApplyRecords() ? S_OK : E_FAIL;
}
HRESULT COldRastrion::IlluminationChannelGet(LONG track, LONG channel, VARIANT* parameters) {
  const COldRecordTrack* t = RecordTrack(track);
  // A missing track is answered with a default-built record, not with an error.
  return PackRecord(t ? *t->illumination.GetAt(channel) : Illumination{}, parameters);
}
// The record names its detector, and ApplyDetectors resolves that name on each apply, so writing a
// different name moves the settings to another detector.
HRESULT COldRastrion::DetectionChannelSet(LONG track, LONG channel, VARIANT parameters) {
  COldRecordTrack* t = RecordTrack(track);
  Detection* target = t ? Stored(t->detection, channel) : nullptr;
  const HRESULT unpacked = UnpackRecord(parameters, target);
  if (FAILED(unpacked)) return unpacked;
  return ApplyRecords() ? S_OK : E_FAIL;
}
HRESULT COldRastrion::BeamSplitterSet(LONG track, LONG splitter, VARIANT parameters) {
  COldRecordTrack* t = RecordTrack(track);
  Splitter* target = t ? Stored(t->splitters, splitter) : nullptr;
  const HRESULT unpacked = UnpackRecord(parameters, target);
  if (FAILED(unpacked)) return unpacked;
  return ApplyRecords() ? S_OK : E_FAIL;
}
HRESULT COldRastrion::BeamSplitterGet(LONG track, LONG splitter, VARIANT* parameters) {
  const COldRecordTrack* t = RecordTrack(track);
  return PackRecord(t ? *t->splitters.GetAt(splitter) : Splitter{}, parameters);
}

// Timers and markers.
HRESULT COldRastrion::TimerAdd(LONG* index) {
  // Testing set_ is enough to use engine_ below, since SetEngine takes the set from the engine.
  if (!index || !set_) return E_FAIL;
  *index = AddRecord(timers_);
  if (*index < 0) return E_FAIL;
  // The count comes from the record list, which keeps record index and parameter-set index the
  // same for TimerSet and TimerDelete.
  set_->SetTimerCount(timers_.GetSize(), false);
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::TimerSet(LONG index, VARIANT parameters) {
  if (!Bound() || !engine_->HasCore()) return E_FAIL;
  Timer* target = Stored(timers_, index);
  const HRESULT unpacked = UnpackRecord(parameters, target);
  // This return must stay ahead of the setters, which dereference target; Stored gives null for an
  // index outside the list.
  if (FAILED(unpacked)) return unpacked;
  set_->SetTimerTriggerIn(index, target->Int(timer::TriggerIn));
  set_->SetTimerTriggerOut(index, target->Int(timer::TriggerOut));
  set_->SetTimerTimeInterval(index, target->Real(timer::TimeInterval));
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::TimerGet(LONG index, VARIANT* parameters) { return PackRecord(*timers_.GetAt(index), parameters); }

HRESULT COldRastrion::TimerDelete(LONG index, VARIANT_BOOL* ok) {
  if (!Bound()) return E_FAIL;
  const bool existed = index >= 0 && index < timers_.GetSize();
  if (existed) {
    // Closes the gap by moving later timers down one place. With 4 timers and index 1, timer 2
    // goes to 1 and 3 to 2, then the count becomes 3. Going upwards reads each timer before it is
    // overwritten. Each field is copied separately, so a field added to TimerSet needs a copy here
    // too.
    for (int i = index; i + 1 < set_->GetTimerCount(); ++i) {
      set_->SetTimerTriggerIn(i, set_->GetTimerTriggerIn(i + 1));
      set_->SetTimerTriggerOut(i, set_->GetTimerTriggerOut(i + 1));
      set_->SetTimerTimeInterval(i, set_->GetTimerTimeInterval(i + 1));
    }
    // The count shrinks only after the move, because the loop still has to read the last timer.
    set_->SetTimerCount(set_->GetTimerCount() - 1, false);
    timers_.RemoveAt(index);
  }
  // An index outside the list changes nothing, but the time series settings are applied all the
  // same, and the return value tells how that went.
  if (ok) *ok = Bool(existed);
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::TimersDeleteAll(VARIANT_BOOL* ok) {
  // The records go even when the bindings are missing.
  timers_.SetSize(0);
  if (!Bound() || !engine_->HasCore()) return E_FAIL;
  set_->SetTimerCount(0, false);
  // Written only once the bindings are known to be there; on the earlier failure ok is left
  // untouched.
  if (ok) *ok = kTrue;
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::MarkerAdd(LONG* index) {
  if (!index || !set_) return E_FAIL;
  *index = AddRecord(markers_);
  if (*index < 0) return E_FAIL;
  // As with timers, the list length sets the count, so both sides share one index.
  set_->SetMarkerCount(markers_.GetSize(), false);
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::MarkerSet(LONG index, VARIANT parameters) {
  if (!Bound()) return E_FAIL;
  Marker* target = Stored(markers_, index);
  const HRESULT unpacked = UnpackRecord(parameters, target);
  if (FAILED(unpacked)) return unpacked;
  // A successful unpack is needed first, as target may be null for an unknown index.
  set_->SetMarkerTriggerIn(index, target->Int(marker::TriggerIn));
  set_->SetMarkerTriggerOut(index, target->Int(marker::TriggerOut));
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::MarkerGet(LONG index, VARIANT* parameters) {
  return PackRecord(*markers_.GetAt(index), parameters);
}

HRESULT COldRastrion::MarkerDelete(LONG index, VARIANT_BOOL* ok) {
  if (!Bound()) return E_FAIL;
  const bool existed = index >= 0 && index < markers_.GetSize();
  if (existed) {
    // Same downward move as in TimerDelete, for the two trigger fields: with 3 markers and index
    // 0, marker 1 goes to 0 and 2 to 1, leaving 2.
    for (int i = index; i + 1 < set_->GetMarkerCount(); ++i) {
      set_->SetMarkerTriggerIn(i, set_->GetMarkerTriggerIn(i + 1));
      set_->SetMarkerTriggerOut(i, set_->GetMarkerTriggerOut(i + 1));
    }
    set_->SetMarkerCount(set_->GetMarkerCount() - 1, false);
    markers_.RemoveAt(index);
  }
  if (ok) *ok = Bool(existed);
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}

HRESULT COldRastrion::MarkersDeleteAll(VARIANT_BOOL* ok) {
  // Unlike TimersDeleteAll, missing bindings end the call before the records are dropped.
  if (!Bound() || !engine_->HasCore()) return E_FAIL;
  markers_.SetSize(0);
  set_->SetMarkerCount(0, false);
  if (ok) *ok = kTrue;
  return engine_->ApplyTimeSeriesSettings() ? S_OK : E_FAIL;
}
