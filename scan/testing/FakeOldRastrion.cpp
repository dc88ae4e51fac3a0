/*
 * Answers the scan engine's COM interfaces from plain vectors and fields, so that tests can run
 * without hardware. Calls pass through Enter, which logs them and lets a test make one fail by
 * name. Tracks, channels, timers, markers and the recording block are byte records that the shared
 * Add, Delete, Set and Get helpers work on. Scan state comes from the scanning and bleaching flags
 * and, when one is attached, from grab. FakeHardwareInfo is a second interface object that
 * forwards to the same fake.
 */
#include "scan/testing/FakeOldRastrion.h"

#include <cstring>

namespace yrel::scan::testing {
namespace {

// The bytes of a one-dimensional VT_UI1 array with lower bound 0; false for anything else.
bool BytesOf(const VARIANT& v, Record& out) {
  // Checked before the array is touched: parray is meaningful only when vt says that the variant
  // holds an array.
  if (v.vt != (VT_ARRAY | VT_UI1) || v.parray == nullptr || SafeArrayGetDim(v.parray) != 1) return false;
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(v.parray, 1, &lower)) || lower != 0) return false;
  if (FAILED(SafeArrayGetUBound(v.parray, 1, &upper))) return false;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(v.parray, &data))) return false;
  // The upper bound is inclusive, so upper + 1 is the byte count. An empty array has upper -1 and
  // gives 0 bytes.
  out.assign(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + (upper + 1));
  // Gives back the lock that SafeArrayAccessData took; while it is held the caller could not
  // destroy the array.
  SafeArrayUnaccessData(v.parray);
  return true;
}

HRESULT ToVariant(const Record& bytes, VARIANT* out) {
  // The result stays VT_EMPTY until the array is filled, so a caller may clear it after a failure
  // too. On success the caller owns the array.
  VariantInit(out);
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (array == nullptr) return E_OUTOFMEMORY;
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  // An empty vector may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  SafeArrayUnaccessData(array);
  out->vt = VT_ARRAY | VT_UI1;
  out->parray = array;
  return S_OK;
}

}  // namespace

// The recording block exists from the start, zero filled and at its full size, so RecordingGet
// works before the first RecordingSet.
FakeOldRastrion::FakeOldRastrion() : recording(kRecordingBlockSize, 0) {}

