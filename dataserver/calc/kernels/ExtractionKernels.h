#pragma once
// The extraction kernels of the calculation engine: slices (operation 15,
// every n-th plane, time point and channel of ranges, or the current one),
// spectral channels (16, one channel per spectral region summed over its
// lambda channels), a drawn region (17), the colocalised pixels of two
// channels (23), the pixels a histogram mask keeps (24) and a packed 24-bit
// bitmap as three 8-bit channels (26).
//
// Each has a geometry function, which sizes the destination before the run
// (FALSE after reporting), and a kernel (a kernel result, KernelConventions.h,
// with its message reported). Runs on the caller's thread (geometry) and on
// the job's thread (kernels).
#include <cstddef>

#include "dataserver/image/ImageGeometry.h"

struct CByteListRecord;
class CGalleryExtractParameters;
class CImageCalculation;
class CImageDataStore;
class CRegionMaskRecord;
class CSpectralRoiParameters;
struct CExtractChannelsRecord;

BOOL SliceExtractionGeometry(CImageGeometry& result, const CGalleryExtractParameters* parameters,
                             const CImageGeometry& source);
int SliceExtractionKernel(const CGalleryExtractParameters* parameters, CImageCalculation* job,
                          CImageDataStore* destination, CImageDataStore* source);

BOOL ChannelExtractionGeometry(CImageGeometry& result, const CSpectralRoiParameters* parameters,
                               const CImageGeometry& source);
int ChannelExtractionKernel(const CSpectralRoiParameters* parameters, CImageCalculation* job,
                            CImageDataStore* destination, CImageDataStore* source);

BOOL RegionExtractionGeometry(CImageGeometry& result, const CRegionMaskRecord* region, const CImageGeometry& source);
int RegionExtractionKernel(const CRegionMaskRecord* region, CImageCalculation* job, CImageDataStore* destination,
                           CImageDataStore* source);

BOOL ColocalizationExtractionGeometry(CImageGeometry& result, const CExtractChannelsRecord* record,
                                      const CImageGeometry& source, BOOL preview);
int ColocalizationExtractionKernel(const CExtractChannelsRecord* record, CImageCalculation* job,
                                   CImageDataStore* destination, CImageDataStore* source);

BOOL HistogramExtractionGeometry(CImageGeometry& result, const CByteListRecord* record,
                                 const CImageGeometry& source, BOOL preview);
int HistogramExtractionKernel(const CByteListRecord* record, CImageCalculation* job, CImageDataStore* destination,
                              CImageDataStore* source);

// What a packed bitmap block holds, once its headers are checked against
// its length: 24 bits per pixel, no compression, width and height 1..32768
// and every row inside the block.
struct PackedBitmapLayout {
  LONG width = 0, height = 0;
  bool bottomUp = true;
  size_t pixelOffset = 0, rowBytes = 0;
};
// FALSE for a block that is too short, not "BM", not 24-bit uncompressed,
// or whose rows run past its end.
BOOL ReadPackedBitmapLayout(const BYTE* block, size_t length, PackedBitmapLayout& layout);
BOOL BitmapImportGeometry(CImageGeometry& result, const BYTE* block, size_t length);
int BitmapImportKernel(const BYTE* block, size_t length, CImageCalculation* job, CImageDataStore* destination);
