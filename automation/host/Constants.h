#pragma once
// CConstants: the program constants: the words naming the two stand families
// and the Ulvi family's port variants, the nothing-selected text (all from
// the string table, read on every call) and the limits on tracks and
// channels. The channels one track may acquire are asked of the data
// server's scan controller each time. It holds no server object and needs no
// attachment.
//
// Owner: the root object and each constants automation object. Threads: the
// host's main thread.
#include "automation/core/KqvBase.h"

class CKqvDarvo;

class CConstants : public CKqvBase {
 public:
  static constexpr LONG kMaxActiveChannels = 8;
  static constexpr LONG kMaxTracks = 6;
  static constexpr LONG kMaxBleachTracks = 1;
  static constexpr LONG kMaxLambdaTracks = 1;
  static constexpr LONG kMaxNormalTracks = kMaxTracks - kMaxBleachTracks - kMaxLambdaTracks;

  CConstants() { CConstants::Initialize(); }

  CString GetStandDrav() const;
  CString GetStandUlvi() const;
  CString GetSubStandBaseport() const;
  CString GetSubStandSideport() const;
  CString GetNothingString() const;
  // The scan controller's detectors per track, through the data server
  // (IDarvo::Rastrion); 0 without a data server or scan controller.
  LONG GetMaxActiveChannelsPerTrack(CKqvDarvo* darvo) const;

  // Writes the class name only; the flags stay as they are.
  void Initialize() override { m_strClassName = "CConstants"; }
  void Reset() override {}
};
