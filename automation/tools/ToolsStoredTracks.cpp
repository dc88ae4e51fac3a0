// The stored track configurations: the layout of one stored track, its
// writer and readers, the named track configurations, the bleach settings
// and the start-up configuration.
#include <cstdio>
#include <string>

#include "automation/core/HostMessages.h"
#include "automation/core/KqvServices.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoBeamSplitter.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoDetectionChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/tools/Options.h"
#include "automation/tools/StoredKey.h"
#include "automation/tools/StoredSettingTexts.h"
#include "automation/tools/Tools.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/registry/Hive.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

using kqv::StoreDouble;
using kqv::StoreKey;
using kqv::StoreLong;
using kqv::StoreText;

// Depth in bits for a channel when nothing better is known: LoadTrackSettings starts from it, and
// detector keys of the older layout are switched on with it.
constexpr LONG kDefaultBits = 8;

// Writers and loaders both build their subkey paths here, so a channel name passes through
// StoredName the same way in both directions and the loader finds what was saved.
CString Sub(LPCSTR key, LPCSTR name) { return CString(key) + "\\" + kqv::StoredName(name); }

// The writes of one key, failing as a whole when any of them fails.
class KeyWriter {
 public:
  // Takes the path only; nothing is written until the first value. The key itself has to be made
  // with StoreKey by the caller.
  explicit KeyWriter(CString key) : key_(std::move(key)) {}
  // The store call stands to the left of && on purpose: it still runs after an earlier failure,
  // while ok_, once FALSE, can't become TRUE again. With the operands swapped, the first failure
  // would skip the remaining writes.
  void Text(LPCSTR name, LPCSTR value) { ok_ = StoreText(key_, name, value) && ok_; }
  void Long(LPCSTR name, LONG value) { ok_ = StoreLong(key_, name, value) && ok_; }
  void Double(LPCSTR name, double value) { ok_ = StoreDouble(key_, name, value) && ok_; }
  BOOL Ok() const { return ok_; }

 private:
  CString key_;
  BOOL ok_ = TRUE;
};

// Failures gather in the writer, so the caller must ask w.Ok() afterwards. The value names,
// "Ration..." spellings included, are the stored format and have to stay equal to those in
// ReadDataChannel. Ratio tracks pass dyes as false; normal and lambda tracks pass true.
void WriteDataChannel(KeyWriter& w, CDarvoDataChannel& data, bool dyes) {
  w.Long("Color", data.GetColorRef());
  w.Long("BitsPerSample", data.GetBitsPerSample());
  w.Long("RatioType", data.GetRatioType());
  w.Long("RatioTrack1", data.GetRatioTrack1());
  w.Long("RatioTrack2", data.GetRatioTrack2());
  w.Text("RatioChannel1", data.GetRatioChannel1());
  w.Text("RatioChannel2", data.GetRatioChannel2());
  w.Double("RationConst1", data.GetRatioConstant1());
  w.Double("RationConst2", data.GetRatioConstant2());
  w.Double("RationConst3", data.GetRatioConstant3());
  w.Double("RationConst4", data.GetRatioConstant4());
  w.Double("RationConst5", data.GetRatioConstant5());
  w.Double("RationConst6", data.GetRatioConstant6());
  w.Double("UnmixGain", data.GetUnmixGain());
  w.Double("UnmixOffset", data.GetUnmixOffset());
  w.Long("RationUseFirstImages1", data.GetRatioUseFirstImages1());
  w.Long("RationUseFirstImages2", data.GetRatioUseFirstImages2());
  w.Long("RationNumberFirstImages1", data.GetRatioNumberFirstImages1());
  w.Long("RationNumberFirstImages2", data.GetRatioNumberFirstImages2());
  if (dyes) {
    w.Text("DyeName", data.GetDyeName());
    w.Text("DyeFolderName", data.GetDyeFolder());
  }
}

// The data channel set read back; bits only with the data depth option, written as a client's write
// (shared by every track while the track data are shared).
void ReadDataChannel(LPCSTR key, CDarvoDataChannel& data, BOOL withBits, bool dyes) {
  data.SetColorRef(CTools::GetRegLongValue(key, "Color"));
  if (withBits) data.ApplyBitsPerSample(CTools::GetRegLongValue(key, "BitsPerSample"));
  data.SetRatioType(CTools::GetRegLongValue(key, "RatioType"));
  data.SetRatioTrack1(CTools::GetRegLongValue(key, "RatioTrack1"));
  data.SetRatioTrack2(CTools::GetRegLongValue(key, "RatioTrack2"));
  data.SetRatioChannel1(CTools::GetRegStringValue(key, "RatioChannel1"));
  data.SetRatioChannel2(CTools::GetRegStringValue(key, "RatioChannel2"));
  data.SetRatioConstant1(CTools::GetRegDoubleValue(key, "RationConst1"));
  data.SetRatioConstant2(CTools::GetRegDoubleValue(key, "RationConst2"));
  data.SetRatioConstant3(CTools::GetRegDoubleValue(key, "RationConst3"));
  data.SetRatioConstant4(CTools::GetRegDoubleValue(key, "RationConst4"));
  data.SetRatioConstant5(CTools::GetRegDoubleValue(key, "RationConst5"));
  data.SetRatioConstant6(CTools::GetRegDoubleValue(key, "RationConst6"));
  data.SetUnmixGain(CTools::GetRegDoubleValue(key, "UnmixGain"));
  data.SetUnmixOffset(CTools::GetRegDoubleValue(key, "UnmixOffset"));
  // The first-images switches are stored as LONG but set as SHORT, hence the casts here; the image
  // counts below are set as LONG.
  data.SetRatioUseFirstImages1(static_cast<SHORT>(CTools::GetRegLongValue(key, "RationUseFirstImages1")));
  data.SetRatioUseFirstImages2(static_cast<SHORT>(CTools::GetRegLongValue(key, "RationUseFirstImages2")));
  data.SetRatioNumberFirstImages1(CTools::GetRegLongValue(key, "RationNumberFirstImages1"));
  data.SetRatioNumberFirstImages2(CTools::GetRegLongValue(key, "RationNumberFirstImages2"));
  if (dyes) {
    data.SetDyeName(CTools::GetRegStringValue(key, "DyeName"));
    data.SetDyeFolder(CTools::GetRegStringValue(key, "DyeFolderName"));
  }
}

}  // namespace

