/*
 * Holds one shading model behind a recursive lock and moves it between memory, a render property
 * file and the profile. The accessors hand out copies taken under the lock, so a caller gets a
 * snapshot. Channel records are made on demand when an index beyond the list is read or set; a
 * negative index reads the mean and sets every existing record. Exchange describes the file for
 * both directions: Serialize runs it on the set itself to write and on a scratch copy to read. The
 * profile takes a separate path, driven by two tables of keys, fields and ranges.
 */
#include "dataserver/render3d/RenderC3dParameters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/render3d/RenderFileIo.h"
#include "dataserver/render3d/RenderMessages.h"

namespace {

constexpr double kPi = std::numbers::pi;
using Lock = std::lock_guard<std::recursive_mutex>;


// Every double of the file goes through here with three decimals, so 0.12345 comes back from a
// saved file as 0.123.
BOOL ExchangeDouble3(CParameterArchive& a, const char* name, double& v) { return ExchangeFiniteDouble(a, name, v, 3); }

// Each colour byte averaged with whole-number division over the first n channels.
COLORREF MeanColor(const std::vector<RenderC3dChannel>& channels, size_t n, COLORREF RenderC3dChannel::*field) {
  // Needs n of at least 1, because the sum is divided by it, and no larger than the list. The top
  // byte of the result stays 0.
  COLORREF mean = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned long sum = 0;
    for (size_t i = 0; i < n; ++i) sum += ((channels[i].*field) >> shift) & 0xFF;
    // Bytes 10 and 13 give 23 / 2 = 11 in this position; the sum is kept apart for each byte, so
    // no carry reaches the next colour.
    mean |= static_cast<COLORREF>(sum / n) << shift;
  }
  return mean;
}

}  // namespace

// These three defaults depend on kPi, which only this source file has; the other members take the
// values given in the struct.
RenderC3dGlobals::RenderC3dGlobals() : lightAzimut(kPi / 2), shadowLightAzimut(kPi / 3), projectionAngle(kPi / 4) {}

CRenderC3dParameters::CRenderC3dParameters() { m_name.Assign("Default"); }

