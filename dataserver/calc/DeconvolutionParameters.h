#pragma once
// The parameters of one deconvolution, as the deconvolution dialogs keep them
// (profile section "DCV"): the method and its settings, the global optics and
// one record of optics per channel. Wavelengths in metres.
// A plain value: the dialogs and the job copy it whole. Constructed with
// the values below and then the profile's (LoadFromProfile).
#include <string>
#include <vector>

struct DeconvolutionChannelOptics {
  std::string name;
  std::string pinholeDescription;  // empty: no pinhole (wide-field)
  double pinholeAiry = 1.0;        // Airy units
  double excitation = 6.33e-7;     // metres
  double emission = 6.33e-7;       // metres
  bool nlo = false;                // multi-photon excitation
};

struct CDeconvolutionParameters {
  static constexpr const char* kSection = "DCV";

  CDeconvolutionParameters() { LoadFromProfile(); }

  int method = 0;               // "Method": 0 nearest neighbour, 1 iterative, 2 inverse
  int likelihood = 1;           // "Likelihood": 0..4
  int regularization = 0;       // "Regularization": 0..5
  int gradient = 0;             // "Gradient": 0..2
  int optimization = 0;         // "Optimization": 0..3
  double restoration = 0.5;     // "Restauration"
  int gcv = 1;                  // "GCV"
  int maximumIterations = 20;   // "MaximumIterations"
  int autoStop = 1;             // "AutoStop"
  double autoStopRatio = 0.01;  // "AutoStopRatio"
  int numberNeighbours = 1;     // "NumberNeighbours"
  double sharpness = 0.0;       // "Sharpness"
  double magnification = 40.0;
  double numericalAperture = 1.0;
  double refractiveIndex = 1.0;  // of the immersion medium
  std::vector<DeconvolutionChannelOptics> channels;

  // The settings of section "DCV" with their profile defaults and ranges;
  // the objective values and the channel records are not stored.
  void LoadFromProfile();
  int SaveToProfile() const;
  void CopyFrom(const CDeconvolutionParameters& other) { *this = other; }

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

  // The channel's record, or the defaults for a channel without one.
  DeconvolutionChannelOptics Channel(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < channels.size() ? channels[index]
                                                                           : DeconvolutionChannelOptics{};
  }

 private:
  // The record at the index, the list grown to it; null for a negative index
  // or when memory runs out.
  DeconvolutionChannelOptics* ElementAt(int index);
};
