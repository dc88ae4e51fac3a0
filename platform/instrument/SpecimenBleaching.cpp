/*
 * Keeps a grid of bright shares per dye and works out recovery only when a cell is read or
 * exposed, so nothing has to run as time passes. Expose stores a share with its time, and Survival
 * and Row pass the stored cells through At to bring them up to the time asked for. Times passed in
 * must therefore share one clock.
 */
#include "platform/instrument/SpecimenBleaching.h"

#include <algorithm>
#include <cmath>

namespace yrel::instrument {

SpecimenBleaching::SpecimenBleaching() { Restore(); }

void SpecimenBleaching::Restore() {
  for (auto& dye : cells_) dye.assign(size_t(kCells) * kCells, Cell());
  bleached_ = false;
}

// Negative and NaN values become 0. Recovery since a cell's last exposure is computed with the
// value held at reading time, so a new recovery time also applies to the interval already elapsed.
void SpecimenBleaching::SetRate(double perDose, double recoverySeconds) {
  rate_ = perDose > 0 ? perDose : 0.0;
  recovery_ = recoverySeconds > 0 ? recoverySeconds : 0.0;
}

double SpecimenBleaching::AfterDose(double rate, double dose) { return std::exp(-rate * dose); }

int SpecimenBleaching::Index(double fraction) {
  return std::clamp(int(std::floor(fraction * kCells)), 0, kCells - 1);
}

double SpecimenBleaching::At(const Cell& cell, double t) const {
  // A time before the last update returns the stored share unchanged, and the recovery test also
  // guards the division. A share of 0.5 reads about 0.82 one recovery time later.
  if (cell.bright >= 1.0 || recovery_ <= 0 || t <= cell.since) return cell.bright;
  return 1.0 - (1.0 - cell.bright) * std::exp(-(t - cell.since) / recovery_);
}

double SpecimenBleaching::Survival(int dye, double u, double v, double t) const {
  if (!Active() || u < 0 || u >= 1 || v < 0 || v >= 1) return 1.0;
  return At(cells_[dye][size_t(Index(v)) * kCells + size_t(Index(u))], t);
}

// The caller provides room for kCells values.
void SpecimenBleaching::Row(int dye, double v, double t, double* cells) const {
  if (!Active() || v < 0 || v >= 1) {
    std::fill(cells, cells + kCells, 1.0);
    return;
  }
  const Cell* row = &cells_[dye][size_t(Index(v)) * kCells];
  for (int i = 0; i < kCells; ++i) cells[i] = At(row[i], t);
}

void SpecimenBleaching::Expose(const PerDye& excitation, double seconds, double u0, double u1, double v0, double v1,
                               double t) {
  // The negated tests turn away NaN as well as empty or reversed bands.
  if (!(rate_ > 0) || !(u1 > u0) || !(v1 > v0) || !(seconds > 0)) return;
  bleached_ = true;
  const double area = (u1 - u0) * (v1 - v0);
  // Cells whose centres lie in the band.
  auto first = [](double a) { return std::max(0, int(std::ceil(a * kCells - 0.5))); };
  // Rounding by cell centres makes the end exclusive, so bands that meet share no cell: one ending
  // at 0.5 stops after cell 63 and the next starts at 64.
  auto last = [](double b) { return std::min(kCells, int(std::ceil(b * kCells - 0.5))); };
  const int x0 = first(u0), x1 = last(u1), y0 = first(v0), y1 = last(v1);
  for (int dye = 0; dye < SpecimenSpectra::kDyes; ++dye) {
    if (!(excitation[size_t(dye)] > 0)) continue;
    const double keep = AfterDose(rate_, excitation[size_t(dye)] * seconds / area);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Cell& cell = cells_[dye][size_t(y) * kCells + size_t(x)];
        // Recovery up to t comes before the new loss, and the new time stamp keeps that recovery
        // from being counted twice.
        cell.bright = At(cell, t) * keep;
        cell.since = t;
      }
  }
}

}  // namespace yrel::instrument
