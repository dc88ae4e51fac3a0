/*
 * Works out a channel's wavelengths, its pinhole in Airy units and its optical section from the
 * channel's display name and the recording's description. Compute drives it: the name gives a
 * track and a detection number, the objective text gives the lens figures, and GetWavelengths
 * tries the emission filter, then the beam splitters, then the laser lines. The search helpers
 * work in whole nanometres and give -1 for nothing found. Compute scales the results to metres in
 * the members, which AiryUnits and OpticalSection then read, so those two need the members set
 * first.
 */
#include "dataserver/overlay/ChannelOptics.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "dataserver/overlay/ChannelColorTable.h"

namespace {
// Matches the name exactly, case included. The pointer refers into the track's own list, so it
// lasts only while that list is unchanged.
const OpticsTrack::Detection* FindDetection(const OpticsTrack& track, const char* name) {
  for (const auto& d : track.detections)
    if (name && d.name == name) return &d;
  return nullptr;
}
// Searching backwards from position 0 can match only at the start.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
// n - sqrt(n^2 - NA^2), or n when the aperture reaches the index.
double Depth(double n, double na) { return n > na ? n - std::sqrt(n * n - na * na) : n; }
}  // namespace

// "40x/1.3 Oil" gives magnification 40, aperture 1.3 and index 1.518. Parts that can't be read
// keep the defaults set first.
void CChannelOptics::ParseObjectiveName(const char* text, double* na, double* magnification, double* index) {
  *na = 1.0, *magnification = 40.0, *index = 1.0;
  if (!text) return;
  const char* slash = std::strstr(text, "x/");
  if (slash && slash > text) {
    std::sscanf(slash + 2, "%lf", na);
    // Walks back from the "x" over the digits before it; with none there, the default
    // magnification stays.
    const char* digits = slash;
    while (digits > text && digits[-1] >= '0' && digits[-1] <= '9') --digits;
    double m = 0;
    if (digits < slash && std::sscanf(digits, "%lf", &m) == 1) *magnification = m;
  }
  // A magnification that reads as 0 or less keeps the default.
  if (!(*magnification > 0)) *magnification = 40.0;
  if (std::strstr(text, "Oil"))
    *index = 1.518;
  else if (std::strstr(text, "Glyc"))
    *index = 1.456;
  else if (std::strstr(text, " W"))
    *index = 1.333;
}

// Counts from n = 0. In "BP 505-530", 0 gives 505, 1 gives 530 and 2 gives -1.
int CChannelOptics::NthThreeDigitNumber(const char* text, int n) {
  if (!text) return -1;
  const size_t length = std::strlen(text);
  int run = 0;
  for (size_t i = 0; i + 3 <= length;) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
      if (run == n) return static_cast<int>(std::strtol(text + i, nullptr, 10));
      ++run;
      // Skipping the whole group keeps its digits from counting again as part of the next one.
      i += 3;
    } else {
      ++i;
    }
  }
  return -1;
}

// "BP 505-530" gives 505, 530 and centre 517 (halves are dropped). LP fills the lower edge, with
// 1000 as its open upper end, and KP fills only the upper edge.
void CChannelOptics::ParseFilterName(const char* text, int* upper, int* lower, int* centre) {
  *upper = *lower = *centre = -1;
  if (!text) return;
  const std::string t(text);
  if (StartsWith(t, "BP")) {
    *lower = NthThreeDigitNumber(text, 0);
    *upper = NthThreeDigitNumber(text, 1);
    if (*lower > 0 && *upper > 0) *centre = (*lower + *upper) / 2;
  } else if (StartsWith(t, "LP")) {
    *lower = NthThreeDigitNumber(text, 0);
    if (*lower > 0) *upper = 1000;
  } else if (StartsWith(t, "KP")) {
    *upper = NthThreeDigitNumber(text, 0);
  }
}

int CChannelOptics::EmissionFromChannelFilter(const OpticsTrack& track, const char* channelName) {
  const auto* d = FindDetection(track, channelName);
  if (!d) return -1;
  int upper, lower, centre;
  ParseFilterName(d->emissionFilter.c_str(), &upper, &lower, &centre);
  if (centre > 0) return centre;
  // One-sided filters are taken 20 nm inside their edge: LP 560 gives 580, KP 685 gives 665.
  if (lower > 0) return lower + 20;
  if (upper > 0 && upper < 1000) return upper - 20;
  return -1;
}

