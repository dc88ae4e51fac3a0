/*
 * Reduces time point, plane and line to the allocated geometry and leaves the addressing to the
 * base class.
 */
#include "scan/destinations/RingScanDestination.h"

void* CRingScanDestination::LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line,
                                     BOOL write) {
  const unsigned lines = static_cast<unsigned>(GetLineCount());
  const unsigned planes = static_cast<unsigned>(GetPlaneCount());
  const unsigned times = static_cast<unsigned>(GetTimePointCount());
  // Before Allocate the geometry is zero, and the remainders below would divide by zero.
  if (!lines || !planes || !times) return nullptr;
  return CMemoryScanDestination::LockLine(handle, channel, static_cast<int>(static_cast<unsigned>(timePoint) % times),
                                          static_cast<int>(static_cast<unsigned>(plane) % planes),
                                          static_cast<int>(static_cast<unsigned>(line) % lines), write);
}
