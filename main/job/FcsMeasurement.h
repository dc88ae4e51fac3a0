#pragma once
// The fluorescence correlation job as a client of the hardware server: the
// FCS controller of "Ketra.Document" measures where the stage stands on the
// simulated instrument, whose FCS detectors look at a sample of known
// particle number and diffusion time; the correlation curve comes back
// through the shared result buffers and is fitted with the one-component
// diffusion model of the correlator server.

namespace yrel::job {

// The sample the simulated instrument shows by default.
struct FcsSample {
  double meanNumber = 2.0;        // particles in the focal volume
  double diffusionTime = 100e-6;  // seconds
  double structure = 5.0;         // axial / lateral focus radius
  double duration = 3.0;          // seconds of measurement
};

struct FcsResult {
  double particleNumber = 0;
  double diffusionTime = 0;
};

// False, logged, when a server or a step fails.
bool MeasureFcs(const FcsSample& sample, FcsResult* result);

}  // namespace yrel::job
