#pragma once
// The sub-stack of a region: the bounding rectangle of a region mask cut out
// of every channel, time point and plane of a store, the pixels outside the
// mask set to 0. The target store is reallocated to the rectangle's size and
// takes the source's voxel sizes, image kind and scan parameters, its
// origin moved to the rectangle's corner.
//
// Threads: the user-interface thread; both stores are only borrowed.
#include "dataserver/document/RegionPixelBlock.h"

class CImageDataStore;

// FALSE (the target untouched or emptied) for an empty mask, a rectangle
// outside the source, or a target that cannot be allocated.
BOOL CopyRegionSubStack(CImageDataStore& from, const RegionMask& mask, CImageDataStore& to);
