/*
 * Samples a calibration model twice for each region row. A coarse pass over a fixed x range finds
 * where the concentrations enter and leave the wanted range, and a second pass spreads the
 * requested points evenly between those two ends. The model is made and measured afresh from the
 * set on each call, and its scaled output is turned back into concentrations before use.
 */
#include "dataserver/calc/ion/CalibrationGraph.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/ion/CalibrationModel.h"

namespace {

constexpr int kProbes = 10001;

}  // namespace

bool ComputeCalibrationGraph(CalibrationGraphLists& measuredConcentrations, CalibrationGraphLists& measuredX,
                             CalibrationGraphLists& curveConcentrations, CalibrationGraphLists& curveX,
                             int pointsPerCurve, const CIonConcentrationParameters& set) {
  using P = CIonConcentrationParameters;
  double scale = 0, offset = 0;
  GetConcentrationScaling(scale, offset, set);
  const int fitType = static_cast<int>(set.Get(P::kFitType));
  // GetConcentrationScaling reports a range that is too narrow as scale 0, which the scale test
  // catches. Two points are the minimum because the spacing divides by pointsPerCurve - 1.
  if (pointsPerCurve <= 1 || scale < 1e-10 || fitType < 0 || fitType > 5) return false;
  std::unique_ptr<CCalibrationModel> model = CreateCalibrationModel(set);
  // The calibration images are measured before Initialize, so the region values are in place when
  // the model is set up.
  if (!model || !model->MeasureCalibrationImages(set) || model->Initialize(set) != 1) return false;
  const bool ratio = set.IsRatiometric() != 0, titration = set.Get(P::kFit) == 1;
  const double low = set.Get(P::kMinConc), high = set.Get(P::kMaxConc);
  try {
    std::vector<double> probe(kProbes), result(kProbes);
    // Sized for the larger of the two passes, as both hand the same labels to ConvertLine.
    std::vector<IonRegionLabel> labels(static_cast<size_t>(std::max(pointsPerCurve, kProbes)));
    for (int i = 0; i < kProbes; ++i) {
      const double t = i * 0.0001;
      // Ratios are probed logarithmically from 0.001 to 1000, with t = 0.5 giving 1; single
      // intensities are probed linearly from 0 to 8192.
      probe[static_cast<size_t>(i)] = ratio ? std::pow(10.0, 6 * t - 3) : 8192 * t;
    }
    const int rows = model->RegionRows();
    curveConcentrations.assign(static_cast<size_t>(rows), {});
    curveX.assign(static_cast<size_t>(rows), {});
    // Without a titration the two measured lists keep whatever the caller had in them.
    if (titration) {
      measuredConcentrations.assign(static_cast<size_t>(rows), {});
      measuredX.assign(static_cast<size_t>(rows), {});
      const std::vector<IonCalibrationLine>& table = set.Table(ratio);
      for (int r = 0; r < rows; ++r)
        for (size_t j = 0; j < table.size(); ++j)
          if (table[j].use) {
            measuredX[static_cast<size_t>(r)].push_back(model->IsInSitu() ? model->Cell(r, static_cast<int>(j))
                                                                          : table[j].value);
            measuredConcentrations[static_cast<size_t>(r)].push_back(table[j].concentration);
          }
    }
    // Undoes value = concentration * scale + offset. With a range of 100 to 600, scale is 0.002
    // and offset -0.2, so 0.5 becomes 350. Values of 0 or less stay unchanged, and the end search
    // below tests for them.
    auto toConcentration = [&](std::vector<double>& values) {
      for (double& v : values)
        if (v > 0) v = (v - offset) / scale;
    };
    auto inside = [&](double c) { return low < c && c <= high; };
    for (int r = 0; r < rows; ++r) {
      std::fill(labels.begin(), labels.end(), static_cast<IonRegionLabel>(r));
      model->ConvertLine(result.data(), kProbes, probe.data(), nullptr, labels.data());
      toConcentration(result);
      const std::vector<double>& c = result;
      double lower = 0, upper = 0;
      int i = 1;
      while (i < kProbes && !inside(c[static_cast<size_t>(i)])) ++i;
      // The curve starts one probe before the first one inside, so that it covers the crossing,
      // unless that neighbour has no positive concentration. The upper end is found the same way
      // from the top.
      if (i < kProbes) lower = c[static_cast<size_t>(i - 1)] > 0 ? probe[static_cast<size_t>(i - 1)] : probe[static_cast<size_t>(i)];
      else lower = c[kProbes - 1] > 0 ? probe[kProbes - 1] : 0.0;
      i = kProbes - 2;
      while (i >= 1 && !inside(c[static_cast<size_t>(i)])) --i;
      if (i >= 1) upper = c[static_cast<size_t>(i + 1)] > 0 ? probe[static_cast<size_t>(i + 1)] : probe[static_cast<size_t>(i)];
      else upper = c[1] > 0 ? probe[1] : probe[0];
      // A row without a usable width keeps the empty curve lists assigned above, and the other
      // rows are still computed.
      if (!(upper - 1e-10 > lower)) continue;
      std::vector<double>& xs = curveX[static_cast<size_t>(r)];
      std::vector<double>& cs = curveConcentrations[static_cast<size_t>(r)];
      xs.resize(static_cast<size_t>(pointsPerCurve));
      cs.resize(static_cast<size_t>(pointsPerCurve));
      for (int k = 0; k < pointsPerCurve; ++k)
        xs[static_cast<size_t>(k)] = lower + static_cast<double>(k) / (pointsPerCurve - 1) * (upper - lower);
      model->ConvertLine(cs.data(), pointsPerCurve, xs.data(), nullptr, labels.data());
      toConcentration(cs);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
