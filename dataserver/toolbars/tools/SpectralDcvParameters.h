#pragma once
// CSpectralDcvParameters: the linear-unmixing parameter set: the options
// and up to eight reference channels with their spectra (wavelengths in
// metres). The options' setters keep the profile section "SpectralDcv" up
// to date. Serialize writes or reads the set through a parameter archive in
// either form; a ".umx" file is its text form. A failed read leaves the set
// as it was.
//
// Owner: the unmixing dialog or the calculation that copies it. Threads:
// one at a time.
#include <array>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

struct SpectralDcvChannel {
  COLORREF color = RGB(255, 255, 255);
  BOOL enabled = FALSE;
  CSafeString dye;
  CSafeString beamSplitter;
  CSafeString objective;
  std::vector<double> intensities;  // emission, relative
  std::vector<double> wavelengths;  // emission, metres
  std::vector<double> excitation;   // metres
};

class CSpectralDcvParameters {
 public:
  static constexpr int kMaxChannels = 8;
  static constexpr LONG kVersion = 0x10000;
  static constexpr char kSection[] = "SpectralDcv";
  static constexpr char kFileHeader[] = "Gorm Kvist KQV 770 - Linear unmixing parameter file";

  CSpectralDcvParameters();

  // The options and the reference channels from the profile (missing
  // keys: the defaults; a channel entry that does not parse is skipped).
  void LoadFromProfile();
  // Writes every reference channel's entries ("Color%ld", "Enabled%ld",
  // "Dye%ld", "Intensity%ld", "Wavelength%ld"); the options are written by
  // their setters.
  void SaveToProfile() const;

  LONG GetBackground() const { return m_background; }
  BOOL GetAutoscale() const { return m_autoscale; }
  BOOL GetResiduals() const { return m_residuals; }
  BOOL GetIgnoreNeg() const { return m_ignoreNeg; }
  BOOL GetAskForBackground() const { return m_askForBackground; }
  BOOL GetAce() const { return m_ace; }
  LONG GetAceNumberChannels() const { return m_aceNumberChannels; }
  BOOL GetMaskOverexposured() const { return m_maskOver; }
  BOOL GetMaskUnderexposured() const { return m_maskUnder; }
  void SetBackground(LONG channel);
  void SetAutoscale(BOOL on);
  void SetResiduals(BOOL on);
  void SetIgnoreNeg(BOOL on);
  void SetAskForBackground(BOOL on);
  void SetAce(BOOL on);
  void SetAceNumberChannels(LONG count);
  void SetMaskOverexposured(BOOL on);
  void SetMaskUnderexposured(BOOL on);

  // Null for an index outside 0..7.
  SpectralDcvChannel* Channel(int index);
  const SpectralDcvChannel* Channel(int index) const;
  int GetEnabledCount() const;

  int m_previewPlane = 0;
  int m_previewTime = 0;

  // The exchange routine, in the archive's direction and form.
  BOOL Serialize(CParameterArchive& archive);
  // The binary form a recording carries; FALSE (the set unchanged) when it does not read.
  BOOL ReadBinary(const BYTE* bytes, size_t size);
  // ".umx" files: the archive's text form. Failures are reported with the path.
  BOOL LoadFromFile(const char* path);
  // Replaces the file atomically: a failed save keeps the previous file.
  BOOL SaveToFile(const char* path);

 private:
  BOOL Write(CParameterArchive& archive);
  BOOL Read(CParameterArchive& archive);

  LONG m_background = 0;
  BOOL m_autoscale = FALSE;
  BOOL m_residuals = FALSE;
  BOOL m_ignoreNeg = FALSE;
  BOOL m_askForBackground = FALSE;
  BOOL m_ace = FALSE;
  LONG m_aceNumberChannels = 2;
  BOOL m_maskOver = TRUE;
  BOOL m_maskUnder = TRUE;
  std::array<SpectralDcvChannel, kMaxChannels> m_channels;
};
