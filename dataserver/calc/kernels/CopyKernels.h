#pragma once
// The copy kernels of the calculation engine: a channel copy (operation 8),
// the strided copy of a subregion between two existing recordings (9), the
// duplicate of a whole recording (10) and the duplicate that writes the
// display's contrast and brightness into the data (11). Samples are
// converted between the types: 12-bit to 8-bit shifts right by 4, 8-bit to
// 12-bit multiplies by 16, float only goes to float.
//
// Each reports its own message when it fails and returns a kernel result
// (KernelConventions.h); runs on the job's thread.
class CChannelLookupTables;
class CImageCalculation;
class CImageDataStore;
struct CSubregionCopyRecord;

// One source channel into one destination channel; a source channel not
// below the source's count copies every channel k into destination channel
// destinationChannel + k.
int CopyChannelKernel(CImageCalculation* job, CImageDataStore* destination, int destinationChannel,
                      CImageDataStore* source, int sourceChannel);
int CopySubregionKernel(CImageCalculation* job, const CSubregionCopyRecord* record, CImageDataStore* destination,
                        int destinationChannel, CImageDataStore* source, int sourceChannel);
int DuplicateKernel(CImageCalculation* job, CImageDataStore* destination, CImageDataStore* source);
int WriteContrastBrightnessKernel(CImageCalculation* job, CImageDataStore* destination, CImageDataStore* source,
                                  CChannelLookupTables* tables);

// Copies count samples with the type conversion, taking every
// sourceStride-th and writing every destinationStride-th sample.
void CopySamples(const void* source, int sourceType, int sourceStride, void* destination, int destinationType,
                 int destinationStride, int count);
