#pragma once
// The image data bridge's dual interface: an image's dimensions, channel data
// types and voxel sizes, and the time stamps the scan writes. Clients bind by
// slot; the reserved slots keep the table's layout and answer E_NOTIMPL.
// Their parameters stand for the argument words the slots take. The named
// members are also automation members (DISPIDs 1 to 15) with their type
// information; the buffer arguments of SetTimeStamps, ReadRegion and
// WriteRegion cannot travel through Invoke.
#include "platform/com/DispatchInterface.h"

#define IIMAGEDATAPROVIDER_MEMBERS(M)                                                                              \
  M(SLOT, 0, Reserved7, ())                                                                                        \
  M(METHOD, 1, GetSamplesPerLine, (RETVAL LONG * samples))                                                         \
  M(METHOD, 2, GetLinesPerPlane, (RETVAL LONG * lines))                                                            \
  M(METHOD, 3, GetPlaneCount, (RETVAL LONG * planes))                                                              \
  M(METHOD, 4, GetTimePointCount, (RETVAL LONG * timePoints))                                                      \
  M(METHOD, 5, GetChannelCount, (RETVAL LONG * channels))                                                          \
  M(SLOT, 0, Reserved13, (LONG, LONG))                                                                             \
  /* The channel's data-type code (1 8-bit, 2 12-bit, 3 16-bit, 5 float). */                                       \
  M(METHOD, 6, GetChannelDataType, (LONG channel, RETVAL LONG * code))                                             \
  M(SLOT, 0, Reserved15, (LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG))                                         \
  M(SLOT, 0, Reserved16, (LONG, LONG, LONG, LONG, LONG))                                                           \
  M(SLOT, 0, Reserved17, (LONG, LONG, LONG))                                                                       \
  M(SLOT, 0, Reserved18, (LONG))                                                                                   \
  /* Voxel sizes in metres. */                                                                                     \
  M(METHOD, 7, GetVoxelSizeX, (RETVAL double* size))                                                               \
  M(METHOD, 8, SetVoxelSizeX, (double size))                                                                       \
  M(METHOD, 9, GetVoxelSizeY, (RETVAL double* size))                                                               \
  M(METHOD, 10, SetVoxelSizeY, (double size))                                                                      \
  M(METHOD, 11, GetVoxelSizeZ, (RETVAL double* size))                                                              \
  M(SLOT, 0, Reserved24, (LONG, LONG))                                                                             \
  M(SLOT, 0, Reserved25, (LONG))                                                                                   \
  M(SLOT, 0, Reserved26, (LONG, LONG))                                                                             \
  M(SLOT, 0, Reserved27, (LONG))                                                                                   \
  M(SLOT, 0, Reserved28, (LONG, LONG))                                                                             \
  M(SLOT, 0, Reserved29, (LONG, LONG))                                                                             \
  M(SLOT, 0, Reserved30, (LONG, LONG, LONG))                                                                       \
  M(SLOT, 0, Reserved31, (LONG, LONG, LONG, LONG))                                                                 \
  /* Overwrites stamps first..last (seconds) of the image's time line; count is not used. */                       \
  M(METHOD, 12, SetTimeStamps, (LONG first, LONG last, LONG count, const double* stamps))                          \
  M(SLOT, 0, Reserved33, (LONG, LONG))                                                                             \
  M(SLOT, 0, Reserved34, (LONG, LONG, LONG))                                                                       \
  M(SLOT, 0, Reserved35, (LONG, LONG))                                                                             \
  M(SLOT, 0, Reserved36, (LONG, LONG, LONG))                                                                       \
  M(METHOD, 13, GetProcessId, (RETVAL LONG * processId))                                                           \
  M(SLOT, 0, Reserved38, (LONG))                                                                                   \
  /* Copies countX x countY x countZ x countT samples (every step-th from the                                      \
     origin, X fastest) into the buffer as the data type (0: the channel's                                         \
     own; 1 8-bit and 2 12-bit convert into each other). */                                                        \
  M(METHOD, 14, ReadRegion,                                                                                        \
    (LONG channel, LONG firstSample, LONG firstLine, LONG plane, LONG timePoint, LONG stepX, LONG stepY,            \
     LONG stepZ, LONG stepT, LONG countX, LONG countY, LONG countZ, LONG countT, LONG dataType, LONG bufferBytes,   \
     void* buffer))                                                                                                \
  /* Writes a region from a buffer whose rows are extentX samples apart and                                        \
     whose planes are extentY rows apart. */                                                                       \
  M(METHOD, 15, WriteRegion,                                                                                       \
    (LONG channel, LONG firstSample, LONG firstLine, LONG plane, LONG timePoint, LONG stepX, LONG stepY,            \
     LONG stepZ, LONG stepT, LONG countX, LONG countY, LONG countZ, LONG countT, LONG extentX, LONG extentY,        \
     LONG extentZ, LONG dataType, LONG bufferBytes, const void* buffer))                                           \
  M(SLOT, 0, Reserved41, (LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG))
YREL_DUAL_INTERFACE(IImageDataProvider, IDispatch, IIMAGEDATAPROVIDER_MEMBERS, 0x8C8966D1, 0x12BB, 0x4DC6, 0x9D, 0x53,
                    0x77, 0x13, 0x09, 0xA6, 0x22, 0x5E);