// everyPart_ overrules the user's choice and loads the part without asking the options. Otherwise
// the given option decides, and with no connected options object the part is left out.
BOOL CTools::LoadsPart(SHORT (COptions::*option)()) {
  return everyPart_ || (options_ && options_->IsConnected() && (options_->*option)() != 0);
}

// Runs write against a staging key beside the real one and commits it only when everything was
// stored, so write never touches the key being replaced. storeErrorShown_ is cleared first and set
// by SaveTrackSettings when it has already told the user, which keeps a second, general message
// from following the specific one.
BOOL CTools::SaveStaged(const CString& key, const std::function<BOOL(LPCSTR)>& write) {
  const CString stage = kqv::StagingKey(key);
  BOOL ok;
  storeErrorShown_ = FALSE;
  {
    // The batch lives in its own block so that it has ended before the error message below opens
    // and waits for the user.
    yrel::platform::HiveBatch batch(HKEY_CURRENT_USER);
    // A stage left from an interrupted save would otherwise mix its old subkeys into this one.
    if (RegExistKey(stage)) RegDeleteKey(stage);
    // The && keeps a half-written stage from being committed.
    ok = write(stage) && kqv::CommitStagingKey(key);
    if (!ok) RegDeleteKey(stage);
  }
  if (!ok && !storeErrorShown_) ShowErrorMessage(CString(kqv::texts::kWriteError) + key);
  return ok;
}

// Returns FALSE for a null dispatch, so callers can pass the result of a Find or Get call straight
// in and test once.
BOOL CTools::AttachTrack(CDarvoTrack& track, IDispatch* dispatch) {
  return recording_ && dispatch && track.Attach(recording_->GetOwner(), dispatch);
}

