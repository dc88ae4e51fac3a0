#pragma once
// Image operation 22, linear unmixing: every pixel spectrum of a lambda
// stack as the least-squares sum of reference spectra (the dye slots of the
// set, or components extracted from the stack itself), one result channel
// per component and optionally a last channel with the fit's residual.
//
// Runs on the job's thread; the lines of both stores are reached one at a
// time through CKernelLine. Results are kernel results (KernelConventions.h).
#include "dataserver/image/ImageGeometry.h"

class CSpectralDcvParameters;
class CImageCalculation;
class CImageDataStore;

inline constexpr DWORD kMsgInvalidUnmixing = 0x12000CECu;       // "Invalid parameters for linear unmixing."
inline constexpr DWORD kMsgUnmixingSpectra = 0x10000CECu;       // the same text, for the spectra and matrices
inline constexpr DWORD kMsgUnmixingLowOnMemory = 0x10000D1Du;   // "System is low on memory."
// Unmixing matrices one run keeps, by (channel mask, component mask).
inline constexpr int kUnmixingCacheSize = 100;

// The result's shape: the source's lines and samples, one plane and time
// point for a preview, one channel per component (plus the residual) of
// source channel 0's type. FALSE after reporting for a missing set or one
// without components.
BOOL PrepareUnmixingDestination(CImageGeometry& result, const CSpectralDcvParameters* set,
                                const CImageGeometry& source, BOOL preview);

// The intensity-weighted mean wavelength (metres) of the n-th slot with a
// spectrum, counting from 0 in slot order; 0 when there is none or its
// intensities sum to at most 0.001.
double GetSpectrumMeanWavelength(const CSpectralDcvParameters& set, int n);

// How a run used its matrix cache: fits served from it and matrices computed.
struct UnmixingCacheCounts {
  long long hits = 0, misses = 0;
};

// 1 done, -1 stopped, 0 or -2 failed (reported where the failure has a message).
int RunLinearUnmixing(CSpectralDcvParameters* set, CImageCalculation* job, CImageDataStore* destination,
                      CImageDataStore* source, UnmixingCacheCounts* counts = nullptr);
