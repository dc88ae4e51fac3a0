/*
 * Turns the calibration data of an ion concentration set into numbers for a curve model. Enabled
 * overlay regions become pixel masks, the masks give mean intensities of the calibration images,
 * and the means fill m_matrix with one row per region after row 0, the pixels outside every
 * region. BuildCalibrationPoints reads that matrix for an in-situ calibration and the table's own
 * values otherwise, so MeasureCalibrationImages has to run before it. CreateCalibrationModel only
 * chooses the model class; measuring and initializing are left to its caller.
 */
#include "dataserver/calc/ion/CalibrationModel.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/ion/EquationModels.h"
#include "dataserver/calc/ion/TitrationModels.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/overlay/VectorOverlay.h"

// Maps the concentration range linearly to 0..1: for 100 to 600, scale is 0.002 and offset -0.2,
// so 100 gives 0 and 600 gives 1. A range narrower than 1e-10, or a reversed one, gives 0 for
// both, which callers can test instead of dividing by it.
void GetConcentrationScaling(double& scale, double& offset, const CIonConcentrationParameters& set) {
  const double low = set.Get(CIonConcentrationParameters::kMinConc), high = set.Get(CIonConcentrationParameters::kMaxConc);
  if (high < low + 1e-10) {
    scale = offset = 0;
    return;
  }
  scale = 1.0 / (high - low);
  offset = -low * scale;
}

// The caller owns the result and gives it back with DropUse. Null stands for a set without an
// overlay as well as for a failed allocation or load.
CVectorOverlay* LoadCalibrationOverlay(const CIonConcentrationParameters& set) {
  if (set.m_overlay.empty()) return nullptr;
  auto* overlay = new (std::nothrow) CVectorOverlay();
  if (!overlay) return nullptr;
  if (!overlay->LoadFromBuffer(set.m_overlay.data(), set.m_overlay.size(), 1.0, 1.0)) {
    overlay->DropUse();
    return nullptr;
  }
  return overlay;
}

// Makes one byte mask of lines x samples per enabled element, in element order. Disabled elements
// take no place in the list, so a mask's index is not the element's index. A missing or
// switched-off overlay is a success with no masks; FALSE means only that memory ran out.
BOOL RenderRegionMasks(std::vector<std::vector<BYTE>>& masks, const CVectorOverlay* overlay, int lines, int samples,
                       double scale) {
  masks.clear();
  if (!overlay || lines < 1 || samples < 1) return TRUE;
  if (!const_cast<CVectorOverlay*>(overlay)->ReadFlag(kOverlayFlagEnabled, FALSE)) return TRUE;
  const RECT boundary{0, 0, samples, lines};
  const size_t pixels = static_cast<size_t>(lines) * static_cast<size_t>(samples);
  try {
    for (int i = 0; i < overlay->GetElementCount(); ++i) {
      if (!overlay->IsElementEnabled(i)) continue;
      // The empty mask is added before the element is drawn, so an element that yields no bits
      // still keeps its place and later regions keep their numbers.
      masks.emplace_back(pixels, 0);
      std::vector<BYTE>& mask = masks.back();
      DWORD* bits = nullptr;
      RECT r{0, 0, 0, 0};
      if (!overlay->MakeRoiMask(&bits, &r, boundary, i, scale, FALSE) || !bits) continue;
      const LONG width = r.right - r.left;
      // Mask rows are padded to whole 32-bit words, so a width of 33 takes two words per row.
      // Pixel 35 of a wider row is bit 3 of word 1, counted from the lowest bit.
      const size_t stride = static_cast<size_t>((width + 31) / 32);
      // The element's rectangle may reach past the image; only the common part is copied, while
      // the bit position still counts from the rectangle's own corner.
      for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, lines); ++y) {
        const DWORD* row = bits + static_cast<size_t>(y - r.top) * stride;
        for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, samples); ++x) {
          const LONG bit = x - r.left;
          if (row[bit >> 5] >> (bit & 31) & 1u) mask[static_cast<size_t>(y) * samples + x] = 1;
        }
      }
      std::free(bits);
    }
  } catch (const std::bad_alloc&) {
    masks.clear();
    return FALSE;
  }
  return TRUE;
}

