#pragma once
// CIonConcentrationParameters: the set of the ion concentration
// calculation (profile section "IonConcentration"): the dye kind, the
// calibration source and model with their constants, the result's
// concentration range, the titration tables of both dye kinds, and, for the
// ".cal" calibration file only, the calibration images and the calibration
// region overlay. Intensities in grey values; concentrations in the user's unit.
//
// Owner: its dialog, which hands a copy to each calculation. Threads: none
// of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class CParameterArchive;

// One calibration image: rows x samples of signed 16-bit values (value minus
// background), row-major; rows are the image's lines, or its planes for an x-z image.
struct IonCalibrationImage {
  int rows = 0;
  int samples = 0;
  BOOL is12Bit = FALSE;  // captured from a 12-bit channel
  std::vector<std::int16_t> values;
  bool IsStored() const { return rows > 0 && samples > 0; }
};

// One titration table line: its use flag, concentration and intensity
// (single wavelength) or ratio (ratiometric).
struct IonCalibrationLine {
  int use = 1;
  double concentration = 1.0;
  double value = 1.0;
};

class CIonConcentrationParameters {
 public:
  static constexpr const char* kSection = "IonConcentration";
  static constexpr int kMinTableSize = 2, kMaxTableSize = 10000;
  // The stored values, in the order of the profile table.
  enum Value {
    kRatio, kImage, kFit, kBackground, kUnit, kFitType, kSingleFmin, kSingleFmax, kSingleKd, kRatioFmin2,
    kRatioFmax1, kRatioFmax2, kRatioRmin, kRatioRmax, kRatioKd, kMinConc, kMaxConc, kValueCount,
  };
  // The "Images" lists of a dye kind: minimum and maximum (index 0, 1).
  enum ImageList { kSingle, kNumerator, kDenominator, kImageLists };

  CIonConcentrationParameters();

  double Get(Value value) const { return m_values[value]; }
  // The stored values in table order, for the dialog's bindings (which keep their ranges).
  double* Values() { return m_values; }
  // Clamped to the value's profile range.
  void Set(Value value, double v);
  int IsRatiometric() const { return m_values[kRatio] != 0; }

  // The table of the dye kind; SetTableSize grows it with default lines.
  std::vector<IonCalibrationLine>& Table(BOOL ratiometric) { return ratiometric ? m_ratioTable : m_singleTable; }
  const std::vector<IonCalibrationLine>& Table(BOOL ratiometric) const {
    return ratiometric ? m_ratioTable : m_singleTable;
  }
  void SetTableSize(BOOL ratiometric, int size);

  void LoadFromProfile();
  int SaveToProfile() const;

  // The ".cal" file. Reading reports (with the file name) and leaves the
  // set unchanged on any failure; writing replaces the file only whole.
  bool WriteCalibrationFile(const char* path) const;
  bool ReadCalibrationFile(const char* path);
  // The file's bytes into the set: FALSE (set unchanged) for a wrong header,
  // a length beyond the bytes or contents that do not read back.
  BOOL ParseCalibrationBytes(const BYTE* bytes, size_t size);
  std::string CalibrationFileBytes() const;
  // The three blocks of the calibration archive (binary form).
  BOOL SerializeCalibration(CParameterArchive& archive);

  // Calibration images of the minimum and maximum (index 0, 1) and of the
  // table lines, per list.
  IonCalibrationImage m_limitImages[kImageLists][2];
  std::vector<IonCalibrationImage> m_tableImages[kImageLists];
  // The calibration region overlay as its own archive bytes; empty: none yet.
  std::vector<BYTE> m_overlay;
  int m_backgroundPlane = 0, m_backgroundTime = 0;  // 0-based
  // Set before each calculation and preview; not stored.
  double m_aspectRatio = 1.0;
  int m_previewPlane = 0, m_previewTime = 0;  // 0-based

 private:
  double m_values[kValueCount];
  std::vector<IonCalibrationLine> m_singleTable, m_ratioTable;
};

// The file's header text; the file holds it with its terminating NUL.
inline constexpr char kCalibrationFileHeader[] = "GK - KQV770 Ion Concentration Calibration , Version 1.00";
static_assert(sizeof(kCalibrationFileHeader) == 57, "the header is 57 bytes with its NUL");