// Clears and recreates the key, writes the name, then takes one of three layouts: ratio, bleach,
// or the detector layout shared by normal and lambda tracks. An early FALSE leaves the key partly
// written; SaveStaged then deletes it, which is why the savers here pass a staging key.
BOOL CTools::SaveTrackSettings(CDarvoTrack& track, LPCSTR key) {
  if (!track.IsConnected() || !key || !*key) return FALSE;
  // A staging key is named as the key it will replace.
  CString shown = key;
  // For example, a path ending in "Green%new" is shown as ending in "Green". The length test
  // leaves a key that is nothing but the suffix as it is, so the message never lacks a name.
  if (shown.GetLength() > 4 && shown.Right(4) == "%new") shown = shown.Left(shown.GetLength() - 4);
  // The old key goes as a whole because the loader treats the presence of a channel subkey as
  // "switched on"; a leftover subkey would bring back a channel that is no longer in use.
  if (RegExistKey(key) && !RegDeleteKey(key)) {
    ShowErrorMessage(kqv::texts::DeleteError() + shown);
    storeErrorShown_ = TRUE;
    return FALSE;
  }
  if (!StoreKey(key)) {
    ShowErrorMessage(kqv::texts::CreateError() + shown);
    storeErrorShown_ = TRUE;
    return FALSE;
  }
  CKqvInterface* owner = track.GetOwner();
  KeyWriter w(key);
  w.Text("TrackName", track.GetName());
  // Ratio tracks store just their acquired data channels, each in a subkey under its plain name,
  // without dyes and without beam path or light sources.
  if (track.IsRatioTrack()) {
    w.Text("TrackType", "Ratio");
    w.Double("SampleTime", track.GetSampleObservationTime());
    const LONG count = track.GetDataChannelCount();
    for (LONG i = 0; i < count; ++i) {
      CDarvoDataChannel data;
      if (!data.Attach(owner, track.GetDataChannelByIndex(i))) return FALSE;
      // A channel that is off gets no subkey, and that absence is the record of its state.
      if (!data.GetAcquire()) continue;
      const CString sub = Sub(key, data.GetName());
      KeyWriter d(sub);
      if (!StoreKey(sub)) return FALSE;
      WriteDataChannel(d, data, false);
      if (!d.Ok()) return FALSE;
    }
    return w.Ok();
  }
  // A bleach track keeps its settings as values directly on the key. Its light sources are the one
  // part that needs subkeys, and LoadTrackSettings reads them back through
  // LoadIlluminationChannels.
  if (track.IsBleachTrack()) {
    w.Text("TrackType", "Bleach");
    w.Double("SampleTime", track.GetSampleObservationTime());
    w.Long("IsScanAfterNumber", track.GetBleachAfterScanNumber());
    w.Long("ScanAfterNumber", track.GetBleachScanNumber());
    w.Long("IsRepeatScanAfterNumber", track.GetEnableBleachRepeat());
    w.Long("RepeatScanAfterNumber", track.GetBleachRepeat());
    w.Double("PositionZ", track.GetBleachPositionZ());
    w.Text("TriggerIn", track.GetTriggerIn());
    w.Text("TriggerOut", track.GetTriggerOut());
    w.Long("Iterations", track.GetBleachCount());
    w.Long("IsSpotBleachPosition", track.GetEnableSpotBleachPosition());
    w.Double("SpotBleachPositionX", track.GetSpotBleachPositionX());
    w.Double("SpotBleachPositionY", track.GetSpotBleachPositionY());
    return w.Ok() && SaveIlluminationChannels(track, key);
  }
  const BOOL lambda = track.IsLambdaTrack();
  // LoadConfigurationSetting compares this text with "Lambda" to choose the track it loads into,
  // so the spelling is part of the stored format.
  w.Text("TrackType", lambda ? "Lambda" : "Normal");
  w.Double("SampleTime", track.GetSampleObservationTime());
  if (!w.Ok()) return FALSE;
  const LONG detections = track.GetDetectionChannelCount();
  for (LONG i = 0; i < detections; ++i) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner, track.GetDetectionChannelByIndex(i), &track)) return FALSE;
    if (!channel.GetAcquire()) continue;
    const CString name = channel.GetName();
    CDarvoDataChannel data;
    // A detector that is on must have a data channel of the same name, which supplies the colour
    // and depth; without it the whole save fails.
    if (!data.Attach(owner, track.GetDataChannelByName(name))) return FALSE;
    // The "D" keeps the detector's subkey apart from that of its data channel, which the loop
    // further down writes under the plain name. A channel called Ch1 would thus give DCh1 and Ch1.
    const CString sub = Sub(key, "D" + name);
    if (!StoreKey(sub)) return FALSE;
    KeyWriter d(sub);
    d.Long("Color", data.GetColorRef());
    d.Long("BitsPerSample", data.GetBitsPerSample());
    d.Text("Filter1", channel.GetFilter1());
    d.Text("Filter2", channel.GetFilter2());
    d.Double("Pinhole", channel.GetPinholeDiameter());
    d.Double("DetectorGain", channel.GetDetectorGainFirstImage());
    d.Double("DetectorGainABC1", channel.GetDetectorGainABC1());
    d.Double("DetectorGainABC2", channel.GetDetectorGainABC2());
    d.Double("AmplifierGain", channel.GetAmplifierGainFirstImage());
    d.Double("AmplifierGainABC1", channel.GetAmplifierGainABC1());
    d.Double("AmplifierGainABC2", channel.GetAmplifierGainABC2());
    d.Double("AmplifierOffset", channel.GetAmplifierOffsetFirstImage());
    d.Double("AmplifierOffsetABC1", channel.GetAmplifierOffsetABC1());
    d.Double("AmplifierOffsetABC2", channel.GetAmplifierOffsetABC2());
    d.Double("CountingTrigger", channel.GetCountingTrigger());
    d.Long("IntegratorMode", channel.GetIntegratorMode());
    d.Long("SpecialMode", channel.GetSpecialMode());
    d.Text("DyeName", channel.GetDyeName());
    d.Text("DyeFolderName", channel.GetDyeFolder());
    const LONG type = GetChannelTypeFromName(name);
    // Just types 1 to 9 have a wavelength range stored, and type 9 also a channel count. The
    // loader tests for each of these values before setting it, so leaving them out for other types
    // is harmless.
    if (type >= 1 && type <= 9) {
      d.Double("ZovWavelengthStart", channel.GetZovWavelengthStart1());
      d.Double("ZovWavelengthEnd", channel.GetZovWavelengthEnd1());
    }
    if (type == 9) d.Long("ZovSpectralscanChannels", channel.GetZovSpectralScanChannels());
    if (!d.Ok()) return FALSE;
  }
  const BOOL unmixing = lambda && track.IsLambdaDetectionModeUnmixing();
  const LONG datas = track.GetDataChannelCount();
  for (LONG i = 0; i < datas; ++i) {
    CDarvoDataChannel data;
    if (!data.Attach(owner, track.GetDataChannelByIndex(i))) return FALSE;
    // Channels that are off are normally skipped. On a lambda track in unmixing mode the eight at
    // index 52 to 59 are stored even when off, so this test depends on the order of the track's
    // data channels.
    if (!data.GetAcquire() && !(unmixing && i >= 52 && i <= 59)) continue;
    const CString sub = Sub(key, data.GetName());
    if (!StoreKey(sub)) return FALSE;
    KeyWriter d(sub);
    WriteDataChannel(d, data, true);
    if (!d.Ok()) return FALSE;
  }
  // The calls stop at the first failure, and its FALSE makes SaveStaged drop the stage.
  return SaveBeamSplitters(track, key) && SaveIlluminationChannels(track, key) && SaveTransmissionBeampath(track, key);
}

// Stores one subkey with the filter for each beam splitter. The grating's centre wavelength
// follows in a subkey of its own, but only when at least one detector of type 1 to 9 is on.
BOOL CTools::SaveBeamSplitters(CDarvoTrack& track, LPCSTR key) {
  if (!track.IsConnected() || !key || !*key) return FALSE;
  CKqvInterface* owner = track.GetOwner();
  const LONG count = track.GetBeamSplitterCount();
  for (LONG i = 0; i < count; ++i) {
    CDarvoBeamSplitter splitter;
    if (!splitter.Attach(owner, track.GetBeamSplitterByIndex(i))) return FALSE;
    const CString sub = Sub(key, splitter.GetName());
    if (!StoreKey(sub) || !StoreText(sub, "Filter", splitter.GetFilter())) return FALSE;
  }
  for (LONG type = 1; type <= 9; ++type) {
    CDarvoDetectionChannel channel;
    // A failed attach is no error here, unlike for the splitters above: the track may simply not
    // have this detector.
    if (!channel.Attach(owner, track.GetDetectionChannelByName(MakeChannelName(type)), &track)) continue;
    if (!channel.GetAcquire()) continue;
    const CString sub = Sub(key, "ZovGrating");
    // The centre wavelength belongs to the track, not to a detector, so the first active one
    // settles it and the search ends.
    return StoreKey(sub) && StoreDouble(sub, "ZovCenterWavelength", track.GetZovCenterWavelength());
  }
  return TRUE;
}

