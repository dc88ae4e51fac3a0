#pragma once
// CChannelOptics: the optical parameters of one display channel's
// acquisition, derived from the names and settings stored with the
// recording: objective magnification, numerical aperture and immersion
// index, emission and excitation wavelength (metres), two-photon excitation,
// the pinhole diameter in Airy units and the optical section (metres).
// A value object of its caller; any thread.
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"

class CChannelColorTable;

// What the recording describes of one track.
struct OpticsTrack {
  struct Detection {
    std::string name;    // "Ch1".."Ch4"
    double pinhole = 0;  // diameter, micrometres
    std::string emissionFilter;
    std::string pinholeName;  // empty or blank: none (wide-field)
  };
  struct Laser {
    int wavelength = 0;  // nm
    bool acquire = false;
  };
  struct BeamSplitter {
    std::string name, filter;
  };
  std::vector<Detection> detections;
  std::vector<Laser> lasers;
  std::vector<BeamSplitter> beamSplitters;
};

struct OpticsRecording {
  std::string objective;
  std::vector<OpticsTrack> tracks;  // track 1 first
};

class CChannelOptics {
 public:
  // Fills the record for the display channel named by the colour table; 0
  // when a needed object or name is missing (the values set so far stay).
  int Compute(int channel, const CChannelColorTable& colours, const OpticsRecording& recording);

  // The track (1..4) and detection channel (1..4, 0: none) a display
  // channel's name selects: the first of "T1".."T4" (none: 1) and of
  // "Ch1".."Ch4" found in it.
  static int TrackNumberOf(const char* displayName);
  static int DetectionNumberOf(const char* displayName);
  static void ParseObjectiveName(const char* text, double* na, double* magnification, double* index);
  static void ParseFilterName(const char* text, int* upper, int* lower, int* centre);
  static int NthThreeDigitNumber(const char* text, int n);
  static int EmissionFromChannelFilter(const OpticsTrack& track, const char* channelName);
  static int EmissionFromBeamSplitters(const OpticsTrack& track, const char* channelName, bool* severalLines);
  static int LineMatchingMainBeamSplitter(const OpticsTrack& track, const char* filterName);
  static int MeanLaserLine(const OpticsTrack& track, bool* severalLines);
  static int GetWavelengths(const OpticsTrack& track, const char* channelName, int* emission, int* excitation,
                            int* twoPhoton);
  static double GetPinholeDiameter(const OpticsTrack& track, const char* channelName);
  // From the record's values and a pinhole diameter in micrometres.
  double AiryUnits(double pinhole) const;
  double OpticalSection(double pinhole) const;

  CSafeString channelName;
  double magnification = 40.0;
  double numericalAperture = 1.0;
  double refractiveIndex = 1.0;
  int twoPhoton = 0;
  double emission = 650e-9;
  double excitation = 600e-9;
  double pinholeAiry = 1.0;
  double opticalSection = 0.0;
};
