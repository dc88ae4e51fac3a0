/*
 * Carries the render series set-up between live COM series, a plain contents struct and a text
 * archive. Saving runs Take, Exchange and then the file write; loading runs the file read, Take,
 * Exchange and Apply, so the present values are the starting point and the live objects are set
 * only after the archive has been read through. Two key tables pair an archive key with a struct
 * field and the property's get and put methods, so the same rows drive the file, the reading of a
 * series and the setting of one.
 */
#include "dataserver/render3d/RenderSeriesFile.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/render3d/RenderFileIo.h"
#include "dataserver/render3d/RenderMessages.h"

namespace {

using Props = IRenderProperties;

// One row ties an archive key to its field and COM accessors through member pointers. A row with
// null accessors still goes through the file, but TakeEntry and ApplyEntry skip it and must move
// its value by another call.
struct GlobalDouble {
  const char* key;
  double RenderSeriesEntry::*field;
  HRESULT (STDMETHODCALLTYPE Props::*get)(double*);
  HRESULT (STDMETHODCALLTYPE Props::*put)(double);
};
// In file order after DrawBackground and BackgroundColor, which the
// exchange places itself.
const GlobalDouble kBackgroundDistance = {"BackgroundDistance", &RenderSeriesEntry::backgroundDistance,
                                          &Props::get_BackgroundDistance, &Props::put_BackgroundDistance};
// ExchangeEntry walks the rows in this order, so a row's position decides where its key stands in
// the file; moving a row changes the layout.
const GlobalDouble kGlobalDoubles[] = {
    {"LightAzimut", &RenderSeriesEntry::lightAzimut, &Props::get_LightAzimut, &Props::put_LightAzimut},
    {"LightElongation", &RenderSeriesEntry::lightElongation, &Props::get_LightElongation, &Props::put_LightElongation},
    {"LightDistance", &RenderSeriesEntry::lightDistance, &Props::get_LightDistance, &Props::put_LightDistance},
    {"Brightness", &RenderSeriesEntry::brightness, &Props::get_Brightness, &Props::put_Brightness},
    {"Roughness", &RenderSeriesEntry::roughness, &Props::get_Roughness, &Props::put_Roughness},
    {"ViewAngle", &RenderSeriesEntry::viewAngle, &Props::get_ViewAngle, &Props::put_ViewAngle},
    {"ProjectionDistance", &RenderSeriesEntry::projectionDistance, &Props::get_ProjectionDistance,
     &Props::put_ProjectionDistance},
    {"ProjectionZoom", &RenderSeriesEntry::projectionZoom, &Props::get_ProjectionZoom, &Props::put_ProjectionZoom},
    // The turn's three angles go through GetRotationAngles and SetRotationAngles.
    {"RotationAngleX", &RenderSeriesEntry::rotationX, nullptr, nullptr},
    {"RotationAngleY", &RenderSeriesEntry::rotationY, nullptr, nullptr},
    {"RotationAngleZ", &RenderSeriesEntry::rotationZ, nullptr, nullptr},
};

// A per-channel key: an unsigned colour or a double.
struct ChannelKey {
  const char* key;
  // Null in a double's row. The loops test only this pointer to choose between the colour half and
  // the double half, so a row must fill exactly one of them.
  ULONG RenderSeriesChannel::*color;
  HRESULT (STDMETHODCALLTYPE Props::*getColor)(LONG, ULONG*);
  HRESULT (STDMETHODCALLTYPE Props::*putColor)(LONG, ULONG);
  double RenderSeriesChannel::*value;
  HRESULT (STDMETHODCALLTYPE Props::*getValue)(LONG, double*);
  HRESULT (STDMETHODCALLTYPE Props::*putValue)(LONG, double);
};
// The stringised Name serves as the file key and as the tail of the accessor names: ChannelColor
// gives the key "ChannelColor", get_ChannelColor and put_ChannelColor. Renaming a property here
// therefore renames its key in the files too.
#define YREL_COLOR_KEY(Name, field) \
  {#Name, &RenderSeriesChannel::field, &Props::get_##Name, &Props::put_##Name, nullptr, nullptr, nullptr}
#define YREL_VALUE_KEY(Name, field) \
  {#Name, nullptr, nullptr, nullptr, &RenderSeriesChannel::field, &Props::get_##Name, &Props::put_##Name}
const ChannelKey kChannelKeys[] = {
    YREL_COLOR_KEY(ChannelColor, channelColor),
    YREL_COLOR_KEY(AmbientLightColor, ambientLightColor),
    YREL_VALUE_KEY(AmbientLightIntensity, ambientLightIntensity),
    YREL_COLOR_KEY(DirectionalLightColor, directionalLightColor),
    YREL_VALUE_KEY(DirectionalLightIntensity, directionalLightIntensity),
    YREL_VALUE_KEY(Shininess, shininess),
    YREL_VALUE_KEY(TransparencyAscent, transparencyAscent),
    YREL_VALUE_KEY(TransparencyOffset, transparencyOffset),
    YREL_VALUE_KEY(TransparencyMaximum, transparencyMaximum),
    YREL_VALUE_KEY(LowerThreshold, lowerThreshold),
    YREL_VALUE_KEY(UpperThreshold, upperThreshold),
};
#undef YREL_COLOR_KEY
#undef YREL_VALUE_KEY

// Indexed by flag number, so the order must stay that of the Flag enumeration.
const char* const kFlagKeys[CRenderSeriesSettings::kFlagCount] = {
    "InterpolateLight",      "InterpolateTransparency", "InterpolateThreshold",
    "InterpolateBackground", "InterpolateChannelColor", "InterpolateViewAngle"};

// Modes 2 and 3 carry entries; for 0, 1 and 4 the file ends after SizeInformation.
bool UsesList(LONG mode) {
  return mode == CRenderSeriesSettings::kStartAndEnd || mode == CRenderSeriesSettings::kPositionList;
}

// Moves one entry in either direction: a block with the global values, then a second block that
// nests one block per channel. Index 0 with two channels gives "ListIndex0", then "Channels for
// ListIndex0" holding "Channel0" and "Channel1". A failure returns at once with the current block
// still open, so the caller has to give up the whole exchange.
BOOL ExchangeEntry(CParameterArchive& a, RenderSeriesEntry& e, LONG index, LONG channels) {
  CSafeString block;
  if (!block.Format("ListIndex%ld", static_cast<long>(index)) || !BeginVersionBlock(a, block) ||
      !a.ExchangeLong("DrawBackground", e.drawBackground) ||
      !ExchangeFiniteDouble(a, kBackgroundDistance.key, e.*kBackgroundDistance.field, 3) ||
      !ExchangeRequiredULong(a, "BackgroundColor", e.backgroundColor))
    return FALSE;
  // A non-zero number from a file counts as on: 5 is held as 1.
  e.drawBackground = e.drawBackground ? 1 : 0;
  for (const GlobalDouble& g : kGlobalDoubles)
    if (!ExchangeFiniteDouble(a, g.key, e.*g.field, 3)) return FALSE;
  if (!a.EndBlock()) return FALSE;
  // Reading sizes the channel list by the file's count, which the loop below needs before it can
  // index it.
  if (!a.IsWriting()) e.channels.assign(static_cast<size_t>(channels), RenderSeriesChannel{});
  // When writing, an entry with fewer channels than the count fails here; the loop would otherwise
  // index past its end.
  if (e.channels.size() < static_cast<size_t>(channels)) return FALSE;
  if (!block.Format("Channels for ListIndex%ld", static_cast<long>(index)) || !BeginVersionBlock(a, block))
    return FALSE;
  for (LONG c = 0; c < channels; ++c) {
    RenderSeriesChannel& ch = e.channels[static_cast<size_t>(c)];
    if (!block.Format("Channel%ld", static_cast<long>(c)) || !BeginVersionBlock(a, block)) return FALSE;
    for (const ChannelKey& k : kChannelKeys) {
      const BOOL ok = k.color ? ExchangeRequiredULong(a, k.key, ch.*k.color) : ExchangeFiniteDouble(a, k.key, ch.*k.value, 3);
      if (!ok) return FALSE;
    }
    if (!a.EndBlock()) return FALSE;
  }
  return a.EndBlock();
}

// Reads one entry of a live series through the frame's IRenderProperties. After the first failing
// call `ok` stays false and short-circuits the calls that follow, yet control still reaches the
// one Release at the end. On FALSE the entry may be partly filled.
BOOL TakeEntry(IRenderSeries* series, LONG index, LONG channels, RenderSeriesEntry& e) {
  IDispatch* frame = nullptr;
  IRenderProperties* p = nullptr;
  if (FAILED(series->get_Frame(index, &frame)) || !frame) return FALSE;
  const HRESULT queried = frame->QueryInterface(IID_PPV_ARGS(&p));
  // The queried interface holds its own reference, so the frame's can go at once, whether or not
  // the query succeeded.
  frame->Release();
  if (FAILED(queried)) return FALSE;
  // The getters' parameter types differ from the entry's fields, hence the two locals.
  VARIANT_BOOL draw = 0;
  COLORREF background = 0;
  bool ok = SUCCEEDED(p->get_DrawBackground(&draw)) && SUCCEEDED(p->get_BackgroundColor(&background)) &&
            SUCCEEDED((p->*kBackgroundDistance.get)(&(e.*kBackgroundDistance.field)));
  e.drawBackground = draw ? 1 : 0;
  e.backgroundColor = background;
  for (const GlobalDouble& g : kGlobalDoubles)
    if (g.get) ok = ok && SUCCEEDED((p->*g.get)(&(e.*g.field)));
  ok = ok && SUCCEEDED(p->GetRotationAngles(&e.rotationX, &e.rotationY, &e.rotationZ));
  // Sized by the caller's channel count, not by asking the frame; one channel the frame refuses
  // makes the whole entry fail.
  e.channels.assign(static_cast<size_t>(channels), RenderSeriesChannel{});
  for (LONG c = 0; ok && c < channels; ++c) {
    RenderSeriesChannel& ch = e.channels[static_cast<size_t>(c)];
    for (const ChannelKey& k : kChannelKeys)
      ok = ok && SUCCEEDED(k.color ? (p->*k.getColor)(c, &(ch.*k.color)) : (p->*k.getValue)(c, &(ch.*k.value)));
  }
  p->Release();
  return ok ? TRUE : FALSE;
}

// The mirror of TakeEntry, except that the number of channels set comes from the entry itself. A
// failure part-way leaves the properties already put as they are.
BOOL ApplyEntry(IRenderSeries* series, LONG index, const RenderSeriesEntry& e) {
  IDispatch* frame = nullptr;
  IRenderProperties* p = nullptr;
  if (FAILED(series->get_Frame(index, &frame)) || !frame) return FALSE;
  const HRESULT queried = frame->QueryInterface(IID_PPV_ARGS(&p));
  frame->Release();
  if (FAILED(queried)) return FALSE;
  // VARIANT_TRUE is -1, not 1, so the stored 0 or 1 is mapped and not cast.
  bool ok = SUCCEEDED(p->put_DrawBackground(e.drawBackground ? VARIANT_TRUE : VARIANT_FALSE)) &&
            SUCCEEDED(p->put_BackgroundColor(e.backgroundColor)) &&
            SUCCEEDED((p->*kBackgroundDistance.put)(e.*kBackgroundDistance.field));
  for (const GlobalDouble& g : kGlobalDoubles)
    if (g.put) ok = ok && SUCCEEDED((p->*g.put)(e.*g.field));
  ok = ok && SUCCEEDED(p->SetRotationAngles(e.rotationX, e.rotationY, e.rotationZ));
  for (size_t c = 0; ok && c < e.channels.size(); ++c) {
    const RenderSeriesChannel& ch = e.channels[c];
    const LONG channel = static_cast<LONG>(c);
    for (const ChannelKey& k : kChannelKeys)
      ok = ok && SUCCEEDED(k.color ? (p->*k.putColor)(channel, ch.*k.color) : (p->*k.putValue)(channel, ch.*k.value));
  }
  p->Release();
  return ok ? TRUE : FALSE;
}

}  // namespace

// The archive's direction decides whether a value goes out or comes in. The blocks are
// ModeInformation, SizeInformation and, in modes 2 and 3 only, List. Which keys follow depends on
// the mode, so the mode has to be settled before the flags, the list size and the list are
// reached.
BOOL CRenderSeriesFile::Exchange(CParameterArchive& a, RenderSeriesFileContents& c, BOOL timeSeries) {
  if (!ExchangeVersionEntry(a, kVersionKey) || !BeginVersionBlock(a, "ModeInformation") ||
      !a.ExchangeLong("NumberProjections", c.numberProjections) ||
      !ExchangeFiniteDouble(a, "FirstAngle", c.firstAngle, 3) ||
      !ExchangeFiniteDouble(a, "DifferenceAngle", c.differenceAngle, 3))
    return FALSE;
  // The ranges of the tool window's fields.
  c.numberProjections = std::clamp<LONG>(c.numberProjections, 1, 1000);
  // An angle out of range is pulled to the nearer limit and does not fail the reading: 400 becomes
  // 360.
  c.firstAngle = std::clamp(c.firstAngle, -360.0, 360.0);
  c.differenceAngle = std::clamp(c.differenceAngle, -360.0, 360.0);
  // The exchange works on a local so that a bad number from a file does not reach c.mode. When
  // writing, a mode out of range goes out as 0.
  LONG mode = c.mode >= 0 && c.mode <= CRenderSeriesSettings::kTimeSeries ? c.mode : 0;
  if (!a.ExchangeLong("Mode", mode)) return FALSE;
  if (!a.IsWriting()) {
    // A 7 from a file fails this test, and c keeps the mode it came with.
    if (mode >= 0 && mode <= CRenderSeriesSettings::kTimeSeries) c.mode = mode;
    if (!timeSeries && c.mode == CRenderSeriesSettings::kTimeSeries) c.mode = CRenderSeriesSettings::kTurnAroundX;
  }
  // The flags stand in the file in mode 3 only; reading a file of another mode leaves the flags c
  // already held.
  if (c.mode == CRenderSeriesSettings::kPositionList) {
    for (int f = 0; f < CRenderSeriesSettings::kFlagCount; ++f) {
      if (!a.ExchangeLong(kFlagKeys[f], c.interpolate[f])) return FALSE;
      c.interpolate[f] = c.interpolate[f] ? 1 : 0;
    }
  }
  if (!a.EndBlock() || !BeginVersionBlock(a, "SizeInformation")) return FALSE;
  // Holds the present entry count for writing; a reading in mode 2 or 3 replaces it with the
  // file's number.
  LONG listSize = static_cast<LONG>(c.entries.size());
  // The count is bounded here, before the list is allocated from it.
  if (UsesList(c.mode) && !ExchangeCount(a, "ListSize", listSize, 0, kMaxFileListSize)) return FALSE;
  if (!ExchangeCount(a, "NumberChannels", c.channelCount, 0, kMaxFileChannels) || !a.EndBlock()) return FALSE;
  if (!UsesList(c.mode)) return TRUE;
  // Drops the entries taken from the live series: with five there and two in the file, two remain,
  // and Apply sets the series' count to 2.
  if (!a.IsWriting()) c.entries.assign(static_cast<size_t>(listSize), RenderSeriesEntry{});
  if (!BeginVersionBlock(a, "List")) return FALSE;
  for (LONG i = 0; i < listSize; ++i)
    if (!ExchangeEntry(a, c.entries[static_cast<size_t>(i)], i, c.channelCount)) return FALSE;
  return a.EndBlock();
}

// Copies the single values first and the list last, so on FALSE the single values are filled while
// the list may be incomplete. Load depends on that order.
BOOL CRenderSeriesFile::Take(CRenderSeriesSettings& settings, const RenderSeriesView& view,
                             RenderSeriesFileContents& out) {
  out.numberProjections = view.numberProjections;
  out.firstAngle = view.firstAngle;
  out.differenceAngle = view.differenceAngle;
  out.mode = settings.mode;
  for (int f = 0; f < CRenderSeriesSettings::kFlagCount; ++f) out.interpolate[f] = settings.interpolate[f];
  out.channelCount = view.channelCount;
  out.entries.clear();
  // Without a list, no series is asked for, and so none is created just to be read.
  if (!UsesList(settings.mode)) return TRUE;
  IRenderSeries* series = settings.GetModeSeries(settings.mode);
  LONG count = 0;
  // A negative count would turn into a huge size in the resize below.
  if (!series || FAILED(series->get_Count(&count)) || count < 0) return FALSE;
  out.entries.resize(static_cast<size_t>(count));
  for (LONG i = 0; i < count; ++i)
    if (!TakeEntry(series, i, view.channelCount, out.entries[static_cast<size_t>(i)])) return FALSE;
  return TRUE;
}

// The list goes to the series before settings and view are touched: if the series refuses an
// entry, the mode, flags and angles keep their old values, while entries set before it stay set.
// The file's channel count is not passed on to the view.
BOOL CRenderSeriesFile::Apply(const RenderSeriesFileContents& c, CRenderSeriesSettings& settings,
                              RenderSeriesView& view) {
  if (UsesList(c.mode)) {
    IRenderSeries* series = settings.GetModeSeries(c.mode);
    // The count is set first so that the indexes used below lie within it.
    if (!series || FAILED(series->put_Count(static_cast<LONG>(c.entries.size())))) return FALSE;
    for (size_t i = 0; i < c.entries.size(); ++i)
      if (!ApplyEntry(series, static_cast<LONG>(i), c.entries[i])) return FALSE;
  }
  settings.mode = c.mode;
  for (int f = 0; f < CRenderSeriesSettings::kFlagCount; ++f) settings.interpolate[f] = c.interpolate[f];
  view.numberProjections = c.numberProjections;
  view.firstAngle = c.firstAngle;
  view.differenceAngle = c.differenceAngle;
  return TRUE;
}

// The whole archive is built in memory before the file write is called, so a failed Take or
// Exchange does not touch the file. Only those two failures are reported here; the result of the
// write is passed on unchanged.
BOOL CRenderSeriesFile::Save(const char* path, CRenderSeriesSettings& settings, const RenderSeriesView& view) {
  RenderSeriesFileContents contents;
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  if (!Take(settings, view, contents) || !Exchange(archive, contents, view.timeSeries)) {
    ReportMessage(kMsgRenderFileCannotWrite, path ? path : "");
    return FALSE;
  }
  return WriteArchiveFile(path, archive, FALSE);
}

// The contents are filled from the present state first because Exchange leaves some values alone,
// such as the flags outside mode 3 or a mode number out of range.
BOOL CRenderSeriesFile::Load(const char* path, CRenderSeriesSettings& settings, RenderSeriesView& view) {
  CParameterArchive archive;
  if (!ReadArchiveFile(path, archive, FALSE)) return FALSE;
  RenderSeriesFileContents contents;
  // A failed Take does not stop the load: the single values are already there, and in a mode with
  // a list Exchange builds the entries anew from the file.
  if (!Take(settings, view, contents)) contents.entries.clear();
  if (!Exchange(archive, contents, view.timeSeries) || !Apply(contents, settings, view)) {
    ReportMessage(kMsgRenderFileCannotRead, path);
    return FALSE;
  }
  return TRUE;
}