// Stores light sources whether they are on or off, with the state in "OnOff". This differs from
// the detectors, where a missing subkey means off.
BOOL CTools::SaveIlluminationChannels(CDarvoTrack& track, LPCSTR key) {
  if (!track.IsConnected() || !key || !*key) return FALSE;
  CKqvInterface* owner = track.GetOwner();
  const LONG count = track.GetIlluminationChannelCount();
  for (LONG i = 0; i < count; ++i) {
    CDarvoIlluminationChannel light;
    if (!light.Attach(owner, track.GetIlluminationChannelByIndex(i))) return FALSE;
    CString leaf;
    // Numbering starts at 1 and has no gaps. LoadIlluminationChannels counts up the same way and
    // stops at the first number it doesn't find, so a skipped number would hide the sources after
    // it.
    leaf.Format("ICh%ld", i + 1);
    const CString sub = Sub(key, leaf);
    if (!StoreKey(sub)) return FALSE;
    KeyWriter w(sub);
    const CString name = light.GetName();
    w.Text("Name", name);
    w.Double("Power", light.GetPower());
    w.Double("PowerABC1", light.GetPowerABC1());
    w.Double("PowerABC2", light.GetPowerABC2());
    w.Long("WaveLength", light.GetWavelength());
    w.Text("LinkedChannel", light.GetDetectionChannelName());
    w.Long("OnOff", light.GetAcquire());
    long line = 0, low = 0, high = 0;
    // A tunable source carries its range in its name: "800 (700-1000)" fills all three numbers and
    // stores 1000 as the maximum and 700 as the minimum. A plain "488" fills one, so no range is
    // stored.
    if (std::sscanf(name, "%ld (%ld-%ld)", &line, &low, &high) == 3) {
      w.Long("WaveLengthMax", high);
      w.Long("WaveLengthMin", low);
    }
    if (!w.Ok()) return FALSE;
  }
  return TRUE;
}

// Writes a value just for the parts whose name on the track is not empty. The loader leaves a part
// without a stored value as it stands, so absence means "not there" and not zero.
BOOL CTools::SaveTransmissionBeampath(CDarvoTrack& track, LPCSTR key) {
  if (!track.IsConnected() || !key || !*key) return FALSE;
  const bool frontlens = !track.GetCondensorFrontlens().IsEmpty();
  const bool aperture = !track.GetCondensorAperture().IsEmpty();
  const bool filter = !track.GetCondensorRevolver().IsEmpty();
  const bool fieldStop = !track.GetFieldStop().IsEmpty();
  const bool filter1 = !track.GetTransmissionFilter1().IsEmpty();
  const bool filter2 = !track.GetTransmissionFilter2().IsEmpty();
  const CString tubeLens = track.GetTubeLensPosition();
  // With none of the parts present no subkey is made, and this still counts as success; the loader
  // accepts the missing subkey in the same way.
  if (!frontlens && !aperture && !filter && !fieldStop && !filter1 && !filter2 && tubeLens.IsEmpty()) return TRUE;
  const CString sub = Sub(key, "TransmissionBeampath");
  if (!StoreKey(sub)) return FALSE;
  KeyWriter w(sub);
  if (frontlens) w.Long("CondensorFrontlens", track.GetCondensorFrontlensUse());
  if (aperture) w.Double("CondensorAperture", track.GetCondensorApertureValue());
  if (filter) w.Text("CondensorFilter", track.GetCondensorFilter());
  if (fieldStop) w.Double("FieldStop", track.GetFieldStopValue());
  if (filter1) w.Double("TransmissionFilter1", track.GetTransmissionFilter1Attenuation());
  if (filter2) w.Double("TransmissionFilter2", track.GetTransmissionFilter2Attenuation());
  if (!tubeLens.IsEmpty()) w.Text("TubeLens", tubeLens);
  return w.Ok();
}

// Goes through the splitter types, not the stored subkeys, so a splitter the configuration doesn't
// mention is set as well: it gets the empty filter and does not keep the one from before the load.
BOOL CTools::LoadBeamSplitters(CDarvoTrack& track, LPCSTR key) {
  if (!track.IsConnected() || !key || !*key) return FALSE;
  CKqvInterface* owner = track.GetOwner();
  for (LONG type = 1; type <= 23; ++type) {
    const CString name = MakeBeamSplitterName(type);
    if (name.IsEmpty()) continue;
    CString filter;
    const CString sub = Sub(key, name);
    if (RegExistKey(sub)) {
      filter = GetRegStringValue(sub, "Filter");
      // The stored filter may come from other equipment; one that is not in this splitter's set is
      // not passed on.
      if (!IsFilterInFilterSet(name, filter)) filter = "";
    }
    CDarvoBeamSplitter splitter;
    if (track.BeamSplitterExists(name) && splitter.Attach(owner, track.GetBeamSplitterByName(name)))
      splitter.SetFilter(filter);
  }
  const CString grating = Sub(key, "ZovGrating");
  // Without a stored grating the track keeps its present centre wavelength.
  if (RegExistKey(grating)) track.SetZovCenterWavelength(GetRegDoubleValue(grating, "ZovCenterWavelength"));
  return TRUE;
}

