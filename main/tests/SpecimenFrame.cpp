// yrel_specimen_frame <frame file> <input> <nm> <power> <volts> [<offset> [<channel>]]:
// whether a saved full-field frame (a channel of its first picture, the
// first when not given; 8-bit, one grey level a photon, above the
// amplifier's offset in grey levels, 0 when not given) shows the simulated specimen as the detector on a video input
// (1, 2, ...) sees it under one laser line of a power (the AOTF's
// transmission, 0..1) at a high voltage: the focused bead, a run of the
// ring and the darkest stretch of background each hold their truth's mean
// within its photon noise. The detector's gain law scales the specimen and
// the dark counts alike. Prints each box; exit code 0 only when all agree.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dataserver/session/tests/client/SpecimenTruth.h"
#include "main/tests/SavedFrame.h"
#include "platform/instrument/SpecimenDetection.h"

namespace {

using namespace yrel::session::testing;
using yrel::instrument::SpecimenDetection;

bool Compare(const char* what, const yrel::frames::Frame& frame, const Box& box, const Specimen::Sight& sight,
             double offset) {
  const double truth = TruthMean(box, frame.width, frame.height, sight, 0.0);
  const double measured = MeasuredMean(frame.samples, box, frame.width) - offset;
  const double tolerance = TruthTolerance(truth, box);
  const bool near = std::abs(measured - truth) <= tolerance;
  std::printf("%s (%d..%d, %d..%d): measured %.2f, the specimen holds %.2f (+-%.2f)%s\n", what, box.x0, box.x1, box.y0,
              box.y1, measured, truth, tolerance, near ? "" : ": differs");
  return near;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 8) {
    std::fprintf(stderr, "usage: yrel_specimen_frame <frame file> <input> <nm> <power> <volts> [<offset> [<channel>]]\n");
    return 2;
  }
  const int input = std::atoi(argv[2]);
  const double nm = std::atof(argv[3]), power = std::atof(argv[4]), volts = std::atof(argv[5]);
  const double offset = argc >= 7 ? std::atof(argv[6]) : 0.0;
  const int channel = argc == 8 ? std::atoi(argv[7]) : 0;
  yrel::frames::Frame frame;
  std::string why;
  if (!yrel::frames::ReadFrame(argv[1], frame, why, channel)) {
    std::printf("the frame %s cannot be read: %s\n", argv[1], why.c_str());
    return 2;
  }
  Specimen::Sight sight = Specimen::Through(input - 1, nm, power);
  // The supply's DAC holds the volts in its steps.
  const double gain =
      SpecimenDetection::DetectorGain(input - 1, SpecimenDetection::SupplyVolts(SpecimenDetection::DacRegister(volts)));
  for (double& d : sight.dye) d *= gain;
  sight.dark *= gain;
  std::printf("input %d under %g nm at power %g, %g V, offset %g: gain %.3f, bead %.2f, ring %.2f, dark %.2f photons\n",
              input, nm, power, volts, offset, gain, sight.dye[0], sight.dye[1], sight.dark);

  const int w = frame.width, h = frame.height;
  const Box bead = Around(Specimen::BeadX(kFocusedBead), Specimen::BeadY(kFocusedBead), w, h, w / 128);
  const Box ring = Around(0.5 + Specimen::kRingRadius, 0.5, w, h, 0);
  const Box ringRun{ring.x0, h / 2 - h / 32, ring.x1, h / 2 + h / 32};
  // The background: the box of a coarse grid the specimen holds least in.
  const int side = w / 16;
  Box background{0, 0, side, side};
  double least = 1e300;
  for (int y = 0; y + side <= h; y += side)
    for (int x = 0; x + side <= w; x += side) {
      const Box b{x, y, x + side, y + side};
      const double t = TruthMean(b, w, h, sight, 0.0);
      if (t < least) least = t, background = b;
    }
  bool ok = Compare("the bead", frame, bead, sight, offset);
  ok = Compare("the ring", frame, ringRun, sight, offset) && ok;
  ok = Compare("the background", frame, background, sight, offset) && ok;
  // A frame of the specimen has its structures well above its background.
  if (TruthMean(bead, w, h, sight, 0.0) < 3 * least) {
    std::printf("the bead is not bright against the background under these settings\n");
    ok = false;
  }
  return ok ? 0 : 1;
}