// With an acquiring laser at 514, "HFT 488/543" has no number within 10 nm, so the nearest line,
// 514, is returned. With a laser at 543, the second number matches and is returned at once.
int CChannelOptics::LineMatchingMainBeamSplitter(const OpticsTrack& track, const char* filterName) {
  int remembered = -1, best = 1000;
  for (int k = 0; k < 4; ++k) {
    const int r = NthThreeDigitNumber(filterName, k);
    if (r <= 0 || r >= 700) continue;
    for (const auto& l : track.lasers) {
      if (!l.acquire) continue;
      const int w = l.wavelength;
      if (w < 700 && w - 10 < r && r < w + 10) return r;
      if (std::abs(r - w) < best) best = std::abs(r - w), remembered = w;
    }
  }
  if (remembered > 0) return remembered;
  // Reached when no filter number below 700 could be paired with an acquiring laser.
  for (const auto& l : track.lasers)
    if (l.acquire && l.wavelength >= 700) return l.wavelength;
  return -1;
}

// Lines of 700 nm or more stay out of the mean and serve only when no shorter line acquires. 488
// and 543 give 515 and set severalLines.
int CChannelOptics::MeanLaserLine(const OpticsTrack& track, bool* severalLines) {
  long sum = 0;
  int count = 0;
  for (const auto& l : track.lasers)
    if (l.acquire && l.wavelength < 700) sum += l.wavelength, ++count;
  if (severalLines) *severalLines = count >= 2;
  if (count > 0) return static_cast<int>(sum / count);
  for (const auto& l : track.lasers)
    if (l.acquire && l.wavelength >= 700) return l.wavelength;
  return -1;
}

int CChannelOptics::EmissionFromBeamSplitters(const OpticsTrack& track, const char* channelName, bool* severalLines) {
  if (severalLines) *severalLines = false;
  const char* secondary = nullptr;
  int a = 0, b = 0;
  if (channelName) {
    if (!strcasecmp(channelName, "Ch1")) secondary = "NT3", a = 30, b = 30;
    if (!strcasecmp(channelName, "Ch2")) secondary = "NT2", a = -30, b = -30;
    if (!strcasecmp(channelName, "Ch3")) secondary = "NT2", a = 30, b = -30;
    if (!strcasecmp(channelName, "Ch4")) secondary = "NT3", a = -30, b = 30;
  }
  // The first splitter with the given name decides, even when its filter yields nothing. A null
  // name gives -1.
  auto fromSplitter = [&](const char* name, int offset) {
    for (const auto& s : track.beamSplitters) {
      if (!name || strcasecmp(s.name.c_str(), name) != 0) continue;
      if (s.filter.size() >= 7 && StartsWith(s.filter, "NFT")) {
        const int d = NthThreeDigitNumber(s.filter.c_str(), 0);
        return d > 0 ? d + offset : d;
      }
      return -1;
    }
    return -1;
  };
  // Each source is tried only if the one before gave a negative result. For Ch2, an NT2 filter
  // "NFT 545" gives 545 - 30 = 515.
  int emission = fromSplitter(secondary, a);
  if (emission < 0) emission = fromSplitter("NT1", b);
  if (emission < 0)
    for (const auto& s : track.beamSplitters) {
      if (strcasecmp(s.name.c_str(), "HT") != 0 || s.filter.size() < 7 || !StartsWith(s.filter, "HFT")) continue;
      const int d = LineMatchingMainBeamSplitter(track, s.filter.c_str());
      if (d > 0) emission = d + 30;
      break;
    }
  if (emission < 0) {
    // Only this last resort can set severalLines.
    const int m = MeanLaserLine(track, severalLines);
    emission = m > 0 ? m + b : m;
  }
  return emission;
}

int CChannelOptics::GetWavelengths(const OpticsTrack& track, const char* channelName, int* emission, int* excitation,
                                   int* twoPhoton) {
  bool several = false;
  *twoPhoton = 0;
  *emission = EmissionFromChannelFilter(track, channelName);
  if (*emission < 1) *emission = EmissionFromBeamSplitters(track, channelName, &several);
  if (several) {
    *excitation = *emission;
  } else {
    // Picks the longest acquiring line below the emission, else the first acquiring one: emission
    // 517 with lasers 488 and 543 gives 488.
    int below = -1, first = -1;
    for (const auto& l : track.lasers) {
      if (!l.acquire) continue;
      if (first < 0) first = l.wavelength;
      if (l.wavelength < *emission && l.wavelength > below) below = l.wavelength;
    }
    if (first < 0) return 0;
    *excitation = below > 0 ? below : first;
  }
  // From 700 nm up, excitation counts as two-photon and replaces the emission found above: 800
  // gives 800 / 2 + 30 = 430.
  if (*excitation < 700) return 1;
  *twoPhoton = 1;
  *emission = *excitation / 2 + 30;
  return 1;
}

