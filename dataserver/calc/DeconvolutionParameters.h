#pragma once
// The parameters of one deconvolution, as the deconvolution dialogs keep them
// (profile section "DCV"): the channel records (point-spread-function data
// per image channel, the array part of the set), the method and its
// settings, and the objective. Wavelengths in metres, pinholes in Airy units.
// Constructed with the values below and then the profile's (LoadFromProfile).
// The dialogs and the job keep copies; a copy made by construction or
// assignment throws std::bad_alloc when memory runs out, CopyFrom answers 0.
#include <string>

#include "dataserver/foundation/OwnedPtrArray.h"

struct CDeconvolutionParameters : public CRecordPtrArray {
  static constexpr const char* kSection = "DCV";

  CDeconvolutionParameters() { LoadFromProfile(); }
  CDeconvolutionParameters(const CDeconvolutionParameters& other);
  CDeconvolutionParameters& operator=(const CDeconvolutionParameters& other);

  int method = 0;               // "Method": 0 nearest neighbour, 1 iterative, 2 inverse
  int likelihood = 1;           // "Likelihood": 0..4
  int regularization = 0;       // "Regularization": 0..5
  int gradient = 0;             // "Gradient": 0..2
  int optimization = 0;         // "Optimization": 0..3
  int maximumIterations = 20;   // "MaximumIterations"
  int gcv = 1;                  // "GCV"
  int autoStop = 1;             // "AutoStop"
  double autoStopRatio = 0.01;  // "AutoStopRatio"
  int numberNeighbours = 1;     // "NumberNeighbours"
  double sharpness = 0.0;       // "Sharpness"
  double restoration = 0.5;     // "Restauration"
  double magnification = 40.0;
  double numericalAperture = 1.0;
  double refractiveIndex = 1.0;  // of the immersion fluid

  // The settings of section "DCV" with their profile defaults and ranges;
  // the objective values and the channel records are not stored.
  void LoadFromProfile();
  int SaveToProfile() const;
  // Every method setting and the objective; the channel list resized to the
  // other's and every record copied. 0 when memory runs out.
  using CRecordPtrArray::CopyFrom;
  int CopyFrom(const CDeconvolutionParameters& other);

  // A channel's record values. The getters grow the channel list with
  // default records up to the index and give the default for a negative
  // index; the setters grow it the same way and give 0 for a negative index.
  int GetMultiphoton(int index);
  double GetExcitation(int index);
  double GetEmission(int index);
  double GetPinhole(int index);
  std::string GetChannelName(int index);
  int SetMultiphoton(int index, int multiphoton);
  int SetExcitation(int index, double metres);
  int SetEmission(int index, double metres);
  int SetPinhole(int index, double airyUnits);
  int SetChannelName(int index, const std::string& name);

  // The channel's record, or the default record for a channel without one.
  const CPsfChannelParameters& Channel(int index) const { return GetAt(index); }
};
