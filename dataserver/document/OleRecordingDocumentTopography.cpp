// The topography and correlation members of a recording document's
// automation object: they hand the main image (and the image of the
// recording passed as Recording1) to the topography operations and copy
// the outputs to the caller's pointers.
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/topography/compute/TopographyOperations.h"
#include "dataserver/document/OleRecordingDocument.h"
#include "platform/afx/Exception.h"
#include "platform/com/Bstr.h"

namespace {
// BOOL's TRUE is 1 while VARIANT_TRUE is -1 (all bits set), so a plain cast would hand automation
// clients a value that does not compare equal to their True.
VARIANT_BOOL Bool(BOOL value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// Framework exceptions of a calculation give false.
template <class Work>
BOOL Guarded(Work work) {
  // Only exceptions thrown as CException pointers, including derived classes, end here; any other
  // type passes through to the caller of the member.
  try {
    return work();
  } catch (CException* e) {
    // The exception arrives by pointer, so the handler has to release it, and Delete does so in
    // the way that fits how it was allocated.
    e->Delete();
    return FALSE;
  }
}
}  // namespace

// All four output pointers are required; if one is null, the result is false and none is written.
// The HRESULT stays S_OK even when the fit fails, so callers must look at the result.
STDMETHODIMP COleRecordingDocument::TopoSphereFit(DOUBLE* pdX, DOUBLE* pdY, DOUBLE* pdZ, DOUBLE* pdOneByRadius,
                                                  VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CImageDataStore* store = Store();
  // The fit works on locals that start at zero and are copied out whether or not it succeeds, so
  // the caller's variables are overwritten on failure too.
  double x = 0, y = 0, z = 0, r = 0;
  if (!store || !pdX || !pdY || !pdZ || !pdOneByRadius) return S_OK;
  *result = Bool(FitSphereToStack(store, x, y, z, r));
  *pdX = x, *pdY = y, *pdZ = z, *pdOneByRadius = r;
  return S_OK;
}

// The short circuit gives false without an image, which is why the result needs no earlier default
// here.
STDMETHODIMP COleRecordingDocument::TopoSphereShift(DOUBLE dX, DOUBLE dY, DOUBLE dZ, DOUBLE dOneByRadius,
                                                    VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CImageDataStore* store = Store();
  *result = Bool(store && ShiftStackBySphere(store, dX, dY, dZ, dOneByRadius));
  return S_OK;
}

// Despite the parameter's name, the region with suffix 1 belongs to this document's image and the
// one with suffix 2 to the image of Recording1.
STDMETHODIMP COleRecordingDocument::CorrelateXZ(IDispatch* Recording1, LONG lStartX1, LONG SizeX1, LONG StartZ1,
                                                LONG SizeZ1, LONG StartX2, LONG SizeX2, LONG StartZ2, LONG SizeZ2,
                                                DOUBLE* X, DOUBLE* Z, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CImageDataStore* store = Store();
  // Recording1 is resolved only if this document has an image, so a null source covers both
  // missing images and the next test needs no check of store.
  CImageDataStore* source = store ? SourceStore(Recording1) : nullptr;
  if (!source || !X || !Z) return S_OK;
  *result = Bool(Guarded([&] {
    // X and Z are handed over directly, not through locals: if the calculation throws, the result
    // is false but values already stored there remain.
    return CorrelateRegionsXZ(store, lStartX1, SizeX1, StartZ1, SizeZ1, source, StartX2, SizeX2, StartZ2, SizeZ2,
                              *X, *Z);
  }));
  return S_OK;
}

// SizeZ1 and SizeZ2 are plane positions here, not extents. The outcome also depends on the
// object's m_noiseLevel, so equal arguments can give different results after that member changes.
STDMETHODIMP COleRecordingDocument::CorrelateXY(IDispatch* Recording1, LONG lStartX1, LONG SizeX1, LONG StartY1,
                                                LONG SizeY1, LONG SizeZ1, LONG StartX2, LONG SizeX2, LONG StartY2,
                                                LONG SizeY2, LONG SizeZ2, DOUBLE* X, DOUBLE* Y,
                                                VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CImageDataStore* store = Store();
  CImageDataStore* source = store ? SourceStore(Recording1) : nullptr;
  if (!source || !X || !Y) return S_OK;
  *result = Bool(Guarded([&] {
    // The third argument of each region is its plane.
    return CorrelateRegionsXY(store, lStartX1, SizeX1, StartY1, SizeY1, SizeZ1, source, StartX2, SizeX2, StartY2,
                              SizeY2, SizeZ2, m_noiseLevel, *X, *Y);
  }));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::FindMaximumZ(LONG lStartX, LONG SizeX, LONG StartY, LONG SizeY, LONG* Z,
                                                 VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CImageDataStore* store = Store();
  // The search fills an int, which is not the type behind the LONG pointer, hence the local; its
  // starting 0 is what the caller gets if a failed search leaves it alone.
  int z = 0;
  if (!store || !Z) return S_OK;
  *result = Bool(FindPlaneOfMaximum(store, lStartX, SizeX, StartY, SizeY, z));
  *Z = z;
  return S_OK;
}

// The name is converted from the UTF-16 of a BSTR to UTF-8 before it reaches the file routine, and
// only when there is an image to write.
STDMETHODIMP COleRecordingDocument::WriteFloat(BSTR FileName, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CImageDataStore* store = Store();
  *result = Bool(store && WriteRawFloatFile(store, yrel::com::BstrToUtf8(FileName)));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::ReadFloat(BSTR FileName, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CImageDataStore* store = Store();
  *result = Bool(store && ReadRawFloatFile(store, yrel::com::BstrToUtf8(FileName)));
  return S_OK;
}

STDMETHODIMP COleRecordingDocument::TopoCalculateShift(IDispatch* Recording1, LONG StartX1, LONG StartY1, LONG Z1,
                                                       LONG T1, LONG StartX2, LONG StartY2, LONG Z2, LONG T2,
                                                       LONG SizeX, LONG SizeY, DOUBLE* pdShift,
                                                       VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_FALSE;
  CImageDataStore* store = Store();
  CImageDataStore* source = store ? SourceStore(Recording1) : nullptr;
  if (!source || !pdShift) return S_OK;
  *result = Bool(Guarded([&] {
    // The image of Recording1 comes first here, the reverse of the order in the two correlation
    // members; swapping the two would exchange the images' roles in the offset.
    return CalculateHeightOffset(source, store, StartX1, StartY1, Z1, T1, StartX2, StartY2, Z2, T2, SizeX, SizeY,
                                 *pdShift);
  }));
  return S_OK;
}

// Z and T are single positions, while X and Y are each a start with a size, so one call shifts
// heights in one plane at one time point.
STDMETHODIMP COleRecordingDocument::TopoShift(LONG lStartX, LONG SizeX, LONG StartY, LONG SizeY, LONG Z, LONG T,
                                              DOUBLE Shift, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  CImageDataStore* store = Store();
  *result = Bool(store && ShiftHeights(store, lStartX, SizeX, StartY, SizeY, Z, T, Shift));
  return S_OK;
}
