#pragma once
// CDarvoDataChannel: the wrapper of one data channel of a track (the image
// channel of a detection channel, or a ratio channel of two sources) and its
// rules: a bit depth of 8 or more, with the option of track data for all
// tracks applied to every data channel of every track but bleach tracks.
// Colour, bit depth, acquisition, ratio sources and dye changes raise own
// property events after the write.
//
// Owner: its automation object, the track object or a rule's stack frame.
// Threads: the host's main thread.
#include "automation/data/DarvoObject.h"

class CDarvoDataChannel : public CDarvoObject<IOleDataChannel> {
 public:
  CDarvoDataChannel() : CDarvoObject("CDarvoDataChannel", "DataChannel") {}

#define KQV_DATA_TEXT(Name, Server) \
  CString Get##Name() { return ReadText([](auto& o) { return o.get_##Server(); }); }
#define KQV_DATA_VALUE(T, Name, Server) \
  T Get##Name() { return Read(T(0), [](auto& o) { return o.get_##Server(); }); }
  KQV_DATA_TEXT(Name, Name)
  KQV_DATA_VALUE(LONG, MMFIndex, MMFIndex)
  KQV_DATA_VALUE(LONG, ColorRef, ColorRef)
  KQV_DATA_VALUE(LONG, BitsPerSample, BitsPerSample)
  KQV_DATA_VALUE(SHORT, Acquire, Acquire)
  KQV_DATA_VALUE(LONG, RatioType, RatioType)
  KQV_DATA_VALUE(LONG, RatioTrack1, RatioTrack1)
  KQV_DATA_VALUE(LONG, RatioTrack2, RatioTrack2)
  KQV_DATA_TEXT(RatioChannel1, RatioChannel1)
  KQV_DATA_TEXT(RatioChannel2, RatioChannel2)
  KQV_DATA_VALUE(double, RatioConstant1, RatioConstant1)
  KQV_DATA_VALUE(double, RatioConstant2, RatioConstant2)
  KQV_DATA_VALUE(double, RatioConstant3, RatioConstant3)
  KQV_DATA_VALUE(double, RatioConstant4, RatioConstant4)
  KQV_DATA_VALUE(double, RatioConstant5, RatioConstant5)
  KQV_DATA_VALUE(double, RatioConstant6, RatioConstant6)
  KQV_DATA_VALUE(SHORT, RatioUseFirstImages1, RatioUseFirstImages1)
  KQV_DATA_VALUE(SHORT, RatioUseFirstImages2, RatioUseFirstImages2)
  KQV_DATA_VALUE(LONG, RatioNumberFirstImages1, RatioNumberFirstImages1)
  KQV_DATA_VALUE(LONG, RatioNumberFirstImages2, RatioNumberFirstImages2)
  KQV_DATA_TEXT(DyeName, DyeName)
  KQV_DATA_TEXT(DyeFolder, DyeFolder)
  KQV_DATA_VALUE(double, UnmixOffset, UnmixOffset)
#undef KQV_DATA_TEXT
#undef KQV_DATA_VALUE
  // 1.0 when not connected.
  double GetUnmixGain() { return Read(1.0, [](auto& o) { return o.get_UnmixGain(); }); }

  // Change-only writes; those with an event raise it after the write.
  void SetName(LPCSTR name);
  void SetMMFIndex(LONG value);
  void SetColorRef(LONG colour);            // "DataColorRef" 1
  void SetBitsPerSample(LONG bits);         // only 8 and more; "BitsPerSample" 1
  void SetAcquire(SHORT acquire);           // "DataAcquire" 3
  void SetRatioType(LONG value);
  void SetRatioTrack1(LONG order);          // "RatioTrack1" 1
  void SetRatioTrack2(LONG order);          // "RatioTrack2" 1
  void SetRatioChannel1(LPCSTR name);       // "RatioChannel1" 1
  void SetRatioChannel2(LPCSTR name);       // "RatioChannel2" 1
  void SetRatioConstant1(double value);
  void SetRatioConstant2(double value);     // a negative value is written as 0.0
  void SetRatioConstant3(double value);
  void SetRatioConstant4(double value);
  void SetRatioConstant5(double value);
  void SetRatioConstant6(double value);
  void SetRatioUseFirstImages1(SHORT value);
  void SetRatioUseFirstImages2(SHORT value);
  void SetRatioNumberFirstImages1(LONG value);
  void SetRatioNumberFirstImages2(LONG value);
  void SetDyeName(LPCSTR name);             // "Dye" 1
  void SetDyeFolder(LPCSTR name);           // "Dye" 2
  void SetUnmixGain(double value);
  void SetUnmixOffset(double value);

  // A new channel's values, through the setters; FALSE when not connected.
  BOOL SetDefaults();
  // The bit depth here, or with track data for all in every track.
  BOOL ApplyBitsPerSample(LONG bits);
  BOOL ApplyBitsPerSampleToAllTracks(LONG bits);
};
