#include "dataserver/calc/DeconvolutionParameters.h"

#include "dataserver/calc/ProfileValueTable.h"

namespace {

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
