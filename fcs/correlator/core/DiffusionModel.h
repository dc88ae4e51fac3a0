#pragma once
// The three-dimensional diffusion model with up to three components and an
// optional triplet term, and its parameter layout: 0 particle number N,
// 1 structure parameter S, then fraction and diffusion time (s) of each
// component, then triplet fraction and triplet time (s). Plain value type.
#include <cstddef>
#include <cstdint>

namespace correlix {

struct DiffusionModel {
  int components = 1;
  bool triplet = false;

  static DiffusionModel OfType(uint32_t type) { return {static_cast<int>((type + 1) / 2), type % 2 == 0}; }
  int Parameters() const { return 2 + 2 * (components + (triplet ? 1 : 0)); }
  static int Fraction(int component) { return 2 + 2 * component; }
  static int DiffusionTime(int component) { return 3 + 2 * component; }
  int TripletFraction() const { return Parameters() - 2; }
  int TripletTime() const { return Parameters() - 1; }

  // G(tau) for the parameter values p; the fraction `dependent` (a component
  // index, or -1) is 1 minus the others.
  double Evaluate(const double* p, int dependent, double tau) const;
  void Evaluate(const double* p, int dependent, const double* tau, size_t n, double* out) const;
  // The dependent fraction's value for p.
  double DependentFraction(const double* p, int dependent) const;
};

}  // namespace correlix
