/*
 * Moves a deconvolution parameter set between memory and its profile section, copies it, and gives
 * indexed access to its channel records. One table drives both loading and saving through a local
 * array of doubles, so the row order ties the two together. The copy constructor and the
 * assignment both go through CopyFrom and turn its 0 into an exception. The channel accessors
 * reach their record through ElementAt, which may lengthen the list on the way.
 */
#include "dataserver/calc/DeconvolutionParameters.h"

#include <new>

#include "dataserver/calc/ProfileValueTable.h"

namespace {

// A row's position is its index in the arrays of LoadFromProfile and SaveToProfile:
// "AutoStopRatio" is row 8, hence v[8] in both. A row inserted or moved here needs the same change
// there, or values land under the wrong key.
const ProfileValue kRows[] = {
    {"Method", 2, 0, 2, 0},          {"Restauration", 0.3, 0, 1, 4},     {"Likelihood", 1, 0, 4, 0},
    {"Regularization", 0, 0, 5, 0},  {"Gradient", 0, 0, 2, 0},           {"Optimization", 0, 0, 3, 0},
    {"MaximumIterations", 20, 1, 200, 0}, {"AutoStop", 1, 0, 1, 0},      {"AutoStopRatio", 0.001, 0, 1, 8},
    {"NumberNeighbours", 1, 1, 10, 0}, {"Sharpness", 0, 0, 10, 2},       {"GCV", 0, 0, 1, 0},
};

}  // namespace

void CDeconvolutionParameters::LoadFromProfile() {
  double v[12];
  ReadProfileValues(kSection, kRows, v);
  method = static_cast<int>(v[0]);
  restoration = v[1];
  likelihood = static_cast<int>(v[2]);
  regularization = static_cast<int>(v[3]);
  gradient = static_cast<int>(v[4]);
  optimization = static_cast<int>(v[5]);
  maximumIterations = static_cast<int>(v[6]);
  autoStop = static_cast<int>(v[7]);
  autoStopRatio = v[8];
  numberNeighbours = static_cast<int>(v[9]);
  sharpness = v[10];
  gcv = static_cast<int>(v[11]);
}

int CDeconvolutionParameters::SaveToProfile() const {
  const double v[12] = {static_cast<double>(method),       restoration,
                        static_cast<double>(likelihood),   static_cast<double>(regularization),
                        static_cast<double>(gradient),     static_cast<double>(optimization),
                        static_cast<double>(maximumIterations), static_cast<double>(autoStop),
                        autoStopRatio,                     static_cast<double>(numberNeighbours),
                        sharpness,                         static_cast<double>(gcv)};
  return WriteProfileValues(kSection, kRows, v);
}

// Starts from an empty base and the member initialisers, without reading the profile, so the copy
// keeps the other set's unsaved edits.
CDeconvolutionParameters::CDeconvolutionParameters(const CDeconvolutionParameters& other) : CRecordPtrArray() {
  if (!CopyFrom(other)) throw std::bad_alloc();
}

CDeconvolutionParameters& CDeconvolutionParameters::operator=(const CDeconvolutionParameters& other) {
  if (!CopyFrom(other)) throw std::bad_alloc();
  return *this;
}

// The plain settings are taken before the list is resized, so after a 0 the set is a mixture: new
// settings with an incomplete channel list. Callers should discard it or copy again.
int CDeconvolutionParameters::CopyFrom(const CDeconvolutionParameters& other) {
  if (&other == this) return 1;
  method = other.method, likelihood = other.likelihood, regularization = other.regularization;
  gradient = other.gradient, optimization = other.optimization, maximumIterations = other.maximumIterations;
  gcv = other.gcv, autoStop = other.autoStop, autoStopRatio = other.autoStopRatio;
  numberNeighbours = other.numberNeighbours, sharpness = other.sharpness, restoration = other.restoration;
  magnification = other.magnification, numericalAperture = other.numericalAperture;
  refractiveIndex = other.refractiveIndex;
  // Sizes the list first so that the loop has a record to fill at each index; a set of four
  // channels copied from one of two ends with two.
  if (!Resize(other.GetCount())) return 0;
  for (int i = 0; i < GetCount(); ++i)
    if (!ElementAt(i)->CopyFrom(other.GetAt(i))) return 0;
  return 1;
}

// Not const, because asking may add records: reading index 3 of an empty list leaves four in it,
// which GetCount and later copies then see. Channel() reads without growing.
int CDeconvolutionParameters::GetMultiphoton(int index) {
  const CPsfChannelParameters* r = ElementAt(index);
  return r && r->multiphoton ? 1 : 0;
}
double CDeconvolutionParameters::GetExcitation(int index) {
  const CPsfChannelParameters* r = ElementAt(index);
  return r ? r->excitation : CPsfChannelParameters{}.excitation;
}
double CDeconvolutionParameters::GetEmission(int index) {
  const CPsfChannelParameters* r = ElementAt(index);
  return r ? r->emission : CPsfChannelParameters{}.emission;
}
double CDeconvolutionParameters::GetPinhole(int index) {
  const CPsfChannelParameters* r = ElementAt(index);
  return r ? r->pinhole : CPsfChannelParameters{}.pinhole;
}
std::string CDeconvolutionParameters::GetChannelName(int index) {
  const CPsfChannelParameters* r = ElementAt(index);
  return r ? std::string(static_cast<const char*>(r->name)) : std::string();
}
int CDeconvolutionParameters::SetMultiphoton(int index, int multiphoton) {
  CPsfChannelParameters* r = ElementAt(index);
  if (!r) return 0;
  r->multiphoton = multiphoton != 0 ? 1 : 0;
  return 1;
}
int CDeconvolutionParameters::SetExcitation(int index, double metres) {
  CPsfChannelParameters* r = ElementAt(index);
  if (!r) return 0;
  r->excitation = metres;
  return 1;
}
int CDeconvolutionParameters::SetEmission(int index, double metres) {
  CPsfChannelParameters* r = ElementAt(index);
  if (!r) return 0;
  r->emission = metres;
  return 1;
}
int CDeconvolutionParameters::SetPinhole(int index, double airyUnits) {
  CPsfChannelParameters* r = ElementAt(index);
  if (!r) return 0;
  r->pinhole = airyUnits;
  return 1;
}
// A 0 can also mean that the name could not be assigned, not just a negative index.
int CDeconvolutionParameters::SetChannelName(int index, const std::string& name) {
  CPsfChannelParameters* r = ElementAt(index);
  return r && r->name.Assign(name.c_str()) ? 1 : 0;
}
