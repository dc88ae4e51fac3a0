/*
 * Writes the settings of one data channel, mostly through setters that four macros generate around
 * ChangeText and ChangeValue. These compare with the server's present value first, and a setter
 * with an event raises it only when they report a write. SetDefaults runs through the same
 * setters, so a value already at its default stays silent. A bit depth can also go out through the
 * site to the current recording, where each data channel found gets a short-lived wrapper of its
 * own and the same checked setter.
 */
#include "automation/data/DarvoDataChannel.h"

#include "automation/core/OwnEvents.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"

#define KQV_CHANGE_TEXT(Name, Server)                                                                           \
  void CDarvoDataChannel::Set##Name(LPCSTR value) {                                                             \
    ChangeText(value, [](auto& o) { return o.get_##Server(); }, [](auto& o, LPCSTR v) { o.put_##Server(v); }); \
  }
// The cast brings the server's answer to the setter's own type, so that old and new value are
// compared and written as one type.
#define KQV_CHANGE_VALUE(T, Name, Server)                                                                  \
  void CDarvoDataChannel::Set##Name(T value) {                                                             \
    ChangeValue(value, [](auto& o) { return static_cast<T>(o.get_##Server()); },                           \
                [](auto& o, T v) { o.put_##Server(v); });                                                  \
  }
// A null text is announced as an empty string, so the event carries a valid text in either case.
#define KQV_CHANGE_TEXT_EVENT(Name, Server, Object, Number)                                                    \
  void CDarvoDataChannel::Set##Name(LPCSTR value) {                                                            \
    if (ChangeText(value, [](auto& o) { return o.get_##Server(); }, [](auto& o, LPCSTR v) { o.put_##Server(v); })) \
      ThrowOwnPropertyEvent(Object, Number, value ? value : "");                                               \
  }
#define KQV_CHANGE_VALUE_EVENT(T, Name, Server, Object, Number)                                            \
  void CDarvoDataChannel::Set##Name(T value) {                                                             \
    if (ChangeValue(value, [](auto& o) { return static_cast<T>(o.get_##Server()); },                       \
                    [](auto& o, T v) { o.put_##Server(v); }))                                              \
      ThrowOwnPropertyEvent(Object, Number, value);                                                        \
  }
KQV_CHANGE_TEXT(Name, Name)
KQV_CHANGE_VALUE(LONG, MMFIndex, MMFIndex)
KQV_CHANGE_VALUE_EVENT(LONG, ColorRef, ColorRef, "DataColorRef", 1)
KQV_CHANGE_VALUE_EVENT(SHORT, Acquire, Acquire, "DataAcquire", 3)
KQV_CHANGE_VALUE(LONG, RatioType, RatioType)
KQV_CHANGE_VALUE_EVENT(LONG, RatioTrack1, RatioTrack1, "RatioTrack1", 1)
KQV_CHANGE_VALUE_EVENT(LONG, RatioTrack2, RatioTrack2, "RatioTrack2", 1)
KQV_CHANGE_TEXT_EVENT(RatioChannel1, RatioChannel1, "RatioChannel1", 1)
KQV_CHANGE_TEXT_EVENT(RatioChannel2, RatioChannel2, "RatioChannel2", 1)
KQV_CHANGE_VALUE(double, RatioConstant1, RatioConstant1)
KQV_CHANGE_VALUE(double, RatioConstant3, RatioConstant3)
KQV_CHANGE_VALUE(double, RatioConstant4, RatioConstant4)
KQV_CHANGE_VALUE(double, RatioConstant5, RatioConstant5)
KQV_CHANGE_VALUE(double, RatioConstant6, RatioConstant6)
KQV_CHANGE_VALUE(SHORT, RatioUseFirstImages1, RatioUseFirstImages1)
KQV_CHANGE_VALUE(SHORT, RatioUseFirstImages2, RatioUseFirstImages2)
KQV_CHANGE_VALUE(LONG, RatioNumberFirstImages1, RatioNumberFirstImages1)
KQV_CHANGE_VALUE(LONG, RatioNumberFirstImages2, RatioNumberFirstImages2)
KQV_CHANGE_TEXT_EVENT(DyeName, DyeName, "Dye", 1)
KQV_CHANGE_TEXT_EVENT(DyeFolder, DyeFolder, "Dye", 2)
KQV_CHANGE_VALUE(double, UnmixGain, UnmixGain)
KQV_CHANGE_VALUE(double, UnmixOffset, UnmixOffset)
#undef KQV_CHANGE_TEXT
#undef KQV_CHANGE_VALUE
#undef KQV_CHANGE_TEXT_EVENT
#undef KQV_CHANGE_VALUE_EVENT

void CDarvoDataChannel::SetBitsPerSample(LONG bits) {
  // The lowest depth let through is 8; a smaller one is dropped without a write or an event, and
  // the caller is not told.
  if (bits <= 7) return;
  if (ChangeValue(bits, [](auto& o) { return o.get_BitsPerSample(); },
                  [](auto& o, LONG v) { o.put_BitsPerSample(v); }))
    ThrowOwnPropertyEvent("BitsPerSample", 1, bits);
}

void CDarvoDataChannel::SetRatioConstant2(double value) {
  // The comparison is with the value given, the write of a negative one 0.0.
  ChangeValue(value, [](auto& o) { return o.get_RatioConstant2(); },
              [](auto& o, double v) { o.put_RatioConstant2(v < 0.0 ? 0.0 : v); });
}

// Name, dye and the first-image settings of the ratio are not touched here; a caller that reuses a
// channel has to set them itself.
BOOL CDarvoDataChannel::SetDefaults() {
  if (!m_bConnected) return FALSE;
  SetAcquire(0);
  SetMMFIndex(-1);
  SetColorRef(0);
  // 8 is the smallest value that passes the setter's own check.
  SetBitsPerSample(8);
  SetRatioType(0);
  SetRatioChannel1("");
  SetRatioChannel2("");
  SetRatioTrack1(0);
  SetRatioTrack2(0);
  SetRatioConstant1(1.0);
  SetRatioConstant2(1.0);
  SetRatioConstant3(128.0);
  SetRatioConstant4(1.0);
  SetRatioConstant5(1.0);
  SetRatioConstant6(1.0);
  SetUnmixGain(1.0);
  SetUnmixOffset(0.0);
  return TRUE;
}

// The site is needed even for a change to this channel alone, because it holds the option that
// decides how far the depth goes.
BOOL CDarvoDataChannel::ApplyBitsPerSample(LONG bits) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return FALSE;
  if (!site->GetTrackDataForAll()) {
    SetBitsPerSample(bits);
    return TRUE;
  }
  return ApplyBitsPerSampleToAllTracks(bits);
}

BOOL CDarvoDataChannel::ApplyBitsPerSampleToAllTracks(LONG bits) {
  CDarvoSite* site = CDarvoSite::Of(owner_);
  if (!site) return FALSE;
  CDarvoRecording& recording = site->GetCurrentRecording();
  const LONG tracks = recording.GetTrackCount();
  for (LONG index = 0; index < tracks; ++index) {
    CDarvoTrack track;
    // A track that cannot be attached ends the run with FALSE; the tracks before it keep the new
    // depth, as nothing is rolled back.
    if (!track.Attach(owner_, recording.GetTrackByIndex(index))) return FALSE;
    if (track.IsBleachTrack()) continue;
    const LONG channels = track.GetDataChannelCount();
    for (LONG c = 0; c < channels; ++c) {
      CDarvoDataChannel channel;
      // A channel that cannot be attached is passed over and does not change the result. TRUE
      // therefore means that the tracks were reached, not that each channel was written.
      if (channel.Attach(owner_, track.GetDataChannelByIndex(c))) channel.SetBitsPerSample(bits);
    }
  }
  return TRUE;
}
