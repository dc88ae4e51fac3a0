#pragma once
// The matrices of the linear unmixing: the reference spectra of the dye
// slots sampled at a lambda stack's channels, the least-squares unmixing
// matrix of one subset of channels and components, and the small inverse
// it needs. Nothing is reported here; the unmixing run reports.
//
// Plain functions; the caller owns every matrix (CMatrix, zero-filled rows).
#include <vector>

#include "dataserver/calc/spectral/ChannelMask.h"
#include "dataserver/foundation/Matrix.h"

class CSpectralDcvParameters;
class CImageDataStore;

// Channels match wavelengths within one nanometre (metres).
inline constexpr double kWavelengthTolerance = 1e-9;

// The centre wavelength of a source channel: the mean of its detection
// start and end (metres).
double ChannelCentreWavelength(const CImageDataStore* source, int channel);

// R: one row per component slot (the slots with a spectrum other than the
// background slot, in slot order), one column per source channel of
// [first, end), the range every component covers; each component scaled to
// its largest intensity (when above 0.001) and sampled linearly between its
// wavelengths. background: the background slot's spectrum over the same
// range in absolute units, or empty. FALSE when memory runs out or a value
// falls outside the matrix; an empty range (first >= end) is the caller's
// to refuse.
BOOL BuildReferenceSpectra(CMatrix& R, std::vector<double>& background, const CSpectralDcvParameters& set,
                           CImageDataStore* source, int& first, int& end);

// P (shape of R): the rows of the components in N give the least-squares
// coefficients of a spectrum over the channels in M; every other row and
// every column outside M is 0, and so is all of P when the Gram matrix is
// singular. FALSE only when memory runs out.
BOOL ComputeUnmixingMatrix(CMatrix& P, const CMatrix& R, const CChannelMask& M, const CChannelMask& N);

// A replaced by its inverse (Gauss-Jordan with full pivoting); FALSE when A
// is not square, is empty or is singular (A is then not to be used).
BOOL GaussJordanInverse(CMatrix& A);