// Replaces the track's light sources: first removes those present, then adds the stored ones in
// order of their number. A failure part way returns FALSE with the list incomplete.
BOOL CTools::LoadIlluminationChannels(CDarvoTrack& track, LPCSTR key) {
  if (!track.IsConnected() || !key || !*key) return FALSE;
  CKqvInterface* owner = track.GetOwner();
  // The first entry is removed until none is left, so no index has to follow the shrinking list.
  // Leaving on a failed removal keeps the loop from running forever.
  while (track.GetIlluminationChannelCount() > 0)
    if (!track.RemoveIlluminationChannel(0)) return FALSE;
  for (LONG n = 1;; ++n) {
    CString leaf;
    leaf.Format("ICh%ld", n);
    const CString sub = Sub(key, leaf);
    // Older configurations hold their sources under "AOTF" and the number. That key is used just
    // when the same number has no "ICh" key.
    leaf.Format("AOTF%ld", n);
    const CString older = Sub(key, leaf);
    if (RegExistKey(sub)) {
      const LONG wavelength = GetRegLongValue(sub, "WaveLength");
      const LONG high = GetRegLongValue(sub, "WaveLengthMax");
      const LONG low = GetRegLongValue(sub, "WaveLengthMin");
      CString name;
      // The name is rebuilt from the numbers, the reverse of SaveIlluminationChannels: 800 with
      // 700 and 1000 gives "800 (700-1000)", and 488 with both limits zero gives "488". The stored
      // text is used when the wavelength is zero.
      if (wavelength != 0 && (high != 0 || low != 0)) name.Format("%ld (%ld-%ld)", wavelength, low, high);
      else if (wavelength != 0) name.Format("%ld", wavelength);
      else name = GetRegStringValue(sub, "Name");
      if (!track.AddIlluminationChannel(name)) return FALSE;
      CDarvoIlluminationChannel light;
      // The new source is found again by the name it was just added under. If that fails it stays
      // in the list with the values it was created with, and the load goes on.
      if (light.Attach(owner, track.GetIlluminationChannelByName(name))) {
        light.SetWavelength(wavelength);
        light.SetPower(GetRegDoubleValue(sub, "Power"));
        light.SetPowerABC1(GetRegDoubleValue(sub, "PowerABC1"));
        light.SetPowerABC2(GetRegDoubleValue(sub, "PowerABC2"));
        light.SetAcquire(static_cast<SHORT>(GetRegLongValue(sub, "OnOff")));
        light.SetDetectionChannelName(GetRegStringValue(sub, "LinkedChannel"));
      }
    } else if (RegExistKey(older)) {
      // In the older layout the wavelength is text and serves directly as the name. Power is text
      // too; it stays 0.0 when it can't be read as a number.
      const CString name = GetRegStringValue(older, "WaveLength");
      if (!track.AddIlluminationChannel(name)) return FALSE;
      CDarvoIlluminationChannel light;
      if (light.Attach(owner, track.GetIlluminationChannelByName(name))) {
        double power = 0.0;
        std::sscanf(GetRegStringValue(older, "Power"), "%lf", &power);
        light.SetPower(power);
        light.SetAcquire(static_cast<SHORT>(GetRegLongValue(older, "OnOff")));
      }
    } else {
      // The first number with neither key ends the list, and an empty list is a success.
      return TRUE;
    }
  }
}

// Sets just what was stored. A missing subkey, or a missing value within it, leaves that part of
// the track's beam path as it is.
BOOL CTools::LoadTransmissionBeampath(CDarvoTrack& track, LPCSTR key) {
  if (!track.IsConnected() || !key || !*key) return FALSE;
  const CString sub = Sub(key, "TransmissionBeampath");
  if (!RegExistKey(sub)) return TRUE;
  if (RegValueExists(sub, "CondensorFrontlens"))
    track.SetCondensorFrontlensUse(static_cast<SHORT>(GetRegLongValue(sub, "CondensorFrontlens")));
  if (RegValueExists(sub, "CondensorAperture")) track.SetCondensorApertureValue(GetRegDoubleValue(sub, "CondensorAperture"));
  if (RegValueExists(sub, "CondensorFilter")) track.SetCondensorFilter(GetRegStringValue(sub, "CondensorFilter"));
  if (RegValueExists(sub, "FieldStop")) track.SetFieldStopValue(GetRegDoubleValue(sub, "FieldStop"));
  if (RegValueExists(sub, "TransmissionFilter1"))
    track.SetTransmissionFilter1Attenuation(GetRegDoubleValue(sub, "TransmissionFilter1"));
  if (RegValueExists(sub, "TransmissionFilter2"))
    track.SetTransmissionFilter2Attenuation(GetRegDoubleValue(sub, "TransmissionFilter2"));
  if (RegValueExists(sub, "TubeLens")) track.SetTubeLensPosition(GetRegStringValue(sub, "TubeLens"));
  return TRUE;
}

