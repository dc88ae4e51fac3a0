#pragma once
// The depth coding (operation 0): a stack seen from the front or the rear
// as one colour image whose hue is the depth of the structure seen at each
// pixel (blue the first plane visited, red the last) and whose brightness
// is its intensity; or, in the grey-level form, an 8-bit depth map of the
// brightest plane refined to a fraction of a plane. The result's geometry
// asked for at launch and the entry the engine calls per destination time
// point. Runs on the calculation's thread, one line of every plane at a
// time; each reports its message when it fails.
#include <vector>

#include "dataserver/calc/volume/RotatedProjection.h"
#include "platform/base/WinTypes.h"

class CDepthCodingParameters;
class CImageGeometry;

inline constexpr DWORD kMsgInvalidDepthCoding = 0x12000CE2u;  // "Invalid parameter for depth coding."

// The depth palette of an 8-bit (256 entries) or 12-bit (4096) source:
// red, green and blue by depth value; depth 0 is black.
struct DepthPalette {
  std::vector<int> red, green, blue;
};
DepthPalette MakeDepthPalette(bool twelveBit);
// The depth value of plane j of z in the visiting order: 1..255 for 8-bit,
// 16..4080 for 12-bit sources.
int DepthValue(int j, int planes, bool twelveBit);

// 1, or 0 after reporting "Invalid parameter for projection calculation.".
int ComputeDepthCodingGeometry(CImageGeometry& destination, const CDepthCodingParameters* set,
                               const CImageGeometry& source, const VoxelSize& voxel, bool preview);
// 1 done, -1 stopped, 0 no memory or a line that could not be had
// (reported), -2 invalid (reported).
int RenderDepthCoding(const CDepthCodingParameters* set, CImageCalculation* job, CImageDataStore* destination,
                      CImageDataStore* source, CChannelLookupTables* tables, int time);
