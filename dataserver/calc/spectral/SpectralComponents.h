#pragma once
// The component spectra of a lambda stack: the covariance of its pixel
// spectra, the eigenvectors of the largest eigenvalues, and the pixels whose
// projections on them span the largest volume (the purest pixels). The
// unmixing's automatic component extraction and the spectral views' region
// job both search with CSimplexSearch; each scales the vertices its own way.
//
// Plain functions and a search object of one caller; nothing is reported.
#include <vector>

#include "dataserver/foundation/Matrix.h"

class CSpectralDcvParameters;
class CImageDataStore;
class CImageCalculation;
class CKernelLine;

// Eigenvalues of the symmetric matrix W in decreasing order and their unit
// eigenvectors as the rows of E (Householder reduction, then QL with
// implicit shifts). FALSE for an empty W, no memory, or an eigenvalue that
// takes more than 1000 iterations.
BOOL ComputeSymmetricEigensystem(const CMatrix& W, CMatrix& E, CVector& values);

// The determinant of the m x m minor of U made of `rows` and `columns`, by
// cofactor expansion along its first row.
double GetMinorDeterminant(const CMatrix& U, int m, const int* rows, const int* columns);
// F[j][k] = (-1)^k det(U without row j and column k), j, k < n.
BOOL ComputeCofactorMatrix(CMatrix& F, const CMatrix& U, int n);

// The growing simplex of n vertices in the space of n eigenvectors, with
// the origin: an offered point replaces the vertex whose replacement gives
// the largest volume when that exceeds the current one. Until the volume
// is above 0 the first points fill the empty vertices in turn.
class CSimplexSearch {
 public:
  explicit CSimplexSearch(int n);
  // The vertex the point (n values) replaced, or -1; `pixel` is kept with it.
  int Offer(const double* point, long long pixel = -1);
  int Offer(const std::vector<double>& point, long long pixel = -1) { return Offer(point.data(), pixel); }
  // Vertex r at r * n.
  const std::vector<double>& Vertices() const { return m_rows; }
  // The pixel each vertex came from (-1: none yet).
  const std::vector<long long>& Pixels() const { return m_pixels; }
  double Volume() const { return m_volume; }

 private:
  void RecomputeCofactors();
  int m_n;
  std::vector<double> m_rows;
  std::vector<long long> m_pixels;
  CMatrix m_U, m_F;
  double m_volume = 0;
};

// One line of the enabled channels as single-precision spectra: channel i
// of sample s at s * count + i; 8-bit samples times 1/255, 12-bit samples
// times 1/4095. FALSE when the buffer cannot be sized or a line cannot be had.
BOOL ReadChannelSpectraLine(std::vector<float>& buffer, CKernelLine& source, const std::vector<int>& channels,
                            const std::vector<int>& types, int samples, int line, int plane, int time);

// What the search over a stack found: the eigenvectors (rows of E) of the
// accepted pixels' covariance, the b vertices in the space of the first b
// of them (vertex r at r * b) and the pixel of each (index ((t * Z + z) * Y
// + y) * X + x).
struct ComponentVertices {
  CMatrix E;
  CVector eigenvalues;
  std::vector<double> vertices;
  std::vector<long long> pixels;
};
// Both passes over the enabled channels of the stack (pixels with any
// enabled channel at full scale left out); lineDone is called after every
// line of each pass and stops the search by returning false. 1 found, -1
// stopped, 0 failed (fewer than two pixels, b outside 1..channels, no
// memory, no eigensystem, nothing projected).
int FindComponentVertices(CImageDataStore* source, const std::vector<int>& enabled, int b,
                          bool (*lineDone)(void* context), void* context, ComponentVertices& out);

// R: b (the set's "ACENumberChannels") component spectra over all source
// channels, found in the stack itself, each scaled to 1 at its largest
// enabled channel and ordered by spectral centre, largest first. A stop
// request during a pass returns 1 at once with R as it was. The job (may be
// null) advances by samples * progressChannels / 4 per line of each of the
// two passes. 0 when it fails.
int ExtractComponentSpectra(CMatrix& R, const CSpectralDcvParameters& set, CImageDataStore* source,
                            CImageCalculation* job, int progressChannels);