double CChannelOptics::GetPinholeDiameter(const OpticsTrack& track, const char* channelName) {
  const auto* d = FindDetection(track, channelName);
  return d ? d->pinhole : 0.0;
}

double CChannelOptics::AiryUnits(double pinhole) const {
  const double emNm = emission * 1e9, exNm = excitation * 1e9, na = numericalAperture, n = refractiveIndex;
  // Unusable optics or wavelengths give a neutral 1.0.
  if (na < 1e-10 || !(emNm > 0) || !(exNm > 0)) return 1.0;
  if (!twoPhoton) return pinhole * na * 48 / ((emNm + exNm) * magnification * 0.0976);
  const double d = Depth(n, na);
  const double lx = excitation, le = emission;
  // Equals the common wavelength when both are the same.
  const double mean = std::sqrt(2.0) * lx * le / std::sqrt(lx * lx + le * le);
  // acos(0) is pi / 2, so the factor is 8 / pi.
  const double t = (4 / std::acos(0.0)) * exNm * 1e-9 / (na * na);
  const double a = std::pow(0.88 * lx / d, 2), b = std::pow(0.88 * mean * t / d, 2), c = 0.88 * le / d;
  return std::sqrt(std::sqrt(0.25 * b * b + b) + 0.5 * b / a - c * c) * na * na / (n * std::sqrt(2.0) * 1.22 * mean);
}

double CChannelOptics::OpticalSection(double pinhole) const {
  const double n = refractiveIndex, na = numericalAperture, d = Depth(n, na);
  // Written as a negated test so that NaN also ends in 0.
  if (!(d > 1e-10 && na > 1e-10 && magnification > 1e-10 && emission > 1e-10)) return 0.0;
  const double e = 0.88 * emission / d, x = 0.88 * excitation / d;
  const double p = pinhole * n * 4.24e-7 / na / magnification;
  // With pinhole 0 this reduces to 0.707 * e.
  return (e * e + p * p) * std::sqrt(excitation * excitation + emission * emission) * 0.707 /
         std::sqrt(e * e + p * p + x * x) / emission;
}

int CChannelOptics::TrackNumberOf(const char* displayName) {
  const std::string text(displayName ? displayName : "");
  int track = 1;
  // Counting down lets the lowest number found win; without a match the track is 1.
  for (int t = 4; t >= 1; --t)
    if (text.find("T" + std::to_string(t)) != std::string::npos) track = t;
  return track;
}

int CChannelOptics::DetectionNumberOf(const char* displayName) {
  const std::string text(displayName ? displayName : "");
  // The first of Ch1..Ch4 in the order they are searched for.
  for (int c = 1; c <= 4; ++c)
    if (text.find("Ch" + std::to_string(c)) != std::string::npos) return c;
  return 0;
}

int CChannelOptics::Compute(int channel, const CChannelColorTable& colours, const OpticsRecording& recording) {
  CSafeString name;
  if (!colours.GetChannelName(name, channel)) return 0;
  // "Ch2-T3" gives track 3 and detection 2.
  const int track = TrackNumberOf(name), detection = DetectionNumberOf(name);
  if (detection == 0) return 0;
  ParseObjectiveName(recording.objective.c_str(), &numericalAperture, &magnification, &refractiveIndex);
  if (!channelName.Format("Ch%ld", static_cast<long>(detection))) return 0;
  // Track numbers start at 1, so this bound must hold before the subtraction below.
  if (static_cast<size_t>(track) > recording.tracks.size()) return 0;
  const OpticsTrack& t = recording.tracks[static_cast<size_t>(track) - 1];
  int em = 0, ex = 0, two = 0;
  // A failure here leaves the lens figures and channelName already updated.
  if (!GetWavelengths(t, channelName, &em, &ex, &two)) return 0;
  twoPhoton = two;
  const double pinhole = GetPinholeDiameter(t, channelName);
  emission = em * 1e-9;
  excitation = ex * 1e-9;
  pinholeAiry = AiryUnits(pinhole);
  opticalSection = OpticalSection(pinhole);
  return 1;
}