// FALSE when a string or the channel list cannot be copied. The globals, name, path and flags are
// then still the old ones, as they are assigned after those steps.
BOOL CRenderC3dParameters::CopyFrom(const CRenderC3dParameters& other) {
  if (&other == this) return TRUE;
  // Takes both locks without a fixed order, so two threads copying a to b and b to a cannot
  // deadlock.
  std::scoped_lock both(m_lock, other.m_lock);
  CSafeString name, path;
  if (!name.Assign(other.m_name) || !path.Assign(other.m_filePath)) return FALSE;
  try {
    m_channels = other.m_channels;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  m_globals = other.m_globals;
  m_name = name;
  m_filePath = path;
  m_multiChannel = other.m_multiChannel;
  m_recordingChannels = other.m_recordingChannels;
  return TRUE;
}

RenderC3dGlobals CRenderC3dParameters::GetGlobals() const {
  Lock lock(m_lock);
  return m_globals;
}
void CRenderC3dParameters::SetGlobals(const RenderC3dGlobals& globals) {
  Lock lock(m_lock);
  m_globals = globals;
}
CSafeString CRenderC3dParameters::GetName() const {
  Lock lock(m_lock);
  return m_name;
}
// A null name is stored as an empty one.
BOOL CRenderC3dParameters::SetName(const char* name) {
  Lock lock(m_lock);
  return m_name.Assign(name ? name : "");
}
CSafeString CRenderC3dParameters::GetFilePath() const {
  Lock lock(m_lock);
  return m_filePath;
}
BOOL CRenderC3dParameters::SetFilePath(const char* path) {
  Lock lock(m_lock);
  return m_filePath.Assign(path ? path : "");
}
BOOL CRenderC3dParameters::IsMultiChannel() const {
  Lock lock(m_lock);
  return m_multiChannel;
}
void CRenderC3dParameters::SetMultiChannel(BOOL multi) {
  Lock lock(m_lock);
  // Any nonzero value becomes TRUE.
  m_multiChannel = multi ? TRUE : FALSE;
}
LONG CRenderC3dParameters::GetRecordingChannelCount() const {
  Lock lock(m_lock);
  return m_recordingChannels;
}
// The count is stored unchecked and makes no records; GetChannel limits it to 0 and the number of
// records when it averages.
void CRenderC3dParameters::SetRecordingChannelCount(LONG count) {
  Lock lock(m_lock);
  m_recordingChannels = count;
}
// Single and multi-channel images each have their own flag. Switching with SetMultiChannel
// therefore changes what this returns without losing the other mode's choice.
LONG CRenderC3dParameters::GetUseChannelColors() const {
  Lock lock(m_lock);
  return m_multiChannel ? m_globals.useChannelColorsMulti : m_globals.useChannelColorsSingle;
}
void CRenderC3dParameters::SetUseChannelColors(LONG use) {
  Lock lock(m_lock);
  (m_multiChannel ? m_globals.useChannelColorsMulti : m_globals.useChannelColorsSingle) = use ? 1 : 0;
}

LONG CRenderC3dParameters::GetChannelRecordCount() const {
  Lock lock(m_lock);
  return static_cast<LONG>(m_channels.size());
}

// Adds default records one by one until index exists; index 2 on an empty list makes three. An
// existing record is left alone, so repeated calls do nothing more.
BOOL CRenderC3dParameters::EnsureChannel(LONG index) {
  Lock lock(m_lock);
  if (index < 0) return FALSE;
  try {
    while (m_channels.size() <= static_cast<size_t>(index)) m_channels.emplace_back();
  } catch (const std::exception&) {
    return FALSE;
  }
  return TRUE;
}

void CRenderC3dParameters::RemoveAllChannels() {
  Lock lock(m_lock);
  // Swapping with an empty vector also gives the memory back, which clear() need not do.
  std::vector<RenderC3dChannel>().swap(m_channels);
}

// Returns a copy, so changing it has no effect on the set until it goes back through SetChannel.
RenderC3dChannel CRenderC3dParameters::GetChannel(LONG index) const {
  Lock lock(m_lock);
  if (index >= 0) {
    // Reading a missing channel adds its record, even though the method is const, so it can raise
    // GetChannelRecordCount. The lock is recursive, which lets EnsureChannel take it again here.
    if (!const_cast<CRenderC3dParameters*>(this)->EnsureChannel(index)) return RenderC3dChannel{};
    return m_channels[static_cast<size_t>(index)];
  }
  // The materials average over every record, the transparency, threshold
  // and colours over the channels in use; the defaults without any.
  RenderC3dChannel mean{};
  // With n = 0 the field keeps the default that mean started with, and no division takes place.
  auto average = [&](double RenderC3dChannel::*field, size_t n) {
    if (n == 0) return;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += m_channels[i].*field;
    mean.*field = sum / static_cast<double>(n);
  };
  const size_t all = m_channels.size();
  // A count below 0 is taken as 0, and one above the list size as the list size. With thresholds
  // 0.2, 0.4 and 0.9 and a count of 2, the mean threshold is 0.3, while the materials still
  // average all three records.
  const size_t inUse = std::min(all, static_cast<size_t>(std::max<LONG>(m_recordingChannels, 0)));
  for (auto field : {&RenderC3dChannel::materialAmbient, &RenderC3dChannel::materialSpecular,
                     &RenderC3dChannel::materialShininess})
    average(field, all);
  for (auto field : {&RenderC3dChannel::transparencyAscent, &RenderC3dChannel::transparencyOffset,
                     &RenderC3dChannel::transparencyMaximum, &RenderC3dChannel::threshold})
    average(field, inUse);
  // MeanColor divides by the count, so it may not be called with 0; white, the default, stays
  // then.
  if (inUse) {
    mean.materialAmbientColor = MeanColor(m_channels, inUse, &RenderC3dChannel::materialAmbientColor);
    mean.materialSpecularColor = MeanColor(m_channels, inUse, &RenderC3dChannel::materialSpecularColor);
    mean.materialDiffuseColor = MeanColor(m_channels, inUse, &RenderC3dChannel::materialDiffuseColor);
  }
  return mean;
}

// A negative index changes existing records only. On an empty list it succeeds without storing
// anything, and records made later start from the defaults.
BOOL CRenderC3dParameters::SetChannel(LONG index, const RenderC3dChannel& values) {
  Lock lock(m_lock);
  if (index < 0) {
    for (auto& c : m_channels) c = values;
    return TRUE;
  }
  if (!EnsureChannel(index)) return FALSE;
  m_channels[static_cast<size_t>(index)] = values;
  return TRUE;
}

// The shared body of the one-value setters. Finding the record and changing the field happen under
// one lock, so setting one value does not overwrite another field that a different thread has just
// set.
template <class V>
BOOL CRenderC3dParameters::SetField(LONG index, V RenderC3dChannel::*field, V value) {
  Lock lock(m_lock);
  if (index < 0) {
    for (auto& c : m_channels) c.*field = value;
    return TRUE;
  }
  if (!EnsureChannel(index)) return FALSE;
  m_channels[static_cast<size_t>(index)].*field = value;
  return TRUE;
}
// The header's inline setters use SetField, but its body is only here, so each value type must be
// instantiated here. A setter for a field of another type needs its own line.
template BOOL CRenderC3dParameters::SetField<double>(LONG, double RenderC3dChannel::*, double);
template BOOL CRenderC3dParameters::SetField<COLORREF>(LONG, COLORREF RenderC3dChannel::*, COLORREF);

// Runs the same key sequence for writing and reading and stops at the first failure, which can
// leave the members half filled when reading. It takes no lock for the globals: the caller holds
// it or owns the object alone. The key spellings are part of the file format, so changing one
// would break the match with existing files.
BOOL CRenderC3dParameters::Exchange(CParameterArchive& a) {
  RenderC3dGlobals& g = m_globals;
  // The file has one use-channel-colours key. It stands for the flag of the current mode; the
  // other flag is not touched.
  LONG& useColors = m_multiChannel ? g.useChannelColorsMulti : g.useChannelColorsSingle;
  // When writing, this is the number of blocks to follow. When reading, the file's count replaces
  // it and must lie in 0..kMaxFileChannels.
  LONG count = static_cast<LONG>(m_channels.size());
  if (!ExchangeVersionEntry(a, kVersionKey) || !BeginVersionBlock(a, "Render properties") ||
      !a.ExchangeString("Name", m_name) || !ExchangeDouble3(a, "LigthAmbient", g.lightAmbient) ||
      !ExchangeRequiredULong(a, "LigthAmbientColor", g.lightAmbientColor) ||
      !ExchangeDouble3(a, "LigthDirectional", g.lightDirectional) ||
      !ExchangeRequiredULong(a, "LigthDiffuseColor", g.lightDiffuseColor) ||
      !ExchangeRequiredULong(a, "BackgroundColor", g.backgroundColor) ||
      !ExchangeDouble3(a, "LigthDistance", g.lightDistance) || !ExchangeDouble3(a, "LigthAzimut", g.lightAzimut) ||
      !ExchangeDouble3(a, "LigthElongation", g.lightElongation) ||
      !ExchangeDouble3(a, "ShadowLigthAzimut", g.shadowLightAzimut) ||
      !ExchangeDouble3(a, "ShadowLigthElongation", g.shadowLightElongation) ||
      !ExchangeDouble3(a, "ProjectionAngle", g.projectionAngle) || !ExchangeDouble3(a, "Brightness", g.brightness) ||
      !ExchangeDouble3(a, "BackgroundDistance", g.backgroundDistance) ||
      !ExchangeDouble3(a, "Roughness", g.roughness) || !a.ExchangeLong("UseChannelColors", useColors) ||
      !a.ExchangeLong("DrawCanvas", g.drawCanvas) ||
      !ExchangeCount(a, "NumberChannels", count, 0, kMaxFileChannels) || !a.EndBlock())
    return FALSE;
  for (LONG i = 0; i < count; ++i) {
    CSafeString block;
    if (!block.Format("Channel%ld", static_cast<long>(i))) return FALSE;
    // Starts from the present record, made if missing, so that the diffuse colour, which has no
    // key in the file, survives a read.
    RenderC3dChannel c = GetChannel(i);
    if (!BeginVersionBlock(a, block) || !ExchangeDouble3(a, "MaterialAmbient", c.materialAmbient) ||
        !ExchangeDouble3(a, "MaterialSpecular", c.materialSpecular) ||
        !ExchangeDouble3(a, "MaterialShininess", c.materialShininess) ||
        !ExchangeDouble3(a, "TransparencyAscent", c.transparencyAscent) ||
        !ExchangeDouble3(a, "TransparencyOffset", c.transparencyOffset) ||
        !ExchangeDouble3(a, "TransparencyMaximum", c.transparencyMaximum) ||
        !ExchangeDouble3(a, "Threshold", c.threshold) ||
        !ExchangeRequiredULong(a, "MaterialAmbientColor", c.materialAmbientColor) ||
        !ExchangeRequiredULong(a, "MaterialSpecularColor", c.materialSpecularColor) || !a.EndBlock() ||
        !SetChannel(i, c))
      return FALSE;
  }
  return TRUE;
}

BOOL CRenderC3dParameters::Serialize(CParameterArchive& archive) {
  if (archive.IsWriting()) {
    // Held for the whole exchange, so the archive gets one consistent state.
    Lock lock(m_lock);
    return Exchange(archive);
  }
  // A file's values are taken as they stand, outside the dialog's ranges
  // too (a roughness of 5 stays 5): the file is the model as it was made.
  CRenderC3dParameters scratch;
  // The copy comes first because the file lacks some values, such as the projection distance and
  // the other mode's colour flag. Without it they would fall back to defaults when the scratch set
  // is copied back.
  if (!scratch.CopyFrom(*this) || !scratch.Exchange(archive)) return FALSE;
  return CopyFrom(scratch);
}

BOOL CRenderC3dParameters::SaveToFile(const char* path, BOOL silent) {
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  // Only a failed exchange is reported here; WriteArchiveFile reports a file it cannot write.
  if (!Serialize(archive)) {
    if (!silent) ReportMessage(kMsgRenderFileCannotWrite, path ? path : "");
    return FALSE;
  }
  return WriteArchiveFile(path, archive, silent);
}

BOOL CRenderC3dParameters::LoadFromFile(const char* path, BOOL silent) {
  CParameterArchive archive;
  if (!ReadArchiveFile(path, archive, silent)) return FALSE;
  if (!Serialize(archive)) {
    if (!silent) ReportMessage(kMsgRenderFileCannotRead, path);
    return FALSE;
  }
  // Comes after Serialize, which copies the scratch set back together with the old path.
  return SetFilePath(path);
}

namespace {

// Ties a profile key to a field of the globals, with the range handed over when it is read.
struct ProfileDouble {
  const char* key;
  double RenderC3dGlobals::*field;
  double low, high;
};
// Used by both load and save, so a new row is enough to keep another double. The ambient and
// directional light strengths have no row and are not kept in the profile. Note that the roughness
// key differs from the one in the file.
const ProfileDouble kProfileDoubles[] = {
    {"BackgroundDistance", &RenderC3dGlobals::backgroundDistance, 0.1, 10},
    {"dRoughness", &RenderC3dGlobals::roughness, 0, 1},
    {"LigthDistance", &RenderC3dGlobals::lightDistance, 0.1, 10},
    {"LigthAzimut", &RenderC3dGlobals::lightAzimut, 0, kPi / 2},
    {"LigthElongation", &RenderC3dGlobals::lightElongation, -kPi, kPi},
    {"ShadowLigthAzimut", &RenderC3dGlobals::shadowLightAzimut, 0, kPi / 2},
    {"ShadowLigthElongation", &RenderC3dGlobals::shadowLightElongation, -kPi, kPi},
    {"ProjectionAngle", &RenderC3dGlobals::projectionAngle, 0, kPi / 2},
    {"ProjectionDistance", &RenderC3dGlobals::projectionDistance, 0.1, 100},
    {"Brightness", &RenderC3dGlobals::brightness, 0.1, 10},
};
// As ProfileDouble, but key is a format that takes the channel number.
struct ProfileChannelDouble {
  const char* key;
  double RenderC3dChannel::*field;
  double low, high;
};
const ProfileChannelDouble kProfileChannelDoubles[] = {
    {"MaterialAmbient%ld", &RenderC3dChannel::materialAmbient, 0, 1},
    {"MaterialSpecular%ld", &RenderC3dChannel::materialSpecular, 0, 1},
    {"MaterialShininess%ld", &RenderC3dChannel::materialShininess, 0, 1},
    {"TransparencyAscent%ld", &RenderC3dChannel::transparencyAscent, 0, 1000},
    {"TransparencyOffset%ld", &RenderC3dChannel::transparencyOffset, -1e20, 0},
    {"TransparencyMaximum%ld", &RenderC3dChannel::transparencyMaximum, 0, 1},
    {"Threshold%ld", &RenderC3dChannel::threshold, 0, 1},
};
// Limits both directions: with 12 records only the first 8 are saved, and NumberChannels is
// written as 8.
constexpr LONG kProfileChannels = 8;

// Channel numbers start at 0, so "Threshold%ld" for the third channel gives "Threshold2". The cast
// makes the argument match %ld.
CSafeString ChannelKey(const char* format, LONG channel) {
  CSafeString key;
  key.Format(format, static_cast<long>(channel));
  return key;
}

}  // namespace

// The background colour and the doubles fall back to their current values, the three flags to 1
// and the channel count to 0.
void CRenderC3dParameters::LoadFromProfile() {
  Lock lock(m_lock);
  RenderC3dGlobals& g = m_globals;
  g.backgroundColor = static_cast<COLORREF>(
      GetProfileLong(kSection, "BackgroundColor", static_cast<long>(g.backgroundColor), 0, 0xFFFFFF));
  for (const ProfileDouble& d : kProfileDoubles) g.*d.field = GetProfileDouble(kSection, d.key, g.*d.field, d.low, d.high);
  g.useChannelColorsSingle = GetProfileLong(kSection, "UseChannelColorsSingle", 1, 0, 1);
  g.useChannelColorsMulti = GetProfileLong(kSection, "UseChannelColorsMulti", 1, 0, 1);
  g.drawCanvas = GetProfileLong(kSection, "DrawCanvas", 1, 0, 1);
  const LONG count = GetProfileLong(kSection, "NumberChannels", 0, 0, kProfileChannels);
  for (LONG i = 0; i < count; ++i) {
    // Starts from the defaults, not from the existing record, so a missing channel key resets that
    // value. Records at or beyond count are not touched.
    RenderC3dChannel c;
    for (const ProfileChannelDouble& d : kProfileChannelDoubles)
      c.*d.field = GetProfileDouble(kSection, ChannelKey(d.key, i), c.*d.field, d.low, d.high);
    c.materialAmbientColor = static_cast<COLORREF>(
        GetProfileLong(kSection, ChannelKey("MaterialAmbientColor%ld", i), 0xFFFFFF, 0, 0xFFFFFF));
    c.materialSpecularColor = static_cast<COLORREF>(
        GetProfileLong(kSection, ChannelKey("MaterialSpecularColor%ld", i), 0xFFFFFF, 0, 0xFFFFFF));
    // Profiles written before the diffuse key had the specular colour in its place.
    c.materialDiffuseColor = static_cast<COLORREF>(GetProfileLong(
        kSection, ChannelKey("MaterialDiffuseColor%ld", i), static_cast<long>(c.materialSpecularColor), 0, 0xFFFFFF));
    SetChannel(i, c);
  }
}

void CRenderC3dParameters::SaveToProfile() const {
  Lock lock(m_lock);
  // Lives until the method returns, so all the writes below fall within its scope.
  CProfileWriteBatch batch;
  const RenderC3dGlobals& g = m_globals;
  WriteProfileLong(kSection, "BackgroundColor", static_cast<long>(g.backgroundColor));
  for (const ProfileDouble& d : kProfileDoubles) WriteProfileDouble(kSection, d.key, g.*d.field, 3);
  WriteProfileLong(kSection, "UseChannelColorsSingle", g.useChannelColorsSingle);
  WriteProfileLong(kSection, "UseChannelColorsMulti", g.useChannelColorsMulti);
  WriteProfileLong(kSection, "DrawCanvas", g.drawCanvas);
  const LONG count = std::min<LONG>(static_cast<LONG>(m_channels.size()), kProfileChannels);
  WriteProfileLong(kSection, "NumberChannels", count);
  for (LONG i = 0; i < count; ++i) {
    const RenderC3dChannel& c = m_channels[static_cast<size_t>(i)];
    for (const ProfileChannelDouble& d : kProfileChannelDoubles)
      WriteProfileDouble(kSection, ChannelKey(d.key, i), c.*d.field, 3);
    WriteProfileLong(kSection, ChannelKey("MaterialAmbientColor%ld", i), static_cast<long>(c.materialAmbientColor));
    WriteProfileLong(kSection, ChannelKey("MaterialSpecularColor%ld", i), static_cast<long>(c.materialSpecularColor));
    WriteProfileLong(kSection, ChannelKey("MaterialDiffuseColor%ld", i), static_cast<long>(c.materialDiffuseColor));
  }
}

// Stores and saves at once, without waiting for SaveToProfile: 250 becomes 100 and 0.05 becomes
// 0.1.
void CRenderC3dParameters::SetProjectionDistance(double distance) {
  Lock lock(m_lock);
  // A value that does not compare (NaN) becomes the smallest.
  m_globals.projectionDistance = distance >= 0.1 ? std::min(distance, 100.0) : 0.1;
  WriteProfileDouble(kSection, "ProjectionDistance", m_globals.projectionDistance, 3);
}