// Gives each pixel the number of its region, counted from 1, or 0 outside them all. These numbers
// match the row numbers of the calibration matrix.
BOOL BuildRegionLabelImage(std::vector<IonRegionLabel>& labels, const CVectorOverlay* overlay, int lines, int samples,
                           double scale) {
  std::vector<std::vector<BYTE>> masks;
  try {
    labels.assign(static_cast<size_t>(std::max(lines, 0)) * static_cast<size_t>(std::max(samples, 0)), 0);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (!RenderRegionMasks(masks, overlay, lines, samples, scale)) return FALSE;
  // Later regions overwrite earlier ones, so a pixel in both the first and second region gets
  // label 2. Numbers above 65535 are held at that value.
  for (size_t k = 0; k < masks.size(); ++k)
    for (size_t p = 0; p < labels.size(); ++p)
      if (masks[k][p]) labels[p] = static_cast<IonRegionLabel>(std::min<size_t>(k + 1, 0xFFFF));
  return TRUE;
}

namespace {

// The mean of one image per region row: row k over the k-th region's mask,
// row 0 over the pixels outside every region. Empty for an image without pixels.
std::vector<double> RegionMeans(const IonCalibrationImage& image, const CVectorOverlay* overlay, double scale,
                                size_t rows) {
  std::vector<double> means;
  if (!image.IsStored() || image.values.size() < static_cast<size_t>(image.rows) * image.samples) return means;
  std::vector<std::vector<BYTE>> masks;
  if (!RenderRegionMasks(masks, overlay, image.rows, image.samples, scale)) return means;
  means.assign(rows, 0.0);
  const size_t pixels = static_cast<size_t>(image.rows) * image.samples;
  // A pixel in two overlapping regions counts in both means here, unlike in the label image, where
  // it belongs to the last one.
  for (size_t k = 0; k < masks.size() && k + 1 < rows; ++k) {
    double sum = 0, count = 0;
    for (size_t p = 0; p < pixels; ++p)
      if (masks[k][p]) sum += image.values[p], count += 1;
    means[k + 1] = count > 0 ? sum / count : 0.0;
  }
  double sum = 0, count = 0;
  for (size_t p = 0; p < pixels; ++p) {
    bool inside = false;
    for (const auto& mask : masks) inside = inside || mask[p];
    if (!inside) sum += image.values[p], count += 1;
  }
  means[0] = count > 0 ? sum / count : 0.0;
  return means;
}

// Keeps a ratio finite when the denominator's mean is 1e-6 or less: 1e6 for a nonzero numerator, 0
// when both are empty of signal.
double RatioOfMeans(double a, double b) {
  if (b > 1e-6) return a / b;
  return a != 0 ? 1e6 : 0.0;
}

// Has to count by the same tests as RenderRegionMasks, because the matrix rows are sized from this
// number and filled from those masks.
int EnabledRegions(const CVectorOverlay* overlay) {
  if (!overlay || !const_cast<CVectorOverlay*>(overlay)->ReadFlag(kOverlayFlagEnabled, FALSE)) return 0;
  int n = 0;
  for (int i = 0; i < overlay->GetElementCount(); ++i)
    if (overlay->IsElementEnabled(i)) ++n;
  return n;
}

}  // namespace

// Fills the matrix from the images stored with the set. Outside the in-situ case it only clears
// the flag, and the matrix is left alone.
BOOL CCalibrationModel::MeasureCalibrationImages(const CIonConcentrationParameters& set) {
  using P = CIonConcentrationParameters;
  m_inSitu = set.Get(P::kImage) != 0;
  if (!m_inSitu) return TRUE;
  CVectorOverlay* overlay = LoadCalibrationOverlay(set);
  const double scale = set.m_aspectRatio;
  const int regions = EnabledRegions(overlay);
  const size_t rows = static_cast<size_t>(regions) + 1;
  const bool ratio = set.IsRatiometric() != 0;
  const int method = static_cast<int>(set.Get(P::kFit));
  // A titration has one column per table line; otherwise there are two columns for the two limit
  // images, or four for a ratio, a pair for each limit.
  const int columns = method == 1 ? static_cast<int>(set.Table(ratio).size()) : ratio ? 4 : 2;
  BOOL ok = m_matrix.SetSize(static_cast<int>(rows), columns);
  // An empty list of means, from an image that is not stored, writes nothing to its column.
  auto put = [&](int column, const std::vector<double>& values) {
    for (size_t r = 0; r < values.size() && r < rows; ++r) MatrixSetAt(m_matrix, static_cast<int>(r), column, values[r]);
  };
  auto ratioOf = [&](const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out(rows, 0.0);
    for (size_t r = 0; r < rows; ++r)
      out[r] = RatioOfMeans(r < a.size() ? a[r] : 0.0, r < b.size() ? b[r] : 0.0);
    return out;
  };
  try {
    if (ok && method == 1) {
      const auto& first = set.m_tableImages[ratio ? P::kNumerator : P::kSingle];
      const auto& second = set.m_tableImages[P::kDenominator];
      // The column number is the table line's index, including lines not in use, so that Cell(r,
      // j) belongs to table line j.
      for (int c = 0; c < columns && c < static_cast<int>(first.size()); ++c) {
        const std::vector<double> a = RegionMeans(first[static_cast<size_t>(c)], overlay, scale, rows);
        if (!ratio) put(c, a);
        else if (c < static_cast<int>(second.size()))
          put(c, ratioOf(a, RegionMeans(second[static_cast<size_t>(c)], overlay, scale, rows)));
      }
    } else if (ok && ratio) {
      for (int h = 0; h < 2; ++h) {
        const IonCalibrationImage& numerator = set.m_limitImages[P::kNumerator][h];
        if (!numerator.IsStored()) continue;
        const std::vector<double> a = RegionMeans(numerator, overlay, scale, rows);
        const std::vector<double> b = RegionMeans(set.m_limitImages[P::kDenominator][h], overlay, scale, rows);
        // Each limit h fills columns 2h and 2h + 1. Method 0 puts the denominator's mean first and
        // the ratio second; the other methods store the numerator's and denominator's means.
        if (method == 0) {
          put(2 * h, b);
          put(2 * h + 1, ratioOf(a, b));
        } else {
          put(2 * h, a);
          put(2 * h + 1, b);
        }
      }
    } else if (ok) {
      for (int h = 0; h < 2; ++h)
        if (set.m_limitImages[P::kSingle][h].IsStored())
          put(h, RegionMeans(set.m_limitImages[P::kSingle][h], overlay, scale, rows));
    }
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  // Memory failures above are caught and end here too, so the overlay is released on those paths
  // as well.
  if (overlay) overlay->DropUse();
  return ok;
}

// Collects the table lines in use for each region row, sorts them by x and merges lines with the
// same x into one point with the mean concentration. For example, (1, 10), (1, 20) and (2, 40)
// become (1, 15) and (2, 40).
BOOL CCalibrationModel::BuildCalibrationPoints(std::vector<CalibrationPoints>& points,
                                               const CIonConcentrationParameters& set) const {
  points.clear();
  const std::vector<IonCalibrationLine>& table = set.Table(set.IsRatiometric());
  try {
    points.resize(static_cast<size_t>(RegionRows()));
    for (int r = 0; r < RegionRows(); ++r) {
      std::vector<std::pair<double, double>> used;
      for (size_t j = 0; j < table.size(); ++j)
        if (table[j].use) used.emplace_back(m_inSitu ? Cell(r, static_cast<int>(j)) : table[j].value, table[j].concentration);
      std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      CalibrationPoints& row = points[static_cast<size_t>(r)];
      for (size_t i = 0; i < used.size();) {
        const double x0 = used[i].first;
        double sum = 0;
        size_t n = 0;
        // Each x is compared with the first of its group, not with its neighbour, so a chain of
        // close values cannot grow into one wide group. The merged x values therefore rise by more
        // than 1e-10 from point to point.
        for (; i < used.size() && used[i].first - x0 <= 1e-10; ++i, ++n) sum += used[i].second;
        row.x.push_back(x0);
        row.c.push_back(sum / static_cast<double>(n));
      }
    }
  } catch (const std::bad_alloc&) {
    points.clear();
    return FALSE;
  }
  return TRUE;
}

// A titration chooses its model by the curve type, and an unknown type gives null, as does a lack
// of memory. The caller has to test for that before measuring and initializing the model.
std::unique_ptr<CCalibrationModel> CreateCalibrationModel(const CIonConcentrationParameters& set) {
  using P = CIonConcentrationParameters;
  const int method = static_cast<int>(set.Get(P::kFit));
  const bool ratio = set.IsRatiometric() != 0;
  CCalibrationModel* model = nullptr;
  if (method == 1) {
    switch (static_cast<int>(set.Get(P::kFitType))) {
      case 0: model = new (std::nothrow) CLinearInterpolationModel(); break;
      case 1: model = new (std::nothrow) CSplineModel(); break;
      case 2: model = new (std::nothrow) CHillFitModel(); break;
      case 3: model = new (std::nothrow) CPolynomialFitModel(1); break;
      case 4: model = new (std::nothrow) CPolynomialFitModel(3); break;
      case 5: model = new (std::nothrow) CPolynomialFitModel(4); break;
      default: break;
    }
  } else if (method == 0 || !ratio) {
    model = new (std::nothrow) CEquationModel();
  } else if (method == 2) {
    model = new (std::nothrow) CUnmixingModel();
  } else {
    model = new (std::nothrow) CRatioModel();
  }
  return std::unique_ptr<CCalibrationModel>(model);
}
