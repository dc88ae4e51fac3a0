#pragma once
// The topography parameter file (".tgp"): the computation settings of the
// topography display mode as a text parameter archive, one "name = value"
// line each, in a fixed order. The same exchange writes (archive writing)
// or reads (archive reading) the record; a reader finds each entry by name.
// Plain data; any thread.
#include "dataserver/foundation/ParameterArchive.h"

struct TopographyFileValues {
  LONG invert = 0;
  LONG fit = 0;              // 1 plane, 2 cylinder, 3 sphere, else none
  double tiltPitch = 0.0;    // slope
  double tiltYaw = 0.0;      // slope
  LONG fillHoles = 0;
  LONG filter = 0;           // 0 none, 1 median, 2 Gauss, 3 FFT
  LONG gaussFilter = 0;      // size index 0..8; negative: keep
  double fftCutOff = 0.0;    // metres
  LONG fftDegree = 1;
  LONG fftHighpass = 0;
  LONG fftButterworth = 0;
  double thresholdLow = 0.0;   // fraction of full scale
  double thresholdHigh = 1.0;  // fraction of full scale
  LONG mode = 0;  // 0 maximum, 1 centre, 2 first thr., 3 last thr., 4 first max, 5 last max
};

class CTopographyParameterFile {
 public:
  static constexpr const char* kVersionKey = "Gorm Kvist KQV 770 - Topo parameter file";
  static constexpr const char* kFilter = "Topography Parameter - Files (*.tgp)|*.tgp|All Files (*.*)|*.*||";

  // Every entry in file order; FALSE at the first entry that cannot be
  // exchanged. The version line is written but neither required nor
  // checked when reading.
  static BOOL Exchange(CParameterArchive& archive, TopographyFileValues& values);
  // The file's bytes as written (text, CR LF lines, a closing NUL).
  static BOOL Write(const TopographyFileValues& values, CParameterArchive* archive);
  // Reads every entry into *values; it is changed only when all were read.
  static BOOL Read(CParameterArchive& archive, TopographyFileValues* values);
};
