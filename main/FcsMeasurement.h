#pragma once
// The fluorescence correlation job as a client of the correlator server: the
// photon words of a simulated sample of known particle number and diffusion
// time go through the correlator created by ProgID; the module's curve is
// summarised and fitted with the one-component diffusion model.

namespace yrel::job {

struct FcsSample {
  double meanNumber = 2.0;        // particles in the focal volume
  double diffusionTime = 100e-6;  // seconds
  double structure = 5.0;         // axial / lateral focus radius
  double countRate = 200e3;       // photons per second
  double duration = 1.0;          // seconds of measurement
};

struct FcsResult {
  double particleNumber = 0;
  double diffusionTime = 0;
};

// False, logged, when the server or a step fails.
bool MeasureFcs(const FcsSample& sample, FcsResult* result);

}  // namespace yrel::job
