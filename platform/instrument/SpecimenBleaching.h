#pragma once
// Photobleaching of the specimen's dyes and their recovery. The field is
// a grid of kCells x kCells cells (field fractions); each keeps, per dye,
// the share of its dye still bright and when that was last updated.
//
// A scanned line sweeps a band of the field; it gives each cell whose
// centre lies in the band the dose excitation x seconds / band area (the
// band in field fractions), so a full-field frame gives every cell its
// excitation times the frame's duration and a frame zoomed by z gives z^2
// as much. The dye's bright share is multiplied by exp(-rate x dose); a
// bleached share recovers as exp(-t / recovery seconds) (0: it never does).
// A rate of 0 (the default) bleaches nothing; what was bleached before
// still recovers.
#include <array>
#include <vector>

#include "platform/instrument/SpecimenSpectra.h"

namespace yrel::instrument {

class SpecimenBleaching {
 public:
  static constexpr int kCells = 128;
  using PerDye = std::array<double, SpecimenSpectra::kDyes>;

  SpecimenBleaching();
  // Everything bright again; rates kept.
  void Restore();
  void SetRate(double perDose, double recoverySeconds);
  // Whether anything bleaches or was bleached.
  bool Active() const { return rate_ > 0 || bleached_; }
  double Rate() const { return rate_; }
  double RecoverySeconds() const { return recovery_; }

  // The bright share of a dye at a field position at time t (seconds).
  double Survival(int dye, double u, double v, double t) const;
  // The bright shares of the cells of the row at v, at time t.
  void Row(int dye, double v, double t, double* cells) const;
  // A band [u0, u1) x [v0, v1) swept at time t for `seconds` with the
  // excitation of each dye (relative: the dye's excitation at each line
  // times the line's power over the reference power, summed).
  void Expose(const PerDye& excitation, double seconds, double u0, double u1, double v0, double v1, double t);

  // The bright share after a dose with no recovery.
  static double AfterDose(double rate, double dose);

 private:
  struct Cell {
    double bright = 1.0;
    double since = 0.0;
  };
  double At(const Cell& cell, double t) const;
  static int Index(double fraction);

  double rate_ = 0, recovery_ = 0;
  bool bleached_ = false;
  std::vector<Cell> cells_[SpecimenSpectra::kDyes];
};

}  // namespace yrel::instrument