// The kind picks the layout: 1 and 4 read a ratio track, 2 and 5 a bleach track, and other values
// the detector layout. The two loaders below pass 3 and 5. Settings go to the track as they are
// read, so a FALSE after the first checks can leave it partly changed.
BOOL CTools::LoadTrackSettings(CDarvoTrack& track, LPCSTR key, LONG kind) {
  if (!recording_ || !track.IsConnected() || !key || !*key || !RegExistKey(key)) return FALSE;
  CDarvoSite* site = CDarvoSite::Of(track.GetOwner());
  const BOOL locked = recording_->LockHardware(TRUE);
  // Hands the state returned by LockHardware back to it on each way out, the early returns
  // included. A plain call at the end would be missed by those.
  struct Unlock {
    CDarvoRecording* recording;
    BOOL state;
    ~Unlock() { recording->LockHardware(state); }
  } unlock{recording_, locked};
  CKqvInterface* owner = track.GetOwner();
  const BOOL withBits = LoadsPart(&COptions::GetConfigLoadDataDepth);
  const BOOL withSpeed = LoadsPart(&COptions::GetConfigLoadSpeed);

  if (kind == 1 || kind == 4) {
    for (const char* name : {"R1", "R2"}) {
      const CString sub = Sub(key, name);
      // A ratio channel that is not stored is left as it is, not switched off.
      if (!RegExistKey(sub)) continue;
      CDarvoDataChannel data;
      if (!data.Attach(owner, track.GetDataChannelByName(name))) return FALSE;
      data.SetAcquire(1);
      ReadDataChannel(sub, data, withBits, false);
    }
    return TRUE;
  }
  if (kind == 2 || kind == 5) {
    track.SetBleachAfterScanNumber(static_cast<SHORT>(GetRegLongValue(key, "IsScanAfterNumber")));
    track.SetBleachScanNumber(GetRegLongValue(key, "ScanAfterNumber"));
    track.SetEnableBleachRepeat(static_cast<SHORT>(GetRegLongValue(key, "IsRepeatScanAfterNumber")));
    track.SetBleachRepeat(GetRegLongValue(key, "RepeatScanAfterNumber"));
    track.SetBleachPositionZ(GetRegDoubleValue(key, "PositionZ"));
    track.SetTriggerIn(GetRegStringValue(key, "TriggerIn"));
    track.SetTriggerOut(GetRegStringValue(key, "TriggerOut"));
    track.SetBleachCount(GetRegLongValue(key, "Iterations"));
    track.SetEnableSpotBleachPosition(static_cast<SHORT>(GetRegLongValue(key, "IsSpotBleachPosition")));
    track.SetSpotBleachPositionX(GetRegDoubleValue(key, "SpotBleachPositionX"));
    track.SetSpotBleachPositionY(GetRegDoubleValue(key, "SpotBleachPositionY"));
    return LoadIlluminationChannels(track, key);
  }

  // When depths are not to be loaded, the channels switched on below take the depth the track uses
  // now, read from its first active detector. This has to happen before the loop that switches the
  // detectors off, or no active one would be found. With none active it stays at 8.
  LONG bits = kDefaultBits;
  if (!withBits) {
    BOOL found = FALSE;
    CDarvoDetectionChannel first;
    if (first.Attach(owner, track.GetActiveDetectionChannel(0, &found), &track) && found) {
      CDarvoDataChannel data;
      if (data.Attach(owner, track.GetDataChannelByName(first.GetName()))) bits = data.GetBitsPerSample();
    }
  }
  double sampleTime = 0.0;
  if (withSpeed) {
    sampleTime = GetRegDoubleValue(key, "SampleTime");
    // Written as a negated comparison so that a NaN fails it too; a plain "less than" test would
    // let NaN through.
    if (!(sampleTime >= kqv::kLeastSampleTime)) sampleTime = kqv::kDefaultSampleTime;
  }
  // Every channel of the track switched off. Those it lacks need no switch, nor those whose detector and
  // data channel are both off already (the switch would add missing data channels and reselect the
  // spectral detector); a data channel left on with its detector off is switched off with it.
  for (LONG i = 0; i < track.GetDetectionChannelCount(); ++i) {
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner, track.GetDetectionChannelByIndex(i), &track)) continue;
    const CString name = channel.GetName();
    CDarvoDataChannel data;
    const BOOL dataOn = track.DataChannelExists(name) && data.Attach(owner, track.GetDataChannelByName(name)) &&
                        data.GetAcquire();
    if (!channel.GetAcquire() && !dataOn) continue;
    const LONG n = GetChannelTypeFromName(name);
    // Both wrappers let go of their channels before the switch changes the track's channels. The
    // name was copied above, so the type number is already known.
    channel.Detach();
    data.Detach();
    if (n >= 1 && n <= 26) track.SwitchDetectionChannel(n, 0, 0, 0);
  }
  // By now the detectors have been switched off, so a failure here returns with the track in that
  // state.
  if (!LoadBeamSplitters(track, key) || !LoadIlluminationChannels(track, key) || !LoadTransmissionBeampath(track, key))
    return FALSE;

  CString notes;
  const CString trackName = track.GetName();
  const LONG maxTotal = site ? site->GetMaxActiveChannels() : 8;
  const LONG maxPerTrack = site ? site->GetMaxActiveChannelsPerTrack() : 0;
  // FALSE (and the message shown) when no further channel may be switched on.
  auto roomLeft = [&]() -> BOOL {
    // Both counts are fetched afresh on each call, since every channel switched on in the loop
    // below changes them.
    LONG total = 0;
    recording_->GetActiveChannelTotal(&total);
    // The test comes before one more channel is added, so reaching the limit is already too many:
    // with a limit of 8, seven active channels leave room and eight do not.
    if (total >= maxTotal) {
      ShowInformationMessage(kqv::texts::kMaxChannels);
      return FALSE;
    }
    LONG active = 0;
    track.GetNumberOfActiveChannels(&active);
    if (active >= maxPerTrack) {
      ShowInformationMessage(kqv::texts::kMaxChannelsPerTrack);
      return FALSE;
    }
    return TRUE;
  };
  // A filter that is not in the channel's set is ignored and the channel keeps its present one,
  // whereas LoadBeamSplitters passes on an empty filter in that case.
  auto filterTest = [&](CDarvoDetectionChannel& channel, const CString& set, LPCSTR filter, bool second) {
    if (!IsFilterInFilterSet(set, filter)) return;
    if (second) channel.SetFilter2(filter);
    else channel.SetFilter1(filter);
  };
  const BOOL withPinhole = LoadsPart(&COptions::GetConfigLoadPinholeDiameter);
  const BOOL withGains = LoadsPart(&COptions::GetConfigLoadDetectorGainAndOffset);
  // For each detector type the "D" subkey is tried first, then the key of the older layout. Types
  // with neither stay off from the loop above.
  for (LONG n = 1; n <= 26; ++n) {
    const CString name = MakeChannelName(n);
    if (name.IsEmpty()) continue;
    const CString sub = Sub(key, "D" + name);
    if (RegExistKey(sub)) {
      if (!track.DetectionChannelExists(name)) {
        CString line;
        // A detector this track lacks doesn't stop the load; it adds a line to the notes shown
        // once at the end. Types 23 and 24 are reported as a camera and those up to 22 as point
        // detectors, while 25 and 26 add no line.
        if (n == 23 || n == 24) line.Format("Track '%s': \tCamera not exist.\n", trackName.str().c_str());
        else if (n <= 22) line.Format("Track '%s': \tPointDetector: %s not exist.\n", trackName.str().c_str(), name.str().c_str());
        notes += line;
        continue;
      }
      CDarvoDetectionChannel channel;
      if (!channel.Attach(owner, track.GetDetectionChannelByName(name), &track)) continue;
      const LONG color = GetRegLongValue(sub, "Color");
      // With the option on, each detector takes its own stored depth. With it off, bits keeps the
      // one value found before the detectors were switched off.
      if (withBits) bits = GetRegLongValue(sub, "BitsPerSample");
      filterTest(channel, channel.GetFilterSet1(), GetRegStringValue(sub, "Filter1"), false);
      filterTest(channel, channel.GetFilterSet2(), GetRegStringValue(sub, "Filter2"), true);
      if (withPinhole) channel.SetPinholeDiameter(GetRegDoubleValue(sub, "Pinhole"));
      if (withGains) {
        channel.SetDetectorGainFirstImage(GetRegDoubleValue(sub, "DetectorGain"));
        channel.SetDetectorGainABC1(GetRegDoubleValue(sub, "DetectorGainABC1"));
        channel.SetDetectorGainABC2(GetRegDoubleValue(sub, "DetectorGainABC2"));
        channel.SetAmplifierGainFirstImage(GetRegDoubleValue(sub, "AmplifierGain"));
        channel.SetAmplifierGainABC1(GetRegDoubleValue(sub, "AmplifierGainABC1"));
        channel.SetAmplifierGainABC2(GetRegDoubleValue(sub, "AmplifierGainABC2"));
        channel.SetAmplifierOffsetFirstImage(GetRegDoubleValue(sub, "AmplifierOffset"));
        channel.SetAmplifierOffsetABC1(GetRegDoubleValue(sub, "AmplifierOffsetABC1"));
        channel.SetAmplifierOffsetABC2(GetRegDoubleValue(sub, "AmplifierOffsetABC2"));
      }
      channel.SetCountingTrigger(GetRegDoubleValue(sub, "CountingTrigger"));
      channel.SetIntegratorMode(GetRegLongValue(sub, "IntegratorMode"));
      channel.SetSpecialMode(GetRegLongValue(sub, "SpecialMode"));
      if (RegValueExists(sub, "ZovWavelengthStart")) channel.SetZovWavelengthStart1(GetRegDoubleValue(sub, "ZovWavelengthStart"));
      if (RegValueExists(sub, "ZovWavelengthEnd")) channel.SetZovWavelengthEnd1(GetRegDoubleValue(sub, "ZovWavelengthEnd"));
      if (RegValueExists(sub, "ZovSpectralscanChannels"))
        channel.SetZovSpectralScanChannels(GetRegLongValue(sub, "ZovSpectralscanChannels"));
      channel.SetDyeName(GetRegStringValue(sub, "DyeName"));
      channel.SetDyeFolder(GetRegStringValue(sub, "DyeFolderName"));
      // A full recording ends the loop for the later detectors too, so the message appears once.
      // This channel has its settings by then but stays off, and the load carries on below and can
      // still return TRUE.
      if (!roomLeft()) break;
      // Switched on last, after its settings are in place. The -1 is the COM form of true; the
      // switch-off above passes 0.
      track.SwitchDetectionChannel(n, -1, color, bits);
      continue;
    }
    const CString pmt = MakePmtName(n);
    // The older layout supplies just the colour and the first filter; the depth is the default of
    // 8 whatever the options say.
    if (pmt.IsEmpty() || !RegExistKey(Sub(key, pmt))) continue;
    CDarvoDetectionChannel channel;
    if (!channel.Attach(owner, track.GetDetectionChannelByName(name), &track)) continue;
    const CString older = Sub(key, pmt);
    const LONG color = GetRegLongValue(older, "Color");
    filterTest(channel, channel.GetFilterSet1(), GetRegStringValue(older, "Filter1"), false);
    if (!roomLeft()) break;
    track.SwitchDetectionChannel(n, -1, color, kDefaultBits);
  }

  BOOL spectral = FALSE;
  for (LONG n = kqv7vba::eChannelRSPI1; n <= kqv7vba::eChannelRSPI8; ++n) {
    const CString name = MakeRatioChannelName(n);
    if (!track.DataChannelExists(name)) continue;
    CDarvoDataChannel data;
    if (!data.Attach(owner, track.GetDataChannelByName(name))) return FALSE;
    const CString sub = Sub(key, name);
    if (RegExistKey(sub)) {
      // Here, unlike for R1 and R2, presence decides both ways: a stored channel goes on and one
      // without a subkey goes off.
      data.SetAcquire(1);
      spectral = TRUE;
      ReadDataChannel(sub, data, withBits, true);
    } else {
      data.SetAcquire(0);
    }
  }
  // A single restored spectral channel is enough to put the track into unmixing mode.
  if (spectral) track.SetLambdaDetectionModeUnmixing();
  // The named configurations load with kind 3, so their sample time is applied just when the track
  // detects with a camera. The test runs after the stored detectors have been switched on.
  if (withSpeed && (kind == 0 || track.IsDetectionModeCamera())) track.SetSampleObservationTime(sampleTime);
  if (!notes.IsEmpty()) ShowInfoDialog(notes);
  return TRUE;
}

