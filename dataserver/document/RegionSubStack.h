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

// Whether the mask is set and its rectangle is a non-empty part of the store's planes.
BOOL RegionFitsStore(CImageDataStore& store, const RegionMask& mask);
// FALSE (the target untouched or emptied) when the region does not fit the
// source or the target cannot be allocated.
BOOL CopyRegionSubStack(CImageDataStore& from, const RegionMask& mask, CImageDataStore& to);
