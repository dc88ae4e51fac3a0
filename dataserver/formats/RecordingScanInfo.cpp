/*
 * Copies a recording and its nested lists into a tree of tagged items and back. Tables of Field
 * entries drive both directions: Export runs a table's getters, Import its setters for the tags an
 * item has. ExportLevel and ImportLevel do the same for the objects of a list, and tracks carry
 * four further lists of their own. ApplyScanInfo sets the recording's own values first, then
 * rebuilds the lists the tree holds, and stops at the first failure.
 */
#include "dataserver/formats/RecordingScanInfo.h"

#include <string>

#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleLaser.h"
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimer.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/formats/ScanInfoTags.h"

using namespace scan_info;

namespace {

// One tagged value of an object: how it goes into an item and back. A null
// `set` marks a value that is written only.
template <class T>
struct Field {
  uint32_t tag;
  // Plain function pointers, so the lambdas in the tables may not capture anything. That is why
  // the macros below paste the tag into each lambda body instead of reading it from the entry.
  void (*get)(T&, CScanInfoItem&);
  void (*set)(T&, const CScanInfoItem&);
};

// Name is glued to Get and Set, so TEXT_FIELD(L, 0x50000001, IdAvailableLaser) calls
// GetIdAvailableLaser and SetIdAvailableLaser. A property needs both accessors under one name to
// be listed this way; the others get entries written out by hand.
#define TEXT_FIELD(T, tag, Name)                                                          \
  Field<T> {                                                                              \
    tag, [](T& o, CScanInfoItem& i) { i.SetText(tag, static_cast<const char*>(o.Get##Name())); }, \
        [](T& o, const CScanInfoItem& i) { o.Set##Name(i.Text(tag).c_str()); }             \
  }
#define LONG_FIELD(T, tag, Name)                                                                   \
  Field<T> {                                                                                       \
    tag, [](T& o, CScanInfoItem& i) { i.SetInteger(tag, static_cast<int32_t>(o.Get##Name())); }, \
        [](T& o, const CScanInfoItem& i) { o.Set##Name(i.Integer(tag)); }                          \
  }
// Going in, any nonzero flag counts as true. Coming back, true is -1, the VARIANT_TRUE of OLE
// automation, whatever nonzero number the item holds: a stored 1 reaches the setter as -1, a
// stored 0 as 0.
#define FLAG_FIELD(T, tag, Name)                                                               \
  Field<T> {                                                                                   \
    tag, [](T& o, CScanInfoItem& i) { i.SetBoolean(tag, o.Get##Name() != 0); },                \
        [](T& o, const CScanInfoItem& i) { o.Set##Name(static_cast<short>(i.Integer(tag) ? -1 : 0)); } \
  }
// No unit is changed here: the item holds the number in the object's own unit. Scaling, such as
// that of tag 0x40000019, happens in ScanInfoBlock.cpp when the block is written or read.
#define DOUBLE_FIELD(T, tag, Name)                                              \
  Field<T> {                                                                    \
    tag, [](T& o, CScanInfoItem& i) { i.SetDouble(tag, o.Get##Name()); },       \
        [](T& o, const CScanInfoItem& i) { o.Set##Name(i.Double(tag)); }        \
  }
// Image count `kind` of the recording (width, height, planes, stacks, channels).
#define IMAGE_COUNT_FIELD(tag, kind)                                                                 \
  Field<COleRecording> {                                                                             \
    tag, [](COleRecording& o, CScanInfoItem& i) { i.SetInteger(tag, static_cast<int32_t>(o.GetImageCount(kind))); }, \
        [](COleRecording& o, const CScanInfoItem& i) { o.SetImageCount(kind, i.Integer(tag)); }      \
  }

// Lines and samples: the stored counts in the mean-of-regions modes, else
// what the scan mode makes of them.
#define FRAME_COUNT_FIELD(tag, Name)                                                          \
  Field<COleRecording> {                                                                      \
    tag,                                                                                      \
        [](COleRecording& o, CScanInfoItem& i) {                                              \
          const CSafeString mode = o.GetScanMode();                                           \
          const bool regions = mode.CompareNoCase("MeanOfRoi") == 0 || mode.CompareNoCase("StackMeanOfRoi") == 0; \
          i.SetInteger(tag, static_cast<int32_t>(regions ? o.GetStored##Name() : o.Get##Name()));             \
        },                                                                                    \
        [](COleRecording& o, const CScanInfoItem& i) { o.Set##Name(i.Integer(tag)); }         \
  }

using R = COleRecording;
// Import runs the entries from top to bottom, so the scan mode is set before the line and sample
// counts. Lookup goes by tag, which is why the numbers need not ascend: 0x10000034 stands before
// 0x10000023. Entries written out by hand differ from the macros: 0x10000015 comes back as 1
// instead of -1, and the sample and line spacings are read through the plain getter but written to
// the stored value.
const Field<R> kRecordingFields[] = {
    TEXT_FIELD(R, 0x10000001, Name),
    TEXT_FIELD(R, 0x10000002, Description),
    TEXT_FIELD(R, 0x10000003, Notes),
    TEXT_FIELD(R, 0x10000004, AvailableObjective),
    TEXT_FIELD(R, 0x10000005, ProcessingSummaryText),
    TEXT_FIELD(R, 0x10000006, SpecialScanMode),
    TEXT_FIELD(R, 0x10000007, ScanType),
    TEXT_FIELD(R, 0x10000008, ScanMode),
    LONG_FIELD(R, 0x10000009, StacksPerRecord),
    FRAME_COUNT_FIELD(0x1000000A, LinesPerPlane),
    FRAME_COUNT_FIELD(0x1000000B, SamplesPerLine),
    LONG_FIELD(R, 0x1000000C, PlanesPerVolume),
    IMAGE_COUNT_FIELD(0x1000000D, 0),
    IMAGE_COUNT_FIELD(0x1000000E, 1),
    IMAGE_COUNT_FIELD(0x1000000F, 2),
    IMAGE_COUNT_FIELD(0x10000010, 3),
    IMAGE_COUNT_FIELD(0x10000011, 4),
    LONG_FIELD(R, 0x10000012, LineScanXyDisplaySize),
    LONG_FIELD(R, 0x10000013, ScanDirection),
    FLAG_FIELD(R, 0x10000014, TimeSeries),
    {0x10000015, [](R& o, CScanInfoItem& i) { i.SetBoolean(0x10000015, o.GetOriginalScanDataFlag() != 0); },
     [](R& o, const CScanInfoItem& i) { o.SetOriginalScanDataFlag(i.Integer(0x10000015) ? 1 : 0); }},
    DOUBLE_FIELD(R, 0x10000016, ZoomX),
    DOUBLE_FIELD(R, 0x10000017, ZoomY),
    DOUBLE_FIELD(R, 0x10000018, ZoomZ),
    DOUBLE_FIELD(R, 0x10000019, Sample0X),
    DOUBLE_FIELD(R, 0x1000001A, Sample0Y),
    DOUBLE_FIELD(R, 0x1000001B, Sample0Z),
    {0x1000001C, [](R& o, CScanInfoItem& i) { i.SetDouble(0x1000001C, o.GetSampleSpacing()); },
     [](R& o, const CScanInfoItem& i) { o.SetStoredSampleSpacing(i.Double(0x1000001C)); }},
    {0x1000001D, [](R& o, CScanInfoItem& i) { i.SetDouble(0x1000001D, o.GetLineSpacing()); },
     [](R& o, const CScanInfoItem& i) { o.SetStoredLineSpacing(i.Double(0x1000001D)); }},
    DOUBLE_FIELD(R, 0x1000001E, PlaneSpacing),
    {0x1000001F, [](R& o, CScanInfoItem& i) { i.SetDouble(0x1000001F, o.m_planeWidth); },
     [](R& o, const CScanInfoItem& i) { o.m_planeWidth = i.Double(0x1000001F); }},
    {0x10000020, [](R& o, CScanInfoItem& i) { i.SetDouble(0x10000020, o.m_planeHeight); },
     [](R& o, const CScanInfoItem& i) { o.m_planeHeight = i.Double(0x10000020); }},
    {0x10000021, [](R& o, CScanInfoItem& i) { i.SetDouble(0x10000021, o.m_volumeDepth); },
     [](R& o, const CScanInfoItem& i) { o.m_volumeDepth = i.Double(0x10000021); }},
    DOUBLE_FIELD(R, 0x10000034, Rotation),
    DOUBLE_FIELD(R, 0x10000023, Nutation),
    DOUBLE_FIELD(R, 0x10000035, Precession),
    DOUBLE_FIELD(R, 0x10000036, Sample0Date),
    TEXT_FIELD(R, 0x10000037, StartScanTriggerIn),
    TEXT_FIELD(R, 0x10000038, StartScanTriggerOut),
    LONG_FIELD(R, 0x10000039, StartScanEvent),
    DOUBLE_FIELD(R, 0x10000040, StartScanTime),
    TEXT_FIELD(R, 0x10000041, StopScanTriggerIn),
    TEXT_FIELD(R, 0x10000042, StopScanTriggerOut),
    LONG_FIELD(R, 0x10000043, StopScanEvent),
    DOUBLE_FIELD(R, 0x10000044, StopScanTime),
    FLAG_FIELD(R, 0x10000045, UseROIs),
    LONG_FIELD(R, 0x10000046, StoredFitFramesizeToRois),
    LONG_FIELD(R, 0x10000058, StoredLimitedZRangeForRois),
    TEXT_FIELD(R, 0x10000047, User),
    FLAG_FIELD(R, 0x10000048, UseABCCorrection),
    DOUBLE_FIELD(R, 0x10000049, PositionBCCorrectionFirst),
    DOUBLE_FIELD(R, 0x10000050, PositionBCCorrectionLast),
    LONG_FIELD(R, 0x10000051, InterpolationY),
    LONG_FIELD(R, 0x10000052, CameraBinning),
    LONG_FIELD(R, 0x10000053, CameraSuperSampling),
    LONG_FIELD(R, 0x10000054, CameraFrameWidth),
    LONG_FIELD(R, 0x10000055, CameraFrameHeight),
    DOUBLE_FIELD(R, 0x10000056, CameraOffsetX),
    DOUBLE_FIELD(R, 0x10000057, CameraOffsetY),
};

using L = COleLaser;
// Each table keeps its own leading byte (0x50 here, 0x40 for tracks), so a tag names both the kind
// of object and the value.
const Field<L> kLaserFields[] = {
    TEXT_FIELD(L, 0x50000001, IdAvailableLaser),
    FLAG_FIELD(L, 0x50000002, Acquire),
    DOUBLE_FIELD(L, 0x50000003, Power),
};

using T = COleTrack;
const Field<T> kTrackFields[] = {
    DOUBLE_FIELD(T, 0x40000019, SampleObservationTime),
    DOUBLE_FIELD(T, 0x4000000B, TimeBetweenStacks),
    LONG_FIELD(T, 0x40000001, MultiplexType),
    LONG_FIELD(T, 0x40000002, MultiplexOrder),
    LONG_FIELD(T, 0x40000003, SamplingMode),
    LONG_FIELD(T, 0x40000004, SamplingMethod),
    LONG_FIELD(T, 0x40000005, SamplingNumber),
    FLAG_FIELD(T, 0x40000006, Acquire),
    LONG_FIELD(T, 0x4000000E, CollimatorPosition1),
    LONG_FIELD(T, 0x40000010, CollimatorPosition2),
    TEXT_FIELD(T, 0x4000000C, Name),
    TEXT_FIELD(T, 0x4000000D, IDAvailableCollimator1),
    TEXT_FIELD(T, 0x4000000F, IDAvailableCollimator2),
    FLAG_FIELD(T, 0x40000011, IsBleachTrack),
    FLAG_FIELD(T, 0x40000012, IsBleachAfterScanNumber),
    LONG_FIELD(T, 0x40000013, BleachScanNumber),
    TEXT_FIELD(T, 0x40000014, TriggerIn),
    TEXT_FIELD(T, 0x40000015, TriggerOut),
    FLAG_FIELD(T, 0x40000016, IsRatioTrack),
    LONG_FIELD(T, 0x40000017, BleachCount),
    DOUBLE_FIELD(T, 0x40000018, ZovCenterWavelength),
    TEXT_FIELD(T, 0x40000020, IDCondensorFrontlens),
    FLAG_FIELD(T, 0x40000021, CondensorFrontlens),
    TEXT_FIELD(T, 0x40000022, IDFieldStop),
    DOUBLE_FIELD(T, 0x40000023, FieldStopValue),
    TEXT_FIELD(T, 0x40000024, IDCondensorAperture),
    DOUBLE_FIELD(T, 0x40000025, CondensorAperture),
    TEXT_FIELD(T, 0x40000026, IDCondensorRevolver),
    TEXT_FIELD(T, 0x40000027, CondensorFilter),
    TEXT_FIELD(T, 0x40000028, IDTransmissionFilter1),
    DOUBLE_FIELD(T, 0x40000029, TransmissionFilterAttenuation1),
    TEXT_FIELD(T, 0x40000030, IDTransmissionFilter2),
    DOUBLE_FIELD(T, 0x40000031, TransmissionFilterAttenuation2),
    // The signed value: a repeat switched off keeps both its state and its count.
    {0x40000032, [](T& o, CScanInfoItem& i) { i.SetInteger(0x40000032, o.GetStoredBleachRepeat()); },
     [](T& o, const CScanInfoItem& i) {
       // One number carries switch and count. Above 0 the repeat is on with that count; otherwise
       // it is off with count 1 - v. So 5 means on with 5, -4 means off with 5, and 0 means off
       // with 1.
       const long v = i.Integer(0x40000032);
       o.SetEnableBleachRepeat(v > 0 ? -1 : 0);
       o.SetBleachRepeat(v > 0 ? v : 1 - v);
     }},
    FLAG_FIELD(T, 0x40000033, EnableSpotBleachPosition),
    DOUBLE_FIELD(T, 0x40000034, SpotBleachPositionX),
    DOUBLE_FIELD(T, 0x40000035, SpotBleachPositionY),
    DOUBLE_FIELD(T, 0x40000036, BleachPositionZ),
    TEXT_FIELD(T, 0x40000037, IDTubeLens),
    TEXT_FIELD(T, 0x40000038, TubeLensPosition),
};

using D = COleDetectionChannel;
// Some values stand here under two names, such as 0x70000004 and 0x70000016. The block reader
// fills both tags from either one, so after reading a block both setters run, the one lower in the
// table last.
const Field<D> kDetectionFields[] = {
    DOUBLE_FIELD(D, 0x70000003, DetectorGainFirstImage),
    DOUBLE_FIELD(D, 0x70000004, DetectorGainLastImage),
    DOUBLE_FIELD(D, 0x70000005, AmplifierGainFirstImage),
    DOUBLE_FIELD(D, 0x70000006, AmplifierGainLastImage),
    DOUBLE_FIELD(D, 0x70000007, AmplifierOffsetFirstImage),
    DOUBLE_FIELD(D, 0x70000008, AmplifierOffsetLastImage),
    DOUBLE_FIELD(D, 0x70000009, PinholeDiameter),
    DOUBLE_FIELD(D, 0x7000000A, CountingTrigger),
    FLAG_FIELD(D, 0x7000000B, Acquire),
    LONG_FIELD(D, 0x70000001, IntegratorMode),
    LONG_FIELD(D, 0x70000002, SpecialMode),
    TEXT_FIELD(D, 0x7000000C, IdAvailablePointDetector),
    TEXT_FIELD(D, 0x7000000D, IdAvailableAmplifier),
    TEXT_FIELD(D, 0x7000000E, IdAvailablePinhole),
    TEXT_FIELD(D, 0x7000000F, IdAvailableFilterSet),
    TEXT_FIELD(D, 0x70000010, IdPotentialFilter),
    TEXT_FIELD(D, 0x70000011, IDAvailableFilterSet1),
    TEXT_FIELD(D, 0x70000012, IDPotentialFilter1),
    TEXT_FIELD(D, 0x70000013, IDAvailableIntegrator),
    TEXT_FIELD(D, 0x70000014, Name),
    DOUBLE_FIELD(D, 0x70000015, DetectorGainABC1),
    DOUBLE_FIELD(D, 0x70000016, DetectorGainABC2),
    DOUBLE_FIELD(D, 0x70000017, AmplifierGainABC1),
    DOUBLE_FIELD(D, 0x70000018, AmplifierGainABC2),
    DOUBLE_FIELD(D, 0x70000019, AmplifierOffsetABC1),
    DOUBLE_FIELD(D, 0x70000020, AmplifierOffsetABC2),
    LONG_FIELD(D, 0x70000021, ZovSpectralScanChannels),
    DOUBLE_FIELD(D, 0x70000022, ZovWavelengthStart1),
    DOUBLE_FIELD(D, 0x70000023, ZovWavelengthEnd1),
    DOUBLE_FIELD(D, 0x70000024, ZovWavelengthStart2),
    DOUBLE_FIELD(D, 0x70000025, ZovWavelengthEnd2),
    TEXT_FIELD(D, 0x70000026, DyeName),
    TEXT_FIELD(D, 0x70000027, DyeFolder),
};

using B = COleBeamSplitter;
const Field<B> kBeamSplitterFields[] = {
    TEXT_FIELD(B, 0xB0000001, IDAvailableFilterSet),
    TEXT_FIELD(B, 0xB0000002, IDPotentialFilter),
    TEXT_FIELD(B, 0xB0000003, Name),
};

using I = COleIlluminationChannel;
const Field<I> kIlluminationFields[] = {
    TEXT_FIELD(I, 0x90000001, Name),
    TEXT_FIELD(I, 0x90000005, DetectionChannelName),
    DOUBLE_FIELD(I, 0x90000002, Power),
    DOUBLE_FIELD(I, 0x90000003, Wavelength),
    FLAG_FIELD(I, 0x90000004, Acquire),
    DOUBLE_FIELD(I, 0x90000006, PowerABC1),
    DOUBLE_FIELD(I, 0x90000007, PowerABC2),
};

// n counts from 1. The macro names C before the alias is declared, which works because the name is
// looked up only where the macro is expanded, inside the table below the alias.
#define RATIO_CONSTANT(tag, n)                                                          \
  Field<C> {                                                                            \
    tag, [](C& o, CScanInfoItem& i) { i.SetDouble(tag, o.GetRatioConstant(n)); },       \
        [](C& o, const CScanInfoItem& i) { o.SetRatioConstant(n, i.Double(tag)); }      \
  }
// Without a setter, Import passes over these even when the item has the tag, so a data channel
// keeps the numbers it was created with.
#define FIRST_IMAGES(tag, n) \
  Field<C> { tag, [](C& o, CScanInfoItem& i) { i.SetInteger(tag, o.GetStoredRatioFirstImages(n)); }, nullptr }

using C = COleDataChannel;
// Acquire leads the table, yet ApplyScanInfo has already switched each new channel on; an item
// that has 0xD0000017 overrides that.
const Field<C> kDataChannelFields[] = {
    FLAG_FIELD(C, 0xD0000017, Acquire),
    TEXT_FIELD(C, 0xD0000001, Name),
    LONG_FIELD(C, 0xD0000003, MMFIndex),
    LONG_FIELD(C, 0xD0000004, ColorRef),
    LONG_FIELD(C, 0xD0000005, SampleType),
    LONG_FIELD(C, 0xD0000006, BitsPerSample),
    LONG_FIELD(C, 0xD0000007, RatioType),
    LONG_FIELD(C, 0xD0000008, RatioTrack1),
    LONG_FIELD(C, 0xD0000009, RatioTrack2),
    TEXT_FIELD(C, 0xD000000A, RatioChannel1),
    TEXT_FIELD(C, 0xD000000B, RatioChannel2),
    RATIO_CONSTANT(0xD000000C, 1),
    RATIO_CONSTANT(0xD000000D, 2),
    RATIO_CONSTANT(0xD000000E, 3),
    RATIO_CONSTANT(0xD000000F, 4),
    RATIO_CONSTANT(0xD0000010, 5),
    RATIO_CONSTANT(0xD0000011, 6),
    FIRST_IMAGES(0xD0000012, 1),
    FIRST_IMAGES(0xD0000013, 2),
    TEXT_FIELD(C, 0xD0000014, DyeName),
    TEXT_FIELD(C, 0xD0000015, DyeFolder),
    {0xD0000016,
     [](C& o, CScanInfoItem& i) {
       // A channel that yields no spectrum text gets no entry at all, rather than an empty one, so
       // Import later has no tag to act on and leaves ParseSpectrum uncalled.
       CSafeString text;
       if (o.FormatSpectrum(text)) i.SetText(0xD0000016, static_cast<const char*>(text));
     },
     [](C& o, const CScanInfoItem& i) { o.ParseSpectrum(i.Text(0xD0000016).c_str()); }},
};

using M = COleTimer;
const Field<M> kTimerFields[] = {
    TEXT_FIELD(M, 0x12000001, Name),
    TEXT_FIELD(M, 0x12000002, Description),
    TEXT_FIELD(M, 0x12000004, TriggerIn),
    TEXT_FIELD(M, 0x12000005, TriggerOut),
    DOUBLE_FIELD(M, 0x12000003, TimeInterval),
    DOUBLE_FIELD(M, 0x12000006, ActivationTime),
    LONG_FIELD(M, 0x12000007, ActivationNumber),
};

using K = COleMarker;
// The same four texts as a timer has, under tags of their own. Older blocks hold them under the
// timer's tags, and MarkerTagOf in ScanInfoBlock.cpp translates those before they get here.
const Field<K> kMarkerFields[] = {
    TEXT_FIELD(K, 0x14000001, Name),
    TEXT_FIELD(K, 0x14000002, Description),
    TEXT_FIELD(K, 0x14000003, TriggerIn),
    TEXT_FIELD(K, 0x14000004, TriggerOut),
};

// Taking the table by reference lets the compiler deduce its length, so a new table entry takes
// part without a count to update. Every getter runs, also those whose set is null.
template <class O, size_t N>
void Export(O& object, const Field<O> (&fields)[N], CScanInfoItem& item) {
  for (const Field<O>& f : fields) f.get(object, item);
}

template <class O, size_t N>
void Import(O& object, const Field<O> (&fields)[N], const CScanInfoItem& item) {
  // A value the item lacks leaves the object as it is, so a tree from a block with fewer entries
  // changes only what it names.
  for (const Field<O>& f : fields)
    if (f.set && item.Has(f.tag)) f.set(object, item);
}

// Every item of a collection, or only those `keep` accepts (by index).
template <class O, size_t N, class Keep>
void ExportLevel(COleCollectionCommandTarget* list, const Field<O> (&fields)[N], uint32_t level, uint32_t kind,
                 CScanInfoItem& owner, Keep keep) {
  if (!list) return;
  std::vector<CScanInfoItem>& items = owner.Collection(level);
  for (long n = 0; n < list->GetCount(); ++n) {
    O* object = dynamic_cast<O*>(list->GetItemAt(n));
    // keep gets the position in the list, not in items: if objects 0 and 2 are kept, they become
    // items 0 and 1, while keep still sees 2. Objects of another class are passed over.
    if (!object || !keep(n)) continue;
    items.emplace_back(kind);
    // The values go straight into the stored item; the reference from back() is used up before the
    // next emplace_back can move the vector's storage.
    Export(*object, fields, items.back());
  }
}

// `prepare` runs on a new item before its values, `finish` after them.
template <class O, size_t N, class Prepare, class Finish>
BOOL ImportLevel(COleCollectionCommandTarget* list, const Field<O> (&fields)[N], uint32_t level,
                 const CScanInfoItem& owner, Prepare prepare, Finish finish) {
  // A level the tree does not have counts as success and leaves the list untouched, in contrast to
  // a level present without items, which empties the list.
  const std::vector<CScanInfoItem>* items = owner.FindCollection(level);
  if (!items) return TRUE;
  if (!list) return FALSE;
  // The file's items replace what the recording held (a recording read
  // from its database first would otherwise hold them twice).
  list->RemoveAll();
  for (const CScanInfoItem& item : *items) {
    // The new item belongs to the list from here on. If it is null or of another class, the import
    // ends, with the list's old items gone and the ones added so far in it.
    O* object = dynamic_cast<O*>(list->AddNewItem());
    if (!object) return FALSE;
    // Values set by prepare are defaults: Import overwrites the ones the item has and leaves the
    // others standing.
    prepare(*object);
    Import(*object, fields, item);
    // Runs after the values because it clears marks the setters make and reads nested levels;
    // FALSE ends the whole level at this item.
    if (!finish(*object, item)) return FALSE;
  }
  return TRUE;
}

template <class O, size_t N>
BOOL ImportLevel(COleCollectionCommandTarget* list, const Field<O> (&fields)[N], uint32_t level,
                 const CScanInfoItem& owner) {
  return ImportLevel(list, fields, level, owner, [](O&) {}, [](O&, const CScanInfoItem&) { return TRUE; });
}

constexpr auto All = [](long) { return true; };

}  // namespace

CScanInfoItem ScanInfoOfRecording(COleRecording& recording) {
  CScanInfoItem info(kRecording);
  Export(recording, kRecordingFields, info);
  ExportLevel(recording.GetLaserList(), kLaserFields, kLasers, kLaser, info, All);
  // Tracks are walked by hand instead of through ExportLevel, because each track item needs its
  // own four collections and the data channel filter needs the track's index t.
  if (COleTracks* tracks = recording.GetTrackList()) {
    std::vector<CScanInfoItem>& items = info.Collection(kTracks);
    for (long t = 0; t < tracks->GetCount(); ++t) {
      COleTrack* track = dynamic_cast<COleTrack*>(tracks->GetItemAt(t));
      if (!track) continue;
      items.emplace_back(kTrack);
      // Stays valid for the whole turn: the calls below add to collections inside this item, and
      // items itself grows only on the next turn.
      CScanInfoItem& item = items.back();
      Export(*track, kTrackFields, item);
      ExportLevel(track->DetectionChannels(), kDetectionFields, kDetectionChannels, kDetectionChannel, item, All);
      ExportLevel(track->BeamSplitters(), kBeamSplitterFields, kBeamSplitters, kBeamSplitter, item, All);
      ExportLevel(track->IlluminationChannels(), kIlluminationFields, kIlluminationChannels, kIlluminationChannel,
                  item, All);
      // IsDataChannelNeeded gets positions in the recording's own lists, so t also counts a track
      // that was passed over above.
      ExportLevel(track->DataChannels(), kDataChannelFields, kDataChannels, kDataChannel, item,
                  [&](long c) { return recording.IsDataChannelNeeded(t, c) != FALSE; });
    }
  }
  ExportLevel(recording.GetTimerList(), kTimerFields, kTimers, kTimer, info, All);
  ExportLevel(recording.GetMarkerList(), kMarkerFields, kMarkers, kMarker, info, All);
  return info;
}

BOOL ApplyScanInfo(const CScanInfoItem& info, COleRecording& recording) {
  // A tree of another kind is ignored and reported as success, with the recording unchanged.
  if (info.Kind() != kRecording) return TRUE;
  Import(recording, kRecordingFields, info);
  // The setters mark what they change; what a file gives counts as unchanged,
  // so the unmixing spectrum read with it is kept, not sampled again.
  auto channels = [](COleTrack& track, const CScanInfoItem& item) -> BOOL {
    // Runs as finish for each track, once its own values are in. The && chain stops at the first
    // list that fails. Each channel's mark is cleared after its setters ran, for clearing it
    // earlier would let them set it again. A new data channel starts as acquired (-1), so an item
    // without 0xD0000017 stays switched on.
    const BOOL read =
        ImportLevel(
            track.DetectionChannels(), kDetectionFields, kDetectionChannels, item, [](COleDetectionChannel&) {},
            [](COleDetectionChannel& c, const CScanInfoItem&) { return c.ClearSpectralSettingsChanged(), TRUE; }) &&
        ImportLevel(track.BeamSplitters(), kBeamSplitterFields, kBeamSplitters, item) &&
        ImportLevel(track.IlluminationChannels(), kIlluminationFields, kIlluminationChannels, item) &&
        ImportLevel(
            track.DataChannels(), kDataChannelFields, kDataChannels, item, [](COleDataChannel& c) { c.SetAcquire(-1); },
            [](COleDataChannel& c, const CScanInfoItem&) { return c.ClearDyeOrUnmixingChanged(), TRUE; });
    // Cleared last, after the track's setters and all four lists; when one of the lists failed,
    // the mark is left as it is.
    if (read) track.ClearSpectralSettingsChanged();
    return read;
  };
  // Evaluated left to right up to the first failure: if the tracks fail, the lasers are already
  // replaced, and the timers and markers keep their old items.
  return ImportLevel(recording.GetLaserList(), kLaserFields, kLasers, info) &&
         ImportLevel(recording.GetTrackList(), kTrackFields, kTracks, info, [](COleTrack&) {}, channels) &&
         ImportLevel(recording.GetTimerList(), kTimerFields, kTimers, info) &&
         ImportLevel(recording.GetMarkerList(), kMarkerFields, kMarkers, info);
}
