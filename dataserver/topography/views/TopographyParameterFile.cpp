/*
 * Moves a record of topography settings to or from a text archive through one shared exchange, the
 * archive deciding the direction. Write and Read each work on a copy of the record around that
 * exchange.
 */
#include "dataserver/topography/views/TopographyParameterFile.h"

#include "dataserver/render3d/RenderFileIo.h"

BOOL CTopographyParameterFile::Exchange(CParameterArchive& a, TopographyFileValues& v) {
  // A missing or other header loads as version 1.0.
  return ExchangeVersionEntry(a, kVersionKey) && a.ExchangeLong("Invert", v.invert) && a.ExchangeLong("Fit", v.fit) &&
         ExchangeFiniteDouble(a, "TiltCorrectionPitch", v.tiltPitch, 3) &&
         ExchangeFiniteDouble(a, "TiltCorrectionYaw", v.tiltYaw, 3) && a.ExchangeLong("FillHoles", v.fillHoles) &&
         a.ExchangeLong("Filter", v.filter) && a.ExchangeLong("GaussFilter", v.gaussFilter) &&
         ExchangeFiniteDouble(a, "FFTFilterCutOff", v.fftCutOff, 8) &&
         a.ExchangeLong("FFTFilterDegree", v.fftDegree) && a.ExchangeLong("FFTFilterHighpass", v.fftHighpass) &&
         a.ExchangeLong("FFTFilterButterworth", v.fftButterworth) &&
         ExchangeFiniteDouble(a, "IntensityThresholdLow", v.thresholdLow, 3) &&
         ExchangeFiniteDouble(a, "IntensityThresholdHigh", v.thresholdHigh, 3) && a.ExchangeLong("Mode", v.mode);
}

BOOL CTopographyParameterFile::Write(const TopographyFileValues& values, CParameterArchive* archive) {
  if (!archive) return FALSE;
  archive->SetTextForm(TRUE);
  archive->StartWriting();
  // Exchange takes a reference it may also write to, so the const record needs a copy.
  TopographyFileValues copy = values;
  return Exchange(*archive, copy);
}

BOOL CTopographyParameterFile::Read(CParameterArchive& archive, TopographyFileValues* values) {
  if (!values) return FALSE;
  TopographyFileValues scratch = *values;
  if (!Exchange(archive, scratch)) return FALSE;
  *values = scratch;
  return TRUE;
}
