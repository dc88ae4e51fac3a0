#pragma once
// CGalleryExtractParameters: the part of a recording the gallery extracts
// into a new one: first and last time, Z and channel (1-based), the step of
// each (1..16 as the subset dialog offers them, loaded from the profile
// within 1..10), the "use current" flags and their current indices, force
// 8 bit, and the recording's counts (set by the caller). Section
// "GalleryExtract" keeps the steps and flags; a plain value.
class CGalleryExtractParameters {
 public:
  static constexpr const char* kSection = "GalleryExtract";
  static constexpr int kMaxStep = 16;
  static constexpr int kMaxStoredStep = 10;

  CGalleryExtractParameters() { LoadFromProfile(); }
  void LoadFromProfile();
  // All seven keys; FALSE when a write failed.
  int SaveToProfile() const;

  int m_firstTime = 1, m_lastTime = 1, m_firstZ = 1, m_lastZ = 1, m_firstChannel = 1, m_lastChannel = 1;
  int m_timeCount = 1, m_zCount = 1, m_channelCount = 1;
  int m_everyNthZ = 1, m_everyNthTime = 1, m_everyNthChannel = 1;
  int m_force8Bit = 0;
  int m_forceCurrentTime = 1, m_forceCurrentZ = 1, m_forceCurrentChannel = 1;
  int m_currentTime = 0, m_currentZ = 0, m_currentChannel = 0;
};
