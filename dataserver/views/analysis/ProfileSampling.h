#pragma once
// The sampling request of the profile view, made alike by its diagram and
// its table: the line the user drew (a straight line, poly-line or curve,
// knots in image pixels) sampled for one channel at the shown plane and
// time point. In images whose vertical axis is Z the line's y runs through
// the planes, scaled by vx / vz.
//
// Free functions over the store; the results are heap blocks the caller
// frees (std::free). Threads: the caller's; the engine locks the store.
#include <vector>

#include "dataserver/foundation/Splines.h"
#include "platform/base/WinTypes.h"

class CImageDataStore;

// What the profile panes report when they have no recording or channel:
// "Abnormal termination of a program thread".
constexpr DWORD kMsgProfileAbnormalEnd = 0x04000D5Fu;

// Internal overlay types that give a profile.
enum ProfileLineType : int {
  kProfileClosedArrow = 6,
  kProfileOpenArrow = 7,  // the type the "Set Line" mode draws
  kProfileLine = 11,
  kProfilePolyLine = 17,
  kProfileCurve = 18,
};

struct ProfileLine {
  int type = 0;
  std::vector<CDoublePoint> knots;
};

// Where the line lies: plane and time point shown, and the Z mapping.
struct ProfilePlacement {
  int plane = 0;
  int time = 0;
  BOOL verticalZ = FALSE;
  double ratio = 1.0;  // r = vx / vz for Z images with vz > 1e-10 m, else 1
};

// The samples of one channel; the positions only for poly-lines and curves.
struct ProfileSamples {
  std::vector<int> values;
  double spacing = 0;  // metres between samples
  std::vector<double> xs, ys, zs;
};

// True for the types straight lines are sampled as (knots 0 and 1).
BOOL IsStraightProfileType(int type);
// The vertical axis is Z: a Z-scan, or a single line with several planes
// and time points.
BOOL IsProfileVerticalAxisZ(BOOL zScan, int lines, int planes, int timePoints);
// r for the placement from the voxel sizes.
double ProfileZRatio(BOOL verticalZ, double vx, double vz);
// The channels taking part: a lambda stack only the channel at the lambda
// position (when it exists); otherwise every channel whose colour is not black.
std::vector<int> ProfileChannels(BOOL lambdaStack, int lambdaPosition, const std::vector<COLORREF>& colours);
// FALSE for types without a profile, fewer than two knots, a failed spline
// or a failed request (the engine reports silently when asked).
BOOL SampleProfile(CImageDataStore* store, int channel, const ProfileLine& line, const ProfilePlacement& placement,
                   BOOL wantPositions, BOOL silent, ProfileSamples* out);
