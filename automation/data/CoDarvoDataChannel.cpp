/*
 * Exposes a data channel to macros. Most properties pass straight to the wrapper: reads through
 * Value, Text or Flag, writes through a Put helper that is given the name to record. The ratio
 * sources and Acquire are different, because they affect other channels: they ask CanEnableChannel
 * or count active channels, and then run UpdateChannelAcquire so that detection channels, ratio
 * sources and amplifiers match the new state. Code that changes one of these through the wrapper
 * alone must run that pass itself.
 */
#include "automation/data/CoDarvoDataChannel.h"

#include "automation/data/ChannelAcquisition.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/core/HostMessages.h"

STDMETHODIMP CoDarvoDataChannel::get_Name(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetName(); });
}
STDMETHODIMP CoDarvoDataChannel::put_Name(BSTR value) { return PutText("Name", value, &CDarvoDataChannel::SetName); }
STDMETHODIMP CoDarvoDataChannel::get_MMFIndex(LONG* value) {
  return Value(value, [](auto& w) { return w.GetMMFIndex(); });
}
STDMETHODIMP CoDarvoDataChannel::put_MMFIndex(LONG value) { return PutLong("MMFIndex", value, &CDarvoDataChannel::SetMMFIndex); }
STDMETHODIMP CoDarvoDataChannel::get_ColorRef(LONG* value) {
  return Value(value, [](auto& w) { return w.GetColorRef(); });
}
STDMETHODIMP CoDarvoDataChannel::put_ColorRef(LONG value) { return PutLong("ColorRef", value, &CDarvoDataChannel::SetColorRef); }
STDMETHODIMP CoDarvoDataChannel::get_BitsPerSample(LONG* value) {
  return Value(value, [](auto& w) { return w.GetBitsPerSample(); });
}
// Goes through ApplyBitsPerSample, not a plain setter as its neighbours do; keep that when editing
// this block.
STDMETHODIMP CoDarvoDataChannel::put_BitsPerSample(LONG value) { return PutLong("BitsPerSample", value, &CDarvoDataChannel::ApplyBitsPerSample); }
STDMETHODIMP CoDarvoDataChannel::get_RatioType(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRatioType(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioType(LONG value) { return PutLong("RatioType", value, &CDarvoDataChannel::SetRatioType); }
STDMETHODIMP CoDarvoDataChannel::get_RatioConstant1(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetRatioConstant1(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioConstant1(DOUBLE value) { return PutDouble("RatioConstant1", value, &CDarvoDataChannel::SetRatioConstant1); }
STDMETHODIMP CoDarvoDataChannel::get_RatioConstant2(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetRatioConstant2(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioConstant2(DOUBLE value) { return PutDouble("RatioConstant2", value, &CDarvoDataChannel::SetRatioConstant2); }
STDMETHODIMP CoDarvoDataChannel::get_RatioConstant3(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetRatioConstant3(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioConstant3(DOUBLE value) { return PutDouble("RatioConstant3", value, &CDarvoDataChannel::SetRatioConstant3); }
STDMETHODIMP CoDarvoDataChannel::get_RatioConstant4(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetRatioConstant4(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioConstant4(DOUBLE value) { return PutDouble("RatioConstant4", value, &CDarvoDataChannel::SetRatioConstant4); }
STDMETHODIMP CoDarvoDataChannel::get_RatioConstant5(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetRatioConstant5(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioConstant5(DOUBLE value) { return PutDouble("RatioConstant5", value, &CDarvoDataChannel::SetRatioConstant5); }
STDMETHODIMP CoDarvoDataChannel::get_RatioConstant6(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetRatioConstant6(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioConstant6(DOUBLE value) { return PutDouble("RatioConstant6", value, &CDarvoDataChannel::SetRatioConstant6); }
STDMETHODIMP CoDarvoDataChannel::get_RatioUseFirstImages1(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.GetRatioUseFirstImages1(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioUseFirstImages1(VARIANT_BOOL value) {
  // The value is handed on as a VARIANT_BOOL, where true is -1 and not 1.
  return PutBool("RatioUseFirstImages1", value, &CDarvoDataChannel::SetRatioUseFirstImages1);
}
STDMETHODIMP CoDarvoDataChannel::get_RatioUseFirstImages2(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.GetRatioUseFirstImages2(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioUseFirstImages2(VARIANT_BOOL value) {
  return PutBool("RatioUseFirstImages2", value, &CDarvoDataChannel::SetRatioUseFirstImages2);
}
STDMETHODIMP CoDarvoDataChannel::get_RatioNumberFirstImages1(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRatioNumberFirstImages1(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioNumberFirstImages1(LONG value) { return PutLong("RatioNumberFirstImages1", value, &CDarvoDataChannel::SetRatioNumberFirstImages1); }
STDMETHODIMP CoDarvoDataChannel::get_RatioNumberFirstImages2(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRatioNumberFirstImages2(); });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioNumberFirstImages2(LONG value) { return PutLong("RatioNumberFirstImages2", value, &CDarvoDataChannel::SetRatioNumberFirstImages2); }
STDMETHODIMP CoDarvoDataChannel::get_DyeName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDyeName(); });
}
STDMETHODIMP CoDarvoDataChannel::put_DyeName(BSTR value) { return PutText("DyeName", value, &CDarvoDataChannel::SetDyeName); }
STDMETHODIMP CoDarvoDataChannel::get_DyeFolderName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDyeFolder(); });
}
// The wrapper calls this DyeFolder; the recorded name has to be the interface's DyeFolderName, or
// a replayed macro would not find the property.
STDMETHODIMP CoDarvoDataChannel::put_DyeFolderName(BSTR value) { return PutText("DyeFolderName", value, &CDarvoDataChannel::SetDyeFolder); }
STDMETHODIMP CoDarvoDataChannel::get_UnmixGain(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetUnmixGain(); });
}
STDMETHODIMP CoDarvoDataChannel::put_UnmixGain(DOUBLE value) { return PutDouble("UnmixGain", value, &CDarvoDataChannel::SetUnmixGain); }
STDMETHODIMP CoDarvoDataChannel::get_UnmixOffset(DOUBLE* value) {
  return Value(value, [](auto& w) { return w.GetUnmixOffset(); });
}
STDMETHODIMP CoDarvoDataChannel::put_UnmixOffset(DOUBLE value) { return PutDouble("UnmixOffset", value, &CDarvoDataChannel::SetUnmixOffset); }

// ---- the ratio sources ---------------------------------------------------------

STDMETHODIMP CoDarvoDataChannel::get_RatioTrack1(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRatioTrack1(); });
}
STDMETHODIMP CoDarvoDataChannel::get_RatioTrack2(LONG* value) {
  return Value(value, [](auto& w) { return w.GetRatioTrack2(); });
}
STDMETHODIMP CoDarvoDataChannel::get_RatioChannel1(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetRatioChannel1(); });
}
STDMETHODIMP CoDarvoDataChannel::get_RatioChannel2(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetRatioChannel2(); });
}
// Checks the new track together with the channel name already stored. With no name stored yet the
// check passes unless a scan runs, so a macro can set the track first and the channel after it;
// the name is then checked against that track.
STDMETHODIMP CoDarvoDataChannel::put_RatioTrack1(LONG value) {
  return Put("RatioTrack1", CRecorderOutput::FormatLong(value), [&](auto& w) {
    // The channel's own acquire flag is passed as the request to switch on, so the limit of active
    // channels matters only while this ratio channel acquires.
    if (kqv::CanEnableChannel(owner_, value, w.GetRatioChannel1(), w.GetAcquire())) w.SetRatioTrack1(value);
    // Runs after a refusal as well; the old source then stays stored and the flags are brought
    // into line with it.
    kqv::UpdateChannelAcquire(owner_);
  });
}
// Same rule as put_RatioTrack1, for the second source.
STDMETHODIMP CoDarvoDataChannel::put_RatioTrack2(LONG value) {
  return Put("RatioTrack2", CRecorderOutput::FormatLong(value), [&](auto& w) {
    if (kqv::CanEnableChannel(owner_, value, w.GetRatioChannel2(), w.GetAcquire())) w.SetRatioTrack2(value);
    kqv::UpdateChannelAcquire(owner_);
  });
}
// The counterpart of put_RatioTrack1: the new name is checked against the track already stored. An
// empty name passes unless a scan runs, and so clears the source.
STDMETHODIMP CoDarvoDataChannel::put_RatioChannel1(BSTR value) {
  // Converted once, so that the recorded text, the check and the stored name are the same string.
  const CString name = KqvText(value);
  return Put("RatioChannel1", CRecorderOutput::FormatString(name), [&](auto& w) {
    if (kqv::CanEnableChannel(owner_, w.GetRatioTrack1(), name, w.GetAcquire())) w.SetRatioChannel1(name);
    kqv::UpdateChannelAcquire(owner_);
  });
}
STDMETHODIMP CoDarvoDataChannel::put_RatioChannel2(BSTR value) {
  const CString name = KqvText(value);
  return Put("RatioChannel2", CRecorderOutput::FormatString(name), [&](auto& w) {
    if (kqv::CanEnableChannel(owner_, w.GetRatioTrack2(), name, w.GetAcquire())) w.SetRatioChannel2(name);
    kqv::UpdateChannelAcquire(owner_);
  });
}

// Sets track and channel of one source in a single step, so the pair is checked as a whole. With
// the separate puts, a new track is first checked against the old channel name, which can refuse a
// move that is fine once both are changed. Any source other than 1 is treated as the second.
HRESULT CoDarvoDataChannel::SetRatioSource(int source, LONG track, BSTR channel, VARIANT_BOOL* result) {
  const CString name = KqvText(channel);
  // A call that replays: the member's own name, the channel as a quoted text.
  const std::string path = std::string(GetVariableName()) + (source == 1 ? ".SetRatioSource1" : ".SetRatioSource2");
  // Recorded before the check, so a refused call is recorded too. The arguments stand without
  // parentheses, as VBA wants for a call with two arguments used as a statement: track 2 gives the
  // path, a space, 2, a comma and the quoted channel.
  KqvMember(IID_IDarvoDataChannel, [&] {
    RecordPathLine(path, path + " " + CRecorderOutput::FormatLong(track) + ", " + CRecorderOutput::FormatString(name));
    return S_OK;
  });
  return Flag(result, [&](auto& w) {
    // A refusal leaves both halves of the old source in place and returns false to the macro; no
    // update pass is needed as nothing changed.
    if (!kqv::CanEnableChannel(owner_, track, name, w.GetAcquire())) return FALSE;
    // Track and name are both stored before the update pass. Run between the two, the pass would
    // see a new track with an old name and could release the ratio channel.
    if (source == 1) {
      w.SetRatioTrack1(track);
      w.SetRatioChannel1(name);
    } else {
      w.SetRatioTrack2(track);
      w.SetRatioChannel2(name);
    }
    // TRUE means that the pass reached its end. It also does so after releasing a ratio channel,
    // so a caller who must know whether the source was kept reads it back.
    return kqv::UpdateChannelAcquire(owner_) == 1 ? TRUE : FALSE;
  });
}
STDMETHODIMP CoDarvoDataChannel::SetRatioSource1(LONG Track, BSTR Channel, VARIANT_BOOL* result) {
  return SetRatioSource(1, Track, Channel, result);
}
STDMETHODIMP CoDarvoDataChannel::SetRatioSource2(LONG Track, BSTR Channel, VARIANT_BOOL* result) {
  return SetRatioSource(2, Track, Channel, result);
}

// ---- enabling ----------------------------------------------------------------------

STDMETHODIMP CoDarvoDataChannel::get_Acquire(VARIANT_BOOL* value) {
  return Flag(value, [](auto& w) { return w.GetAcquire(); });
}
STDMETHODIMP CoDarvoDataChannel::put_Acquire(VARIANT_BOOL value) {
  // Any nonzero value is recorded as true, while Enable receives the value as it came.
  return Put("Acquire", CRecorderOutput::FormatBool(value != 0), [&](auto& w) { Enable(w, value); });
}

// Switches first and counts afterwards, because a data channel can bring other channels with it: a
// ratio channel may switch on source channels in other tracks. The limits are therefore tested on
// the state that would really be scanned, and the switch is taken back if one is exceeded.
void CoDarvoDataChannel::Enable(CDarvoDataChannel& w, VARIANT_BOOL value) {
  w.SetAcquire(static_cast<SHORT>(value));
  // Must come before the counting below, so that the detection channels already follow the new
  // flag.
  kqv::UpdateChannelAcquire(owner_);
  // Switching off cannot exceed a limit, so it ends here.
  if (!value) return;
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return;
  const char* refusal = nullptr;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG tracks = recording.GetTrackCount();
  const LONG perTrack = site->GetMaxActiveChannelsPerTrack();
  // Stops at the first refusal, since one message is enough.
  for (LONG index = 0; index < tracks && !refusal; ++index) {
    CDarvoTrack track;
    LONG active = 0;
    // A track that cannot be attached cannot be counted, so it refuses as if it were full.
    if (!track.Attach(owner_, recording.GetTrackByIndex(index))) refusal = kPerTrackRefusal;
    else if (track.IsBleachTrack() || track.IsRatioTrack()) continue;
    else if (track.GetNumberOfActiveChannels(&active) && active > perTrack) refusal = kPerTrackRefusal;
  }
  LONG total = 0;
  // Tested only if no track refused, so the message for a single track takes precedence over the
  // one for the total.
  if (!refusal && recording.GetActiveChannelTotal(&total) && total > site->GetMaxActiveChannels())
    refusal = kTotalRefusal;
  if (!refusal) return;
  // Only this channel is switched off again; the pass below then makes its detection channel
  // follow.
  w.SetAcquire(0);
  ShowInformationMessage(refusal);
  kqv::UpdateChannelAcquire(owner_);
}
