#pragma once
// CCalibrationModel: the base of the ion concentration calibrations. A
// model derives coefficients for each region row from the set (row 0: in
// vitro, or in situ the pixels outside every enabled region; row k: the k-th
// enabled region of the set's overlay) and then converts lines of
// intensities or ratios into normalised concentrations r = offset + scale x
// c, which is 0 at MinConc and 1 at MaxConc.
//
// Owner: the calculation or the graph that made it, for one run; one thread.
#include <memory>
#include <vector>

#include "dataserver/foundation/Matrix.h"
#include "platform/base/WinTypes.h"

class CIonConcentrationParameters;
class CVectorOverlay;
struct IonCalibrationImage;

// Region labels: 16-bit, so every region keeps its own calibration.
using IonRegionLabel = WORD;

// scale = 1 / (MaxConc - MinConc), offset = -MinConc * scale; both 0 when
// the range is narrower than 1e-10.
void GetConcentrationScaling(double& scale, double& offset, const CIonConcentrationParameters& set);

// The set's region overlay (null when it holds none or its bytes do not
// read), with a use for the caller.
CVectorOverlay* LoadCalibrationOverlay(const CIonConcentrationParameters& set);

// Per enabled element of the overlay in element order, a mask of lines x
// samples with 1 inside the element; none when the overlay is null or
// disabled. FALSE when memory runs out.
BOOL RenderRegionMasks(std::vector<std::vector<BYTE>>& masks, const CVectorOverlay* overlay, int lines, int samples,
                       double scale);
// lines x samples labels: the 1-based number of the enabled region covering
// the pixel (the later one where regions overlap), 0 outside all.
BOOL BuildRegionLabelImage(std::vector<IonRegionLabel>& labels, const CVectorOverlay* overlay, int lines, int samples,
                           double scale);

// Calibration points of a region row: x strictly increasing.
struct CalibrationPoints {
  std::vector<double> x, c;
};

class CCalibrationModel {
 public:
  virtual ~CCalibrationModel() = default;
  // 1 done, 0 memory or no points where some are needed, -2 an equation
  // system that cannot be solved.
  virtual int Initialize(const CIonConcentrationParameters& set) = 0;
  // count results from first (or first / second; a second value below 1e-10
  // gives 0); labels give each sample's row (null: row 0).
  virtual void ConvertLine(double* result, int count, const double* first, const double* second,
                           const IonRegionLabel* labels) const = 0;

  // In situ: the calibration matrix from the set's images, one row per
  // region row; in vitro nothing. FALSE when memory runs out.
  BOOL MeasureCalibrationImages(const CIonConcentrationParameters& set);
  // Per region row, the used table lines as points; lines whose x lie
  // within 1e-10 of the group's first are one point with their mean concentration.
  BOOL BuildCalibrationPoints(std::vector<CalibrationPoints>& points, const CIonConcentrationParameters& set) const;
  // The region rows: the matrix's in situ, 1 in vitro.
  int RegionRows() const { return m_inSitu ? m_matrix.GetRows() : 1; }
  // A matrix cell; 0 outside it.
  double Cell(int row, int column) const { return MatrixGetAt(m_matrix, row, column); }
  bool IsInSitu() const { return m_inSitu; }

 protected:
  static int Row(const IonRegionLabel* labels, int i) { return labels ? labels[i] : 0; }
  // The pixel's x; false when its denominator is below 1e-10.
  static bool PixelValue(const double* first, const double* second, int i, double& x) {
    if (!second) return x = first[i], true;
    if (second[i] < 1e-10) return false;
    x = first[i] / second[i];
    return true;
  }

 private:
  CMatrix m_matrix;
  bool m_inSitu = false;
};

// The set's model: by the curve type for titration, else by the method and
// dye kind; null for a titration curve type outside 0..5 or no memory.
std::unique_ptr<CCalibrationModel> CreateCalibrationModel(const CIonConcentrationParameters& set);