// Counts log entries that begin with prefix. A short prefix takes in longer names as well: "Track"
// counts "TrackAdd", "TrackSet(0)" and "TracksDeleteAll", while "TrackSet(" counts that method
// alone. An empty prefix counts the whole log.
int FakeOldRastrion::CountCalls(const std::string& prefix) const {
  std::lock_guard<std::mutex> guard(callLock);
  int n = 0;
  for (const auto& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

bool FakeOldRastrion::Enter(const std::string& name, LONG a, LONG b) {
  std::string call = name;
  // Negative arguments count as absent: track 2 gives "TrackSet(2)", track 2 with channel 0 gives
  // "DataChannelSet(2,0)", and two negative values leave the bare name.
  if (a >= 0 || b >= 0) {
    call += "(" + std::to_string(a);
    if (b >= 0) call += "," + std::to_string(b);
    call += ")";
  }
  std::lock_guard<std::mutex> guard(callLock);
  // Logged before the failure check, so a call that is made to fail can still be counted. failing
  // is keyed by the name without the arguments, so an entry there fails the method for every track
  // or index.
  calls.push_back(call);
  return failing.count(name) == 0;
}

// Hands out the fake's own interfaces first and passes other requests to outer, if there is one.
// An interface named in failing, as "QueryInterface(IYrelRastrion)", is not answered here and
// takes that same path, ending in E_NOINTERFACE when there is no outer.
HRESULT FakeOldRastrion::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  // Behind the scan controller object, IDispatch is the controller's.
  if (riid == IID_IUnknown || (riid == IID_IDispatch && !outer) || riid == __uuidof(IOldRastrion))
    *object = static_cast<IOldRastrion*>(this);
  else if (riid == __uuidof(IYrelRastrion) && failing.count("QueryInterface(IYrelRastrion)") == 0)
    *object = static_cast<IYrelRastrion*>(this);
  else if (riid == __uuidof(IYrelScanParameters) && failing.count("QueryInterface(IYrelScanParameters)") == 0)
    *object = static_cast<IYrelScanParameters*>(this);
  else if (riid == __uuidof(IYrelScanHardwareInfo) && failing.count("QueryInterface(IYrelScanHardwareInfo)") == 0)
    *object = static_cast<IYrelScanHardwareInfo*>(&hardwareInfo);
  else if (outer)
    return outer->QueryInterface(riid, object);  // the scan controller object it stands behind
  else
    *object = nullptr;
  if (*object == nullptr) return E_NOINTERFACE;
  // Counts the reference for the pointer handed out above. The outer branch has returned by then,
  // because the object that answers there counts its own reference.
  AddRef();
  return S_OK;
}

// Gives null for a null list or a bad index. A channel lookup can so be chained as
// At(Channels(...), channel), and Set and Get turn the null into E_FAIL after they have logged the
// call. The pointer is good only until the list changes.
Record* FakeOldRastrion::At(std::vector<Record>* list, LONG index) {
  if (list == nullptr || index < 0 || index >= static_cast<LONG>(list->size())) return nullptr;
  return &(*list)[index];
}

// The pointer to member selects which of the track's four channel lists is meant, so one range
// check on the track serves them all.
std::vector<Record>* FakeOldRastrion::Channels(LONG track, std::vector<Record> Track::*list) {
  if (track < 0 || track >= static_cast<LONG>(tracks.size())) return nullptr;
  return &(tracks[track].*list);
}

HRESULT FakeOldRastrion::Add(const std::string& name, std::vector<Record>* list, int size, LONG track, LONG* index) {
  // Enter stands first in the condition, so a call with a bad track or a null index is logged
  // before it is refused.
  if (!Enter(name, track) || index == nullptr || list == nullptr) return E_FAIL;
  // The new record is zero filled at its full size, so a Get directly after an Add returns size
  // zero bytes. The index returned is that of the last element.
  list->push_back(Record(size, 0));
  *index = static_cast<LONG>(list->size()) - 1;
  return S_OK;
}

HRESULT FakeOldRastrion::Delete(const std::string& name, std::vector<Record>* list, LONG a, LONG b, short* ok) {
  if (!Enter(name, a, b)) return E_FAIL;
  // For channels a is the track and b the channel; timers and markers pass their own index in a
  // and -1 in b. DataChannelDelete(1, 0) thus removes element 0 of track 1's list.
  LONG index = b >= 0 ? b : a;
  if (At(list, index) == nullptr) return E_FAIL;
  // Elements behind the removed one move down by one, so indexes a caller has kept for them are no
  // longer right.
  list->erase(list->begin() + index);
  // -1 is VARIANT_TRUE, the true value of a COM boolean held in a short.
  if (ok) *ok = -1;
  return S_OK;
}

// Takes a record in the order log, unpack, size check, correct, store. The target is written last,
// so a refused record leaves the old one in place.
HRESULT FakeOldRastrion::Set(const std::string& name, Record* target, int size, LONG a, LONG b, const VARIANT& record) {
  if (!Enter(name, a, b) || target == nullptr) return E_FAIL;
  Record bytes;
  if (!BytesOf(record, bytes)) return E_FAIL;
  // Noted before the size check, so a test can also see the size of a record that was too short.
  receivedSizes[name] = bytes.size();
  // With a size of 100, a record of 99 bytes is refused and one of 120 is cut to its first 100.
  if (static_cast<int>(bytes.size()) < size) return E_FAIL;
  bytes.resize(size);
  // Runs on the cut record and before the store, so what it changes is what a later Get returns.
  if (corrector) corrector(name, bytes);
  *target = bytes;
  return S_OK;
}

HRESULT FakeOldRastrion::Get(const std::string& name, const Record* source, LONG a, LONG b, VARIANT* record) {
  if (!Enter(name, a, b) || source == nullptr || record == nullptr) return E_FAIL;
  // The caller gets a copy in a new array, so changing it does not alter the stored record.
  return ToVariant(*source, record);
}

HRESULT FakeOldRastrion::RecordingSet(VARIANT block) {
  return Set("RecordingSet", &recording, kRecordingBlockSize, -1, -1, block);
}
HRESULT FakeOldRastrion::RecordingGet(VARIANT* block) { return Get("RecordingGet", &recording, -1, -1, block); }

HRESULT FakeOldRastrion::TrackAdd(LONG* index) {
  if (!Enter("TrackAdd") || index == nullptr) return E_FAIL;
  // A track starts with a zeroed record and four empty channel lists; its channels are added one
  // by one afterwards.
  tracks.push_back(Track{Record(kTrackRecordSize, 0), {}, {}, {}, {}});
  *index = static_cast<LONG>(tracks.size()) - 1;
  return S_OK;
}
HRESULT FakeOldRastrion::TrackDelete(LONG track, short* ok) {
  if (!Enter("TrackDelete", track) || track < 0 || track >= static_cast<LONG>(tracks.size())) return E_FAIL;
  // The track's channel lists go with it, and later tracks move down by one index.
  tracks.erase(tracks.begin() + track);
  if (ok) *ok = -1;
  return S_OK;
}
HRESULT FakeOldRastrion::TrackSet(LONG track, VARIANT record) {
  // A bad track becomes a null target instead of an early return, so that Set still logs the call
  // before it fails.
  Record* target = track >= 0 && track < static_cast<LONG>(tracks.size()) ? &tracks[track].record : nullptr;
  return Set("TrackSet", target, kTrackRecordSize, track, -1, record);
}
HRESULT FakeOldRastrion::TrackGet(LONG track, VARIANT* record) {
  const Record* source = track >= 0 && track < static_cast<LONG>(tracks.size()) ? &tracks[track].record : nullptr;
  return Get("TrackGet", source, track, -1, record);
}
HRESULT FakeOldRastrion::TracksDeleteAll(short* ok) {
  if (!Enter("TracksDeleteAll")) return E_FAIL;
  tracks.clear();
  if (ok) *ok = -1;
  return S_OK;
}

// Writes the five methods of one channel kind over one list of Track. Kind is pasted into both the
// method name and the log name, so DataChannel yields DataChannelAdd up to DataChannelsDeleteAll.
// For a bad track Delete answers E_FAIL, whereas the DeleteAll form answers S_OK with *ok set to
// 0.
#define YREL_FAKE_CHANNEL_KIND(Kind, member, size)                                                       \
  HRESULT FakeOldRastrion::Kind##Add(LONG track, LONG* index) {                                         \
    return Add(#Kind "Add", Channels(track, &Track::member), size, track, index);                       \
  }                                                                                                     \
  HRESULT FakeOldRastrion::Kind##Delete(LONG track, LONG channel, short* ok) {                          \
    return Delete(#Kind "Delete", Channels(track, &Track::member), track, channel, ok);                 \
  }                                                                                                     \
  HRESULT FakeOldRastrion::Kind##Set(LONG track, LONG channel, VARIANT record) {                        \
    return Set(#Kind "Set", At(Channels(track, &Track::member), channel), size, track, channel, record); \
  }                                                                                                     \
  HRESULT FakeOldRastrion::Kind##Get(LONG track, LONG channel, VARIANT* record) {                       \
    return Get(#Kind "Get", At(Channels(track, &Track::member), channel), track, channel, record);      \
  }                                                                                                     \
  HRESULT FakeOldRastrion::Kind##sDeleteAll(LONG track, short* ok) {                                    \
    if (!Enter(#Kind "sDeleteAll", track)) return E_FAIL;                                               \
    std::vector<Record>* list = Channels(track, &Track::member);                                        \
    if (list) list->clear();                                                                            \
    if (ok) *ok = list ? -1 : 0;                                                                        \
    return S_OK;                                                                                        \
  }

YREL_FAKE_CHANNEL_KIND(IlluminationChannel, illumination, kIlluminationChannelRecordSize)
YREL_FAKE_CHANNEL_KIND(DetectionChannel, detection, kDetectionChannelRecordSize)
YREL_FAKE_CHANNEL_KIND(BeamSplitter, splitters, kBeamSplitterRecordSize)
YREL_FAKE_CHANNEL_KIND(DataChannel, data, kDataChannelRecordSize)
#undef YREL_FAKE_CHANNEL_KIND

HRESULT FakeOldRastrion::TimerAdd(LONG* index) { return Add("TimerAdd", &timers, kTimerRecordSize, -1, index); }
HRESULT FakeOldRastrion::TimerDelete(LONG timer, short* ok) { return Delete("TimerDelete", &timers, timer, -1, ok); }
HRESULT FakeOldRastrion::TimerSet(LONG timer, VARIANT record) {
  // At gives null for an unknown timer, which Set logs and refuses. Timers belong to no track, so
  // the second log argument is -1.
  return Set("TimerSet", At(&timers, timer), kTimerRecordSize, timer, -1, record);
}
HRESULT FakeOldRastrion::TimerGet(LONG timer, VARIANT* record) {
  return Get("TimerGet", At(&timers, timer), timer, -1, record);
}
HRESULT FakeOldRastrion::TimersDeleteAll(short* ok) {
  if (!Enter("TimersDeleteAll")) return E_FAIL;
  timers.clear();
  if (ok) *ok = -1;
  return S_OK;
}

HRESULT FakeOldRastrion::MarkerAdd(LONG* index) { return Add("MarkerAdd", &markers, kMarkerRecordSize, -1, index); }
HRESULT FakeOldRastrion::MarkerDelete(LONG marker, short* ok) {
  return Delete("MarkerDelete", &markers, marker, -1, ok);
}
HRESULT FakeOldRastrion::MarkerSet(LONG marker, VARIANT record) {
  return Set("MarkerSet", At(&markers, marker), kMarkerRecordSize, marker, -1, record);
}
HRESULT FakeOldRastrion::MarkerGet(LONG marker, VARIANT* record) {
  return Get("MarkerGet", At(&markers, marker), marker, -1, record);
}
HRESULT FakeOldRastrion::MarkersDeleteAll(short* ok) {
  if (!Enter("MarkersDeleteAll")) return E_FAIL;
  markers.clear();
  if (ok) *ok = -1;
  return S_OK;
}

HRESULT FakeOldRastrion::IsScanning(short* out) {
  if (!Enter("IsScanning") || out == nullptr) return E_FAIL;
  // With a grab attached, the flag raised by a start is lowered on the first poll after the grab
  // has ended. Without one it stays up until Halt.
  if (grab && !grab->IsGrabbing()) scanning = false;
  *out = scanning ? -1 : 0;
  return S_OK;
}
// Bleaching is reported only while the scanning flag is down. The flag is read as it stands; the
// grab is not asked here.
HRESULT FakeOldRastrion::IsBleaching(short* out) {
  if (!Enter("IsBleaching") || out == nullptr) return E_FAIL;
  *out = bleaching && !scanning ? -1 : 0;
  return S_OK;
}
HRESULT FakeOldRastrion::Halt() {
  if (!Enter("Halt")) return E_FAIL;
  // The grab is stopped before the flags go down, and both flags are cleared, so one call ends a
  // scan and a bleach alike.
  if (grab) grab->Stop();
  scanning = bleaching = false;
  return S_OK;
}
HRESULT FakeOldRastrion::LockHardware(short lock) {
  // The lock state is part of the logged name, which lets CountCalls tell locking from unlocking.
  // The answer of Enter is not used, so an entry in failing has no effect here.
  Enter(lock ? "LockHardware(1)" : "LockHardware(0)");
  hardwareLocked = lock != 0;
  return S_OK;
}

HRESULT FakeOldRastrion::StartScan(LONG mode, short continuous, short, short* ok) {
  if (!Enter("StartScan", mode, continuous ? 1 : 0) || ok == nullptr) return E_FAIL;
  // Kept before the start is decided, so the mode can be checked for a refused start too.
  lastScanMode = mode;
  // The grab is started only when startAnswer is nonzero. If it refuses, the caller sees S_OK with
  // *ok at 0 and the scanning flag is left alone, so callers have to look at ok as well as the
  // HRESULT.
  if (startAnswer && grab && !grab->Start(continuous != 0)) {
    *ok = 0;
    return S_OK;
  }
  *ok = startAnswer;
  if (startAnswer) scanning = true;
  return S_OK;
}
HRESULT FakeOldRastrion::StartAutoBC(LONG mode, LONG order, short* ok) {
  if (!Enter("StartAutoBC", mode, order) || ok == nullptr) return E_FAIL;
  lastScanMode = mode;
  // This kind of run is a single one, so the grab is started as not continuous.
  if (startAnswer && grab && !grab->Start(FALSE)) {
    *ok = 0;
    return S_OK;
  }
  *ok = startAnswer;
  // Raised only with a grab attached, unlike in StartScan: without one, IsScanning goes on giving
  // its earlier answer.
  if (startAnswer && grab) scanning = true;
  return S_OK;
}
HRESULT FakeOldRastrion::Bleach(LONG mode, LONG order, short* ok) {
  if (!Enter("Bleach", mode, order) || ok == nullptr) return E_FAIL;
  lastScanMode = mode;
  *ok = startAnswer;
  // No grab takes part in a bleach; the flag stays up until Halt clears it.
  if (startAnswer) bleaching = true;
  return S_OK;
}
HRESULT FakeOldRastrion::SetBleachRoi(LONG left, LONG top, LONG width, LONG height, VARIANT mask, short* ok) {
  if (!Enter("SetBleachRoi")) return E_FAIL;
  bleachRoi = BleachRoi{left, top, width, height, {}};
  // VT_EMPTY means a plain rectangle and leaves the mask empty. Anything else has to be a byte
  // array.
  if (mask.vt != VT_EMPTY && !BytesOf(mask, bleachRoi.mask)) return E_INVALIDARG;
  if (ok) *ok = -1;
  return S_OK;
}
HRESULT FakeOldRastrion::SetRoiLines(LONG lines) {
  Enter("SetRoiLines", lines);
  roiLines = lines;
  return S_OK;
}
HRESULT FakeOldRastrion::SetScannerPositions(VARIANT positions, LONG count, short* ok) {
  Record bytes;
  if (!Enter("SetScannerPositions", count) || ok == nullptr || !BytesOf(positions, bytes)) return E_FAIL;
  *ok = 0;
  // A position takes 16 bytes, so a count of 3 needs at least 48. A count below 2 or too few bytes
  // gives S_OK with *ok at 0 and keeps the earlier positions; surplus bytes are ignored.
  if (count > 1 && bytes.size() >= static_cast<size_t>(count) * 16) {
    scannerPositions.resize(static_cast<size_t>(count));
    std::memcpy(scannerPositions.data(), bytes.data(), static_cast<size_t>(count) * 16);
    *ok = -1;
  }
  return S_OK;
}
HRESULT FakeOldRastrion::GetDspTime(double* time) {
  if (!Enter("GetDspTime") || time == nullptr) return E_FAIL;
  *time = dspTime;
  return S_OK;
}
HRESULT FakeOldRastrion::RebootDsp(short*) {
  Enter("RebootDsp");
  return E_FAIL;  // the engine's own stub
}
HRESULT FakeOldRastrion::MarkerActivatedInUi(LONG marker) {
  return Enter("MarkerActivatedInUi", marker) ? S_OK : E_FAIL;
}
HRESULT FakeOldRastrion::TimeIntervalActivatedInUi(LONG timer) {
  return Enter("TimeIntervalActivatedInUi", timer) ? S_OK : E_FAIL;
}
HRESULT FakeOldRastrion::UseIntervalInstedOfDelay(short interval) {
  // The log shows any nonzero value as 1, while the field keeps the value as it was passed.
  if (!Enter("UseIntervalInstedOfDelay", interval ? 1 : 0)) return E_FAIL;
  intervalInsteadOfDelay = interval;
  return S_OK;
}
HRESULT FakeOldRastrion::AutoDdsCorrection(LONG order, short* ok) {
  if (!Enter("AutoDdsCorrection", order) || ok == nullptr) return E_FAIL;
  *ok = startAnswer;
  return S_OK;
}
HRESULT FakeOldRastrion::GetNoodleLength(double* length) {
  if (!Enter("GetNoodleLength")) return E_FAIL;
  // A null pointer gets E_INVALIDARG here, where GetDspTime and GetReadBackState answer E_FAIL.
  if (length == nullptr) return E_INVALIDARG;
  *length = noodleLength;
  return S_OK;
}
HRESULT FakeOldRastrion::GetReadBackState(LONG* state) {
  if (!Enter("GetReadBackState") || state == nullptr) return E_FAIL;
  *state = readBackState;
  return S_OK;
}
HRESULT FakeOldRastrion::GetObjectiveSphere(double* sphere) {
  if (!Enter("GetObjectiveSphere") || sphere == nullptr) return E_FAIL;
  *sphere = objectiveSphere;
  return S_OK;
}

HRESULT FakeOldRastrion::SetDestinationImage(LONG index, LONG type, IUnknown* image) {
  if (!Enter("SetDestinationImage", index, type)) return E_FAIL;
  // Bound before it is noted, so destinations holds no image that the grab has refused. Without a
  // grab each image is noted.
  if (grab && FAILED(grab->Bind(index, image))) return E_INVALIDARG;
  destinations.push_back(Destination{index, type, image});
  return S_OK;
}

// Sets how many regions SetScanRoiMask accepts and drops the masks given so far, so it has to be
// called before them. The log and failing use the name without put_.
HRESULT FakeOldRastrion::put_ScanRoiArraySize(LONG count) {
  if (!Enter("ScanRoiArraySize", count)) return E_FAIL;
  if (count < 0) return E_INVALIDARG;
  scanRoiArraySize = count;
  scanRois.clear();
  return S_OK;
}
HRESULT FakeOldRastrion::put_ScanUseScanRois(BOOL use) {
  if (!Enter("ScanUseScanRois", use ? 1 : 0)) return E_FAIL;
  useScanRois = use;
  return S_OK;
}
HRESULT FakeOldRastrion::put_ScanFitFramesizeToRoi(BOOL fit) {
  if (!Enter("ScanFitFramesizeToRoi", fit ? 1 : 0)) return E_FAIL;
  fitFramesizeToRoi = fit;
  return S_OK;
}
HRESULT FakeOldRastrion::SetScanRoiMask(LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width,
                                        LONG height, LONG startZ, LONG endZ) {
  if (!Enter("SetScanRoiMask", roi)) return E_FAIL;
  // Mask rows are padded to whole bytes: a width of 10 takes 2 bytes per row, so with a height of
  // 4 the size must be at least 8. A null mask passes only with a size of 0.
  if (roi < 0 || roi >= scanRoiArraySize || size < height * ((width + 7) / 8) || (size > 0 && mask == nullptr))
    return E_INVALIDARG;
  // Entries are added in call order, so a region that is set twice appears twice.
  scanRois.push_back(ScanRoi{roi, Record(mask, mask + size), left, top, width, height, startZ, endZ});
  return S_OK;
}

HRESULT FakeOldRastrion::GetPixelsXForPointScan(LONG* pixels) {
  if (!Enter("GetPixelsXForPointScan")) return E_FAIL;
  if (pixels == nullptr) return E_INVALIDARG;
  *pixels = pixelsXForPointScan;
  return S_OK;
}
HRESULT FakeOldRastrion::GetNumberCameras(LONG* count) {
  if (!Enter("GetNumberCameras")) return E_FAIL;
  if (count == nullptr) return E_INVALIDARG;
  // A negative cameraCount lets a test play an engine that does not offer this call.
  if (cameraCount < 0) return E_NOTIMPL;
  *count = cameraCount;
  return S_OK;
}
// Camera 0 has its modes in cameraModes, and the others follow in furtherCameras, shifted by one:
// camera 2 is furtherCameras[1]. cameraCount is not consulted, so a test has to keep the two in
// step.
const std::vector<FakeOldRastrion::CameraMode>* FakeOldRastrion::Modes(LONG camera) const {
  if (camera == 0) return &cameraModes;
  if (camera > 0 && camera <= static_cast<LONG>(furtherCameras.size())) return &furtherCameras[size_t(camera - 1)];
  return nullptr;
}
const FakeOldRastrion::CameraMode* FakeOldRastrion::Mode(LONG camera, LONG mode) const {
  const std::vector<CameraMode>* modes = Modes(camera);
  return modes && mode >= 0 && mode < static_cast<LONG>(modes->size()) ? &(*modes)[size_t(mode)] : nullptr;
}
// Shared body of the six mode getters; the pointer to member names the value to return. T is
// deduced from both out and field, so the two types must be the same. A null out gives
// E_INVALIDARG, an unknown camera or mode E_FAIL.
template <class T>
HRESULT FakeOldRastrion::ModeValue(const char* name, LONG camera, LONG mode, T* out, T CameraMode::*field) {
  if (!Enter(name, camera, mode)) return E_FAIL;
  if (out == nullptr) return E_INVALIDARG;
  const CameraMode* m = Mode(camera, mode);
  if (m == nullptr) return E_FAIL;
  *out = m->*field;
  return S_OK;
}
HRESULT FakeOldRastrion::GetCameraNumberModes(LONG camera, LONG* count) {
  if (!Enter("GetCameraNumberModes", camera)) return E_FAIL;
  if (count == nullptr) return E_INVALIDARG;
  const std::vector<CameraMode>* modes = Modes(camera);
  // A camera without modes is still known and reports 0; only an index outside the lists fails.
  if (!modes) return E_FAIL;
  *count = static_cast<LONG>(modes->size());
  return S_OK;
}
HRESULT FakeOldRastrion::GetCameraModeBinning(LONG camera, LONG mode, LONG* value) {
  return ModeValue("GetCameraModeBinning", camera, mode, value, &CameraMode::binning);
}
HRESULT FakeOldRastrion::GetCameraModeSuperSampling(LONG camera, LONG mode, LONG* value) {
  return ModeValue("GetCameraModeSuperSampling", camera, mode, value, &CameraMode::superSampling);
}
HRESULT FakeOldRastrion::GetCameraModeFrameWidth(LONG camera, LONG mode, LONG* value) {
  return ModeValue("GetCameraModeFrameWidth", camera, mode, value, &CameraMode::width);
}
HRESULT FakeOldRastrion::GetCameraModeFrameHeight(LONG camera, LONG mode, LONG* value) {
  return ModeValue("GetCameraModeFrameHeight", camera, mode, value, &CameraMode::height);
}
HRESULT FakeOldRastrion::GetCameraModeRGB(LONG camera, LONG mode, BOOL* value) {
  return ModeValue("GetCameraModeRGB", camera, mode, value, &CameraMode::rgb);
}
HRESULT FakeOldRastrion::GetCameraModeRelativeIntensity(LONG camera, LONG mode, double* value) {
  return ModeValue("GetCameraModeRelativeIntensity", camera, mode, value, &CameraMode::intensity);
}


// Members the data server does not call: logged, not served.
HRESULT FakeOldRastrion::GetScanfieldHeightZoom1(DOUBLE*) {
  // Enter's answer is dropped in stubs like this one, so E_NOTIMPL comes back whether or not the
  // name is in failing. The out pointer is not written.
  Enter("GetScanfieldHeightZoom1");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetScanfieldWidthZoom1(DOUBLE*) {
  Enter("GetScanfieldWidthZoom1");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetMaxScanfieldHeight(DOUBLE*) {
  Enter("GetMaxScanfieldHeight");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetMaxScanfieldWidth(DOUBLE*) {
  Enter("GetMaxScanfieldWidth");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::CalculateSampleObservationTime(LONG, LONG, DOUBLE*) {
  Enter("CalculateSampleObservationTime");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::ScanSpeed(DOUBLE, LONG, LONG*) {
  Enter("ScanSpeed");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::ScanFieldYDACRange(LONG*) {
  Enter("ScanFieldYDACRange");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::ScanFieldXDACRange(LONG*) {
  Enter("ScanFieldXDACRange");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::TotalTimePerFrame(DOUBLE*) {
  Enter("TotalTimePerFrame");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::ReleaseGrabBuffers() {
  Enter("ReleaseGrabBuffers");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetGrabBuffer(LONG, VARIANT) {
  Enter("SetGrabBuffer");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetTimeStampBuffer(VARIANT) {
  Enter("SetTimeStampBuffer");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetRoi(LONG, LONG, LONG, LONG, VARIANT, VARIANT_BOOL, VARIANT_BOOL*) {
  Enter("SetRoi");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetTotalNumberBytesGrabbed(LONG*, LONG*, VARIANT_BOOL*) {
  Enter("GetTotalNumberBytesGrabbed");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetSystemLoad(DOUBLE*) {
  Enter("GetSystemLoad");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetIQueueLoad(DOUBLE*) {
  Enter("GetIQueueLoad");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetOQueueLoad(DOUBLE*) {
  Enter("GetOQueueLoad");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetNumberEvents(LONG* count) {
  if (!Enter("GetNumberEvents")) return E_FAIL;
  // Served only with a grab attached. This check comes before the one for null, so without a grab
  // even a null pointer gets E_NOTIMPL.
  if (!grab) return E_NOTIMPL;
  if (!count) return E_INVALIDARG;
  *count = grab->EventCount();
  return S_OK;
}
HRESULT FakeOldRastrion::GetEvents(LONG first, LONG last, VARIANT* events) {
  if (!Enter("GetEvents", first, last)) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  // The range and the pointer are handed on unchecked; a false answer from the grab becomes
  // E_INVALIDARG.
  return grab->EventsInto(first, last, events) ? S_OK : E_INVALIDARG;
}
HRESULT FakeOldRastrion::EmptyMeanOfRoisList() {
  Enter("EmptyMeanOfRoisList");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::AddRoiToMeanOfRoisList(LONG, LONG, LONG, LONG, VARIANT, VARIANT_BOOL*) {
  Enter("AddRoiToMeanOfRoisList");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::ArePinholesAdjusted(VARIANT_BOOL*, BSTR*) {
  // No string is allocated, so the caller has nothing to free.
  Enter("ArePinholesAdjusted");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetScanState(LONG*) {
  Enter("GetScanState");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetScannerReadBackOffsetX(DOUBLE*) {
  Enter("GetScannerReadBackOffsetX");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetScannerReadBackOffsetX(DOUBLE) {
  Enter("SetScannerReadBackOffsetX");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetScannerReadBackOffsetY(DOUBLE*) {
  Enter("GetScannerReadBackOffsetY");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetScannerReadBackOffsetY(DOUBLE) {
  Enter("SetScannerReadBackOffsetY");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetScannerReadBackFactorX(DOUBLE*) {
  Enter("GetScannerReadBackFactorX");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetScannerReadBackFactorX(DOUBLE) {
  Enter("SetScannerReadBackFactorX");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetScannerReadBackFactorY(DOUBLE*) {
  Enter("GetScannerReadBackFactorY");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetScannerReadBackFactorY(DOUBLE) {
  Enter("SetScannerReadBackFactorY");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetPmtGainProzent(LONG, DOUBLE*) {
  Enter("GetPmtGainProzent");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetPmtGainProzent(DOUBLE, LONG) {
  Enter("SetPmtGainProzent");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetAutoBcThresholdHigh(LONG, DOUBLE*) {
  Enter("GetAutoBcThresholdHigh");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetAutoBcThresholdHigh(DOUBLE, LONG) {
  Enter("SetAutoBcThresholdHigh");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetOnlyHVAutoBc(VARIANT_BOOL*) {
  Enter("GetOnlyHVAutoBc");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetOnlyHVAutoBc(VARIANT_BOOL) {
  Enter("SetOnlyHVAutoBc");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::Finish() {
  // Unlike Halt and Stop, this leaves the grab and the scanning flag as they are.
  Enter("Finish");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SendTriggerOut(LONG) {
  Enter("SendTriggerOut");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::EnableTriggerInEvent(LONG, VARIANT_BOOL) {
  Enter("EnableTriggerInEvent");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::StartReadBack(LONG, VARIANT_BOOL, VARIANT_BOOL*) {
  Enter("StartReadBack");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetReadBackVector(LONG*, VARIANT*) {
  Enter("GetReadBackVector");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetSamplesPerLineIncludingDeads(LONG*) {
  Enter("GetSamplesPerLineIncludingDeads");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::SetSecondaryGrabBuffer(LONG, VARIANT) {
  Enter("SetSecondaryGrabBuffer");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetSpecialScanMode(LONG*) {
  Enter("GetSpecialScanMode");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetScanMode(LONG*) {
  Enter("GetScanMode");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetCurrentAbsolutePositon(DOUBLE*) {
  Enter("GetCurrentAbsolutePositon");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::GetMaxSpeed(LONG*) {
  Enter("GetMaxSpeed");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::FinishAfterMean() {
  Enter("FinishAfterMean");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::AmplifierFromDetectionChannel(LONG, BSTR, BSTR*) {
  Enter("AmplifierFromDetectionChannel");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::NewRastrion(IDispatch**) {
  Enter("NewRastrion");
  return E_NOTIMPL;
}
HRESULT FakeOldRastrion::ExcitationTimePerFrame(DOUBLE*) {
  Enter("ExcitationTimePerFrame");
  return E_NOTIMPL;
}

// Identity and lifetime are the owner's: a query here can reach all the interfaces of the fake,
// and both objects share one reference count. This part therefore lives exactly as long as the
// fake it belongs to.
HRESULT FakeHardwareInfo::QueryInterface(REFIID riid, void** object) { return owner_.QueryInterface(riid, object); }
ULONG FakeHardwareInfo::AddRef() { return owner_.AddRef(); }
ULONG FakeHardwareInfo::Release() { return owner_.Release(); }
// Goes through the owner's method, so a call by way of this interface is logged and can be made to
// fail just like a direct one.
HRESULT FakeHardwareInfo::GetPixelsXForPointScan(LONG* pixels) { return owner_.GetPixelsXForPointScan(pixels); }
HRESULT FakeHardwareInfo::GetNumberCameras(LONG* count) { return owner_.GetNumberCameras(count); }
HRESULT FakeHardwareInfo::GetCameraNumberModes(LONG camera, LONG* count) {
  return owner_.GetCameraNumberModes(camera, count);
}
HRESULT FakeHardwareInfo::GetCameraModeBinning(LONG camera, LONG mode, LONG* value) {
  return owner_.GetCameraModeBinning(camera, mode, value);
}
HRESULT FakeHardwareInfo::GetCameraModeSuperSampling(LONG camera, LONG mode, LONG* value) {
  return owner_.GetCameraModeSuperSampling(camera, mode, value);
}
HRESULT FakeHardwareInfo::GetCameraModeFrameWidth(LONG camera, LONG mode, LONG* value) {
  return owner_.GetCameraModeFrameWidth(camera, mode, value);
}
HRESULT FakeHardwareInfo::GetCameraModeFrameHeight(LONG camera, LONG mode, LONG* value) {
  return owner_.GetCameraModeFrameHeight(camera, mode, value);
}
HRESULT FakeHardwareInfo::GetCameraModeRGB(LONG camera, LONG mode, BOOL* value) {
  return owner_.GetCameraModeRGB(camera, mode, value);
}
HRESULT FakeHardwareInfo::GetCameraModeRelativeIntensity(LONG camera, LONG mode, double* value) {
  return owner_.GetCameraModeRelativeIntensity(camera, mode, value);
}

}  // namespace yrel::scan::testing

namespace yrel::scan::testing {

HRESULT FakeOldRastrion::Stop() {
  if (!Enter("Stop")) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  // Only the grab is stopped. The scanning flag goes down at the next IsScanning(short*), which
  // asks the grab.
  grab->Stop();
  return S_OK;
}
HRESULT FakeOldRastrion::IsScanning(BOOL* scanning) {
  // Logged under its own name to keep it apart from the short* overload: CountCalls("IsScanning")
  // does not count this one, and each can be made to fail alone.
  if (!Enter("Engine.IsScanning")) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  if (!scanning) return E_INVALIDARG;
  *scanning = grab->IsGrabbing() ? VARIANT_TRUE : 0;
  return S_OK;
}
HRESULT FakeOldRastrion::IsGrabbing(BOOL* grabbing) {
  if (!Enter("IsGrabbing")) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  // The answer is VARIANT_TRUE, which is -1, even though the type is BOOL. Callers must test for
  // nonzero and not compare with TRUE.
  if (!grabbing) return E_INVALIDARG;
  *grabbing = grab->IsGrabbing() ? VARIANT_TRUE : 0;
  return S_OK;
}
HRESULT FakeOldRastrion::GetProgress(DOUBLE* progress) {
  if (!Enter("GetProgress")) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  if (!progress) return E_INVALIDARG;
  *progress = grab->Progress();
  return S_OK;
}
HRESULT FakeOldRastrion::GetProgressCoordinates(LONG* y, LONG* z, LONG* time, LONG* track, LONG* channel,
                                                LONG* average, LONG* cycle) {
  if (!Enter("GetProgressCoordinates")) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  grab->Coordinates(y, z, time, average, cycle);
  // Track and channel are reported as 0, since the grab is not asked for them. Either pointer may
  // be null.
  if (track) *track = 0;
  if (channel) *channel = 0;
  return S_OK;
}
HRESULT FakeOldRastrion::GetProgressRemainingTime(DOUBLE* seconds) {
  if (!Enter("GetProgressRemainingTime")) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  // A value set in remainingSeconds wins over the grab's own figure. value_or evaluates its
  // argument in any case, so the grab is asked even then and has to be attached.
  if (!seconds) return E_INVALIDARG;
  *seconds = remainingSeconds.value_or(grab->RemainingSeconds());
  return S_OK;
}
HRESULT FakeOldRastrion::GetProgressTotalTime(DOUBLE* seconds) {
  if (!Enter("GetProgressTotalTime")) return E_FAIL;
  if (!grab) return E_NOTIMPL;
  // Works like the remaining time but has its own override, so a test can fix one of the two and
  // leave the other to the grab.
  if (!seconds) return E_INVALIDARG;
  *seconds = totalSeconds.value_or(grab->TotalSeconds());
  return S_OK;
}

}  // namespace yrel::scan::testing
