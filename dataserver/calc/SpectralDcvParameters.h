#pragma once
// CSpectralDcvParameters: the linear-unmixing parameter set: the options
// and up to eight reference channels with their spectra (wavelengths in
// metres). The options' setters keep the profile section "SpectralDcv" up
// to date. Exchange writes or reads the set through a parameter archive in
// either form; a ".umx" file is its text form. A failed read leaves the set
// as it was. The unmixing run reads the slots through the accessors by slot.
//
// Owner: the unmixing dialog or the calculation that copies it. Threads:
// one at a time.
#include <array>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

// The exposure masks by what they leave out of a pixel's fit. The profile
// and file keys are crossed: "MaskUnderexposured" holds the over-exposure
// flag and "MaskOverexposured" the under-exposure flag.
struct UnmixingExposureMasks {
  BOOL ignoreOverexposed;   // channels at or above 0.999 of full scale
  BOOL ignoreUnderexposed;  // channels at or below 0.001 of full scale
};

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

  // Reads the options from the profile, not the dye slots.
  CSpectralDcvParameters();

  // The options and the reference channels from the profile (missing
  // keys: the defaults; a channel entry that does not parse is skipped).
  void LoadFromProfile();
  void LoadOptions();
  // The dye slots alone ("Color%ld", "Enabled%ld", "Dye%ld",
  // "Intensity%ld", "Wavelength%ld", numbered from 1).
  void LoadDyes();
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
  // The one mapping of the crossed keys to their meaning.
  UnmixingExposureMasks GetExposureMasks() const { return {m_maskUnder, m_maskOver}; }

  // By dye slot (0..7). The colour of a slot past the stored ones: red,
  // green, blue for slots 0..2, white after them, 0 for a negative slot.
  COLORREF GetColor(int slot) const;
  void SetColor(int slot, COLORREF rgb);
  // Slots below `slot` without a stored colour take their default first.
  BOOL SetColorFilled(int slot, COLORREF rgb);
  BOOL GetEnabled(int slot) const;
  void SetEnabled(int slot, BOOL on);
  // Both lists non-empty: the enabled flag; else 0.
  BOOL HasSpectrum(int slot) const;
  // A slot with a spectrum that is not the background: one result component.
  BOOL IsComponentSlot(int slot) const { return HasSpectrum(slot) && slot != GetBackgroundIndex() ? TRUE : FALSE; }
  // The background slot while a background dye is asked for, else -1.
  int GetBackgroundIndex() const { return m_askForBackground ? static_cast<int>(m_background) : -1; }
  // Extraction on: the number to extract; else the slots with a spectrum
  // other than the background slot.
  int GetComponentCount() const;

  // Null for an index outside 0..7.
  SpectralDcvChannel* Channel(int index);
  const SpectralDcvChannel* Channel(int index) const;
  int GetEnabledCount() const;

  int m_previewPlane = 0;
  int m_previewTime = 0;

  // Takes the other set's options, component count and every slot (colour,
  // names, enabled flag, spectra); the preview position stays this set's.
  // FALSE when memory runs out (the slots copied so far stay).
  BOOL CopyFrom(const CSpectralDcvParameters& other);

  // The exchange routine, in the archive's direction and form.
  BOOL Serialize(CParameterArchive& archive);
  // The binary form a recording carries; FALSE (the set unchanged) when it does not read.
  BOOL ReadBinary(const BYTE* bytes, size_t size);
  // ".umx" files: the archive's text form. Failures are reported with the path.
  BOOL LoadFromFile(const char* path);
  // Replaces the file atomically: a failed save keeps the previous file.
  BOOL SaveToFile(const char* path);
  // The binary form the unmixing result carries; empty when it cannot be written.
  std::vector<BYTE> BinaryBlock();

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
