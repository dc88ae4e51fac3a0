#pragma once
// The steps of the calculation engine's launch and run, shared by its files:
// the operation kinds' table of geometry functions and kernels, the sizing,
// calibration and allocation of the destination, the channel colours and
// names, and the copies of channel information and time stamps.
//
// Main thread, except the kernels (job's thread).
#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/image/ImageGeometry.h"

class CImageDataStore;

struct CalculationKind {
  // The result geometry of a kind sized by its own function; null for the
  // kinds that take the source geometry (two sources, copies). FALSE after
  // reporting.
  BOOL (*geometry)(CImageCalculation& job, const CalculationStores& stores, CImageGeometry& result);
  // The kernel: a kernel result (KernelConventions.h). Null: not built yet.
  int (*kernel)(CImageCalculation& job, const CalculationStores& stores);
};
// The row of a kind; the default row for kinds outside 0..26.
const CalculationKind& KindRow(int kind);
// A kind with a stored parameter set that was handed none takes the set as
// the profile holds it.
void TakeStoredParameters(CImageCalculation& job);

// The destination's geometry, calibration, allocation, cleared new channels
// and spectral wavelengths; FALSE after reporting (silently with silent).
BOOL PrepareDestination(CImageCalculation& job, const CalculationStores& stores, BOOL silent);
// Colours and names of the destination's channels after a launch;
// channelsBefore is the destination's channel count before it was prepared.
void NameDestinationChannels(CImageCalculation& job, const CalculationStores& stores, int channelsBefore);

// Channel d of the destination takes the scaling, colour and name of source
// channel s; a negative (or, for the source, too large) index copies the
// channels pairwise from the other's start. FALSE without colour tables.
BOOL CopyChannelInfo(CImageDataStore* destination, CImageDataStore* source, int d, int s);
// The source's time stamps (all of them, or first..last in steps).
BOOL CopyTimeStamps(CImageDataStore* destination, CImageDataStore* source, int first = 0, int last = -1,
                    int step = 1);

// Whether the job's first-source channel word selects one channel of the store.
bool IsSingleChannel(int channel, CImageDataStore* store);
// The destination mode's channel type: 12-bit for modes 2 and 4, else 8-bit.
int ModeDataType(int mode);
