#pragma once
// The projection series (operation 1: one rotated view per angle about a
// chosen axis) and the stereo images (operation 2: pairs of views a few
// degrees apart about Y, as a red/cyan anaglyph or side by side): the
// result's geometry asked for at launch, and the entry the engine calls for
// every destination time point and view. The views come from the rotated
// projection renderer. Each reports its message when it fails.
#include "dataserver/calc/volume/RotatedProjection.h"
#include "platform/base/WinTypes.h"

class CImageGeometry;
class CProjectionParameters;
class CStereoImageParameters;

inline constexpr DWORD kMsgInvalidProjection = 0x12000CF0u;        // "Invalid parameter for projection calculation."
inline constexpr DWORD kMsgInvalidStereo = 0x12000CFCu;            // "Invalid parameter for stereo image calculation."
inline constexpr DWORD kMsgProjectionMemoryAccess = 0x12000CF3u;   // "Invalid memory access at projection ..."
inline constexpr DWORD kMsgStereoMemoryAccess = 0x12000CF5u;       // "Invalid memory access at stereo image ..."

// Whether a stack fits the renderer: every channel 8-bit or 12-bit, 1..10000
// time points, 1..32 channels, 1..8192 planes, 1..32768 lines and samples.
bool IsProjectableGeometry(const CImageGeometry& g);
bool IsValidTransparency(const CTransparencyParameters& t);

// 1, or 0 after reporting "Invalid parameter for projection calculation.".
int ComputeProjectionGeometry(CImageGeometry& destination, const CProjectionParameters* set,
                              const CImageGeometry& source, const VoxelSize& voxel, bool preview);
int ComputeStereoGeometry(CImageGeometry& destination, const CStereoImageParameters* set,
                          const CImageGeometry& source, const VoxelSize& voxel, bool preview);

// View `view` of destination time point `time`: 1 done, -1 stopped, 0 no
// memory (reported), -2 invalid or a failed internal check (reported).
int RenderProjectionView(const CProjectionParameters* set, CImageCalculation* job, CImageDataStore* destination,
                         CImageDataStore* source, CChannelLookupTables* tables, int time, int view);
int RenderStereoPair(const CStereoImageParameters* set, CImageCalculation* job, CImageDataStore* destination,
                     CImageDataStore* source, CChannelLookupTables* tables, int time, int view);
