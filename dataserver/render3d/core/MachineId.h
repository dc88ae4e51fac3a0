#pragma once
// The identifier of the machine the 3D library runs on, which an image
// accessor compares with the one an image provider reports before it reads
// the image's buffers directly: the network node of a time-based UUID from
// "Rpcrt4.dll" (its six bytes in order, each as "%lx": 00-0C-29-AB-CD-EF
// gives "0c29abcdef"), or the computer name when that library is missing.
// Failures are recorded; any thread.
#include "dataserver/foundation/SafeString.h"

// Computed once per process; later calls give the same text. The out text
// is not changed on failure.
HRESULT GetMachineId(CSafeString& id);
// Computes it anew (GetMachineId's first call).
HRESULT ComputeMachineId(CSafeString& id);