// Answering no to the overwrite question returns FALSE without a message, so a caller can't tell a
// refusal from a failure by the result.
BOOL CTools::SaveConfigurationSetting(CDarvoTrack* track, LPCSTR name) {
  if (!track || !track->IsConnected()) return FALSE;
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  const CString key = GetSettingKey() + "\\" + kqv::StoredName(name);
  if (RegExistKey(key)) {
    const int answer = AskYesNoQuestion(kqv::texts::Overwrite() + name);
    if (answer != IDYES) return FALSE;
  }
  // SaveStaged calls the function before it returns, so capturing the track by reference is sound.
  return SaveStaged(key, [&](LPCSTR stage) { return SaveTrackSettings(*track, stage); });
}

// A lambda configuration goes into the recording's own lambda track and not the one passed in; the
// caller's track is then left alone.
BOOL CTools::LoadConfigurationSetting(CDarvoTrack* track, LPCSTR name) {
  if (!track || !track->IsConnected() || !recording_) return FALSE;
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  const CString key = GetSettingKey() + "\\" + kqv::StoredName(name);
  if (!RegExistKey(key)) {
    ShowErrorMessage(kqv::texts::MustExist() + name);
    return FALSE;
  }
  // Declared outside the block below because target may point to it until the end of the method.
  CDarvoTrack lambda;
  CDarvoTrack* target = track;
  if (GetRegStringValue(key, "TrackType") == "Lambda") {
    if (!AttachTrack(lambda, recording_->FindLambdaTrack())) return FALSE;
    target = &lambda;
  }
  // The many single changes of a load would each raise events, so own events are held back and one
  // data-changed event is thrown at the end. The earlier state is restored, not simply TRUE,
  // because the caller may have turned them off itself.
  const BOOL events = AreOwnEventsEnabled();
  SetOwnEventsEnabled(FALSE);
  const BOOL result = LoadTrackSettings(*target, key, 3);
  // The track takes the configuration's name even when the load failed; result still reports the
  // failure.
  target->SetName(name);
  CString report;
  target->CheckTrack(report);
  CheckRecordData();
  SetOwnEventsEnabled(events);
  ThrowOwnEvent(kqv7vba::eEventDataChanged);
  return result;
}

