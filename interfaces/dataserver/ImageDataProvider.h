#pragma once
// The image data bridge's dual interface: an image's dimensions, channel data
// types and voxel sizes, and the time stamps the scan writes. Clients bind by
// slot; the reserved slots keep the table's layout and answer E_NOTIMPL.
// Their parameters stand for the argument words the slots take.
#include "platform/com/Dispatch.h"

struct IImageDataProvider : IDispatch {
  STDMETHOD(Reserved7)() PURE;
  STDMETHOD(GetSamplesPerLine)(LONG* samples) PURE;
  STDMETHOD(GetLinesPerPlane)(LONG* lines) PURE;
  STDMETHOD(GetPlaneCount)(LONG* planes) PURE;
  STDMETHOD(GetTimePointCount)(LONG* timePoints) PURE;
  STDMETHOD(GetChannelCount)(LONG* channels) PURE;
  STDMETHOD(Reserved13)(LONG, LONG) PURE;
  // The channel's data-type code (1 8-bit, 2 12-bit, 3 16-bit, 5 float).
  STDMETHOD(GetChannelDataType)(LONG channel, LONG* code) PURE;
  STDMETHOD(Reserved15)(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG) PURE;
  STDMETHOD(Reserved16)(LONG, LONG, LONG, LONG, LONG) PURE;
  STDMETHOD(Reserved17)(LONG, LONG, LONG) PURE;
  STDMETHOD(Reserved18)(LONG) PURE;
  // Voxel sizes in metres.
  STDMETHOD(GetVoxelSizeX)(double* size) PURE;
  STDMETHOD(SetVoxelSizeX)(double size) PURE;
  STDMETHOD(GetVoxelSizeY)(double* size) PURE;
  STDMETHOD(SetVoxelSizeY)(double size) PURE;
  STDMETHOD(GetVoxelSizeZ)(double* size) PURE;
  STDMETHOD(Reserved24)(LONG, LONG) PURE;
  STDMETHOD(Reserved25)(LONG) PURE;
  STDMETHOD(Reserved26)(LONG, LONG) PURE;
  STDMETHOD(Reserved27)(LONG) PURE;
  STDMETHOD(Reserved28)(LONG, LONG) PURE;
  STDMETHOD(Reserved29)(LONG, LONG) PURE;
  STDMETHOD(Reserved30)(LONG, LONG, LONG) PURE;
  STDMETHOD(Reserved31)(LONG, LONG, LONG, LONG) PURE;
  // Overwrites stamps first..last (seconds) of the image's time line; count is not used.
  STDMETHOD(SetTimeStamps)(LONG first, LONG last, LONG count, const double* stamps) PURE;
  STDMETHOD(Reserved33)(LONG, LONG) PURE;
  STDMETHOD(Reserved34)(LONG, LONG, LONG) PURE;
  STDMETHOD(Reserved35)(LONG, LONG) PURE;
  STDMETHOD(Reserved36)(LONG, LONG, LONG) PURE;
  STDMETHOD(GetProcessId)(LONG* processId) PURE;
  STDMETHOD(Reserved38)(LONG) PURE;
  // Copies countX x countY x countZ x countT samples (every step-th from the
  // origin, X fastest) into the buffer as the data type (0: the channel's
  // own; 1 8-bit and 2 12-bit convert into each other).
  STDMETHOD(ReadRegion)(LONG channel, LONG firstSample, LONG firstLine, LONG plane, LONG timePoint, LONG stepX,
                        LONG stepY, LONG stepZ, LONG stepT, LONG countX, LONG countY, LONG countZ, LONG countT,
                        LONG dataType, LONG bufferBytes, void* buffer) PURE;
  // Writes a region from a buffer whose rows are extentX samples apart and
  // whose planes are extentY rows apart.
  STDMETHOD(WriteRegion)(LONG channel, LONG firstSample, LONG firstLine, LONG plane, LONG timePoint, LONG stepX,
                         LONG stepY, LONG stepZ, LONG stepT, LONG countX, LONG countY, LONG countZ, LONG countT,
                         LONG extentX, LONG extentY, LONG extentZ, LONG dataType, LONG bufferBytes,
                         const void* buffer) PURE;
  STDMETHOD(Reserved41)(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG) PURE;

 protected:
  ~IImageDataProvider() = default;
};
YREL_DECLARE_IID(IImageDataProvider, 0x8C8966D1, 0x12BB, 0x4DC6, 0x9D, 0x53, 0x77, 0x13, 0x09, 0xA6, 0x22, 0x5E);