// An empty start-up name or "None" resets the recording and counts as success. Without a usable
// first track it is also reset, but the result is FALSE. A named configuration that doesn't exist
// gives the error message of LoadConfigurationSetting and no reset.
BOOL CTools::LoadDefaultConfiguration() {
  const CString startup = options_ && options_->IsConnected() ? options_->GetStartupConfiguration() : CString();
  if (!startup.IsEmpty() && startup != "None") {
    CDarvoTrack first;
    if (!recording_ || !AttachTrack(first, recording_->GetTrackByIndex(0))) {
      ResetRecordData();
      return FALSE;
    }
    return LoadConfigurationSetting(&first, startup);
  }
  ResetRecordData();
  return TRUE;
}

BOOL CTools::LoadBleachSetting(LPCSTR name) {
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  CDarvoTrack bleach;
  // The track is looked up before the key, so a recording without a bleach track returns FALSE
  // with no message.
  if (!recording_ || !AttachTrack(bleach, recording_->FindBleachTrack())) return FALSE;
  const CString key = GetBleachConfigurationKey() + "\\" + kqv::StoredName(name);
  if (!RegExistKey(key)) {
    ShowErrorMessage(kqv::texts::MustExist() + name);
    return FALSE;
  }
  const BOOL events = AreOwnEventsEnabled();
  SetOwnEventsEnabled(FALSE);
  // Kind 5 takes the bleach branch, which reads the values on the key and the light sources and
  // touches no detectors. The event handling around it matches LoadConfigurationSetting.
  const BOOL result = LoadTrackSettings(bleach, key, 5);
  bleach.SetName(name);
  CString report;
  bleach.CheckTrack(report);
  CheckRecordData();
  SetOwnEventsEnabled(events);
  ThrowOwnEvent(kqv7vba::eEventDataChanged);
  return result;
}

BOOL CTools::SaveBleachSetting(LPCSTR name) {
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  CDarvoTrack bleach;
  if (!recording_ || !AttachTrack(bleach, recording_->FindBleachTrack())) return FALSE;
  const CString key = GetBleachConfigurationKey() + "\\" + kqv::StoredName(name);
  if (RegExistKey(key) && AskYesNoQuestion(kqv::texts::Overwrite() + name) != IDYES) return FALSE;
  return SaveStaged(key, [&](LPCSTR stage) { return SaveTrackSettings(bleach, stage); });
}

BOOL CTools::DeleteBleachSetting(LPCSTR name) { return DeleteSetting(GetBleachConfigurationKey(), name); }

LONG CTools::GetSavedBleachSettingNumber() { return RegCountSubKeys(GetBleachConfigurationKey()); }

// The index counts the folder's subkeys as they are at the moment, so it holds only until a
// setting is saved or deleted.
CString CTools::GetSavedBleachSettingName(LONG index) { return RegSubkeyName(GetBleachConfigurationKey(), index); }

// TRUE means that the setting is gone, so one that never existed is a success and raises no
// question. A refusal gives FALSE without a message.
BOOL CTools::DeleteSetting(const CString& folder, LPCSTR name) {
  if (!name || !*name) {
    ShowErrorMessage(kqv::texts::NoName());
    return FALSE;
  }
  const CString key = folder + "\\" + kqv::StoredName(name);
  if (!RegExistKey(key)) return TRUE;
  if (AskYesNoQuestion(CString(kqv::texts::kDeleteQuestion) + name) != IDYES) return FALSE;
  // Checked again because the key can disappear while the question waits for an answer; deleting
  // it then would report an error for something already done.
  if (!RegExistKey(key)) return TRUE;
  if (!RegDeleteKey(key)) {
    ShowErrorMessage(kqv::texts::DeleteError() + key);
    return FALSE;
  }
  return TRUE;
}

// Mode 0 means the recording configurations and any other value the track configurations, the same
// rule as in GetConfigurationNames.
BOOL CTools::DeleteConfiguration(LONG mode, LPCSTR name) {
  return DeleteSetting(mode == 0 ? GetRecordConfigurationKey() : GetSettingKey(), name);
}

std::vector<CString> CTools::GetConfigurationNames(LONG mode) {
  const CString folder = mode == 0 ? GetRecordConfigurationKey() : GetSettingKey();
  std::vector<CString> names;
  const LONG count = RegCountSubKeys(folder);
  for (LONG i = 0; i < count; ++i) {
    const CString name = RegSubkeyName(folder, i);
    // Names containing "%new" are staging keys of a save under way or broken off, not
    // configurations to offer. An empty name is skipped as well, so the list can be shorter than
    // the count.
    if (!name.IsEmpty() && name.Find("%new") < 0) names.push_back(name);
  }
  return names;
}
