/*
 * Exposes the flat-array functions and the recording-plane functions as methods of one COM object.
 * Plane and mask-reading calls are forwarded with their plane kind filled in, and the callee's
 * HRESULT goes back unchanged. Array calls first check the size and the pointers, because the
 * functions in VectorArithmetic.h leave that to their caller, then run the work and return S_OK.
 * CreateInstance hands out the object, whose interlocked reference count decides when it deletes
 * itself.
 */
#include "vectormath/core/Voxcalc.h"

#include <algorithm>
#include <new>

#include "diagram/module/ModuleLock.h"
#include "platform/base/Interlocked.h"
#include "vectormath/core/RecordingPlanes.h"
#include "vectormath/core/VectorArithmetic.h"

using vectormath::Operation;
using vectormath::PlaneKind;

namespace {
// Ends the recursion below: an empty list holds no null. It has to stand before the template,
// since a call without arguments is looked up only among the names declared by then.
bool AnyNull() { return false; }
// Tests one pointer and recurses on the others, stopping at the first null. Each pointer has its
// own type, so float, byte and LONG arrays mix in one call: (Source, Mask, Average) with a null
// Mask passes Source, then returns true at Mask.
template <class P, class... Rest>
bool AnyNull(P* first, Rest*... rest) {
  return !first || AnyNull(rest...);
}
}  // namespace

HRESULT CVoxcalc::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  // The out pointer is cleared before the other checks, so the caller finds null after every later
  // failure.
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // The nothrow form turns a failed allocation into E_OUTOFMEMORY instead of an exception crossing
  // the COM boundary.
  CVoxcalc* created = new (std::nothrow) CVoxcalc;
  if (!created) return E_OUTOFMEMORY;
  // The count starts at 0, so this temporary reference keeps the object alive during
  // QueryInterface. On success the count goes 1, 2, 1 and the caller owns what is left; for an
  // unknown iid it goes 1, 0 and Release deletes the object.
  created->AddRef();
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

// Lock and unlock are tied to construction and destruction, so they stay paired even for an object
// that CreateInstance discards.
CVoxcalc::CVoxcalc() { ModuleLock(); }
CVoxcalc::~CVoxcalc() { ModuleUnlock(); }

STDMETHODIMP CVoxcalc::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  // All three ids get the same pointer, which also keeps the COM rule that IUnknown has one
  // identity per object.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IVoxcalc) {
    *object = static_cast<IVoxcalc*>(this);
    // The reference belongs to the caller, who must release it.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CVoxcalc::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

STDMETHODIMP_(ULONG) CVoxcalc::Release() {
  // The result is kept in a local because m_refs is gone after the delete. Only the thread whose
  // decrement reaches 0 deletes.
  LONG left = InterlockedDecrement(&m_refs);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// ---- planes and masks ----

STDMETHODIMP CVoxcalc::ImagePlaneSizeXY(IUnknown* Source, LONG* Size) {
  // Nothing is checked here or in the other plane methods; arguments go on as received.
  return vectormath::PlaneSize(Source, PlaneKind::XY, Size);
}
STDMETHODIMP CVoxcalc::ImagePlaneSizeXZ(IUnknown* Source, LONG* Size) {
  return vectormath::PlaneSize(Source, PlaneKind::XZ, Size);
}
STDMETHODIMP CVoxcalc::ReadImagePlaneXY(IUnknown* Source, LONG C, LONG T, LONG Z, LONG DestinationSize,
                                        FLOAT* Destination) {
  return vectormath::ReadPlane(Source, PlaneKind::XY, C, T, Z, DestinationSize, Destination);
}
STDMETHODIMP CVoxcalc::ReadImagePlaneXZ(IUnknown* Source, LONG C, LONG T, LONG DestinationSize, FLOAT* Destination) {
  // The XZ methods have no Z parameter, so 0 fills that place in the shared function.
  return vectormath::ReadPlane(Source, PlaneKind::XZ, C, T, 0, DestinationSize, Destination);
}
STDMETHODIMP CVoxcalc::WriteImagePlaneXY(IUnknown* Destination, LONG C, LONG T, LONG Z, LONG SourceSize,
                                         FLOAT* Source) {
  return vectormath::WritePlane(Destination, PlaneKind::XY, C, T, Z, SourceSize, Source);
}
STDMETHODIMP CVoxcalc::WriteImagePlaneXZ(IUnknown* Destination, LONG C, LONG T, LONG SourceSize, FLOAT* Source) {
  return vectormath::WritePlane(Destination, PlaneKind::XZ, C, T, 0, SourceSize, Source);
}
STDMETHODIMP CVoxcalc::ReadRoiMaskXY(IUnknown* Image, IUnknown* Overlay, LONG DrawingElement, LONG DestinationSize,
                                     BYTE* Destination) {
  return vectormath::ReadMask(Image, Overlay, PlaneKind::XY, DrawingElement, DestinationSize, Destination);
}
STDMETHODIMP CVoxcalc::ReadRoiMaskXZ(IUnknown* Image, IUnknown* Overlay, LONG DrawingElement, LONG DestinationSize,
                                     BYTE* Destination) {
  return vectormath::ReadMask(Image, Overlay, PlaneKind::XZ, DrawingElement, DestinationSize, Destination);
}
STDMETHODIMP CVoxcalc::BytesPerPixel(IUnknown* Image, LONG C, LONG* BytesPerPixel) {
  return vectormath::SampleCode(Image, C, BytesPerPixel);
}

// ---- arithmetic ----

#define VOXCALC_COMBINE_(name, operation)                                                                 \
  STDMETHODIMP CVoxcalc::name(LONG ArraySize, FLOAT* Source1, FLOAT* Source2, FLOAT* Destination) {       \
    if (ArraySize < 0 || AnyNull(Source1, Source2, Destination)) return E_INVALIDARG;                      \
    vectormath::Combine(Operation::operation, ArraySize, Source1, Source2, nullptr, Destination);          \
    return S_OK;                                                                                          \
  }                                                                                                       \
  STDMETHODIMP CVoxcalc::Masked##name(LONG ArraySize, FLOAT* Source1, FLOAT* Source2, BYTE* Mask,         \
                                      FLOAT* Destination) {                                               \
    if (ArraySize < 0 || AnyNull(Source1, Source2, Mask, Destination)) return E_INVALIDARG;                \
    vectormath::Combine(Operation::operation, ArraySize, Source1, Source2, Mask, Destination);             \
    return S_OK;                                                                                          \
  }
// Each line defines two methods, such as Add and MaskedAdd. The plain one passes a null mask,
// which Combine takes as every element. The masked one must therefore refuse a null mask: passed
// on, it would change every destination element.
VOXCALC_COMBINE_(Add, Add)
VOXCALC_COMBINE_(Subtract, Subtract)
VOXCALC_COMBINE_(Multiply, Multiply)
VOXCALC_COMBINE_(Divide, Divide)

#define VOXCALC_CONST_(name, operation)                                                                   \
  STDMETHODIMP CVoxcalc::name(LONG ArraySize, FLOAT* Source, FLOAT Const, FLOAT* Destination) {           \
    if (ArraySize < 0 || AnyNull(Source, Destination)) return E_INVALIDARG;                                \
    vectormath::CombineConst(Operation::operation, ArraySize, Source, Const, nullptr, Destination);        \
    return S_OK;                                                                                          \
  }                                                                                                       \
  STDMETHODIMP CVoxcalc::Masked##name(LONG ArraySize, FLOAT* Source, FLOAT Const, BYTE* Mask,             \
                                      FLOAT* Destination) {                                               \
    if (ArraySize < 0 || AnyNull(Source, Mask, Destination)) return E_INVALIDARG;                          \
    vectormath::CombineConst(Operation::operation, ArraySize, Source, Const, Mask, Destination);           \
    return S_OK;                                                                                          \
  }
VOXCALC_CONST_(AddConst, Add)
VOXCALC_CONST_(MultiplyConst, Multiply)

STDMETHODIMP CVoxcalc::MaskedCopy(LONG ArraySize, FLOAT* Source, BYTE* Mask, FLOAT* Destination) {
  // Null pointers are refused even when ArraySize is 0; with valid pointers a size of 0 is
  // accepted.
  if (ArraySize < 0 || AnyNull(Source, Mask, Destination)) return E_INVALIDARG;
  vectormath::MaskedCopy(ArraySize, Source, Mask, Destination);
  return S_OK;
}

STDMETHODIMP CVoxcalc::MaskOr(LONG ArraySize, BYTE* Source1, BYTE* Source2, BYTE* Destination) {
  if (ArraySize < 0 || AnyNull(Source1, Source2, Destination)) return E_INVALIDARG;
  vectormath::MaskOr(ArraySize, Source1, Source2, Destination);
  return S_OK;
}

STDMETHODIMP CVoxcalc::MaskAnd(LONG ArraySize, BYTE* Source1, BYTE* Source2, BYTE* Destination) {
  if (ArraySize < 0 || AnyNull(Source1, Source2, Destination)) return E_INVALIDARG;
  vectormath::MaskAnd(ArraySize, Source1, Source2, Destination);
  return S_OK;
}

STDMETHODIMP CVoxcalc::MaskNegate(LONG ArraySize, BYTE* Source, BYTE* Destination) {
  if (ArraySize < 0 || AnyNull(Source, Destination)) return E_INVALIDARG;
  vectormath::MaskNegate(ArraySize, Source, Destination);
  return S_OK;
}

// ---- statistics ----

STDMETHODIMP CVoxcalc::CalculateAverage(LONG ArraySize, FLOAT* Source, BYTE* Mask, FLOAT* Average) {
  // A refused call leaves the result variable as it was. An empty selection succeeds with 0, so
  // the HRESULT does not tell it from a true average of 0.
  if (ArraySize < 0 || AnyNull(Source, Mask, Average)) return E_INVALIDARG;
  *Average = vectormath::Average(ArraySize, Source, Mask);
  return S_OK;
}

STDMETHODIMP CVoxcalc::CalculateMinimum(LONG ArraySize, FLOAT* Source, BYTE* Mask, FLOAT* Minimum) {
  if (ArraySize < 0 || AnyNull(Source, Mask, Minimum)) return E_INVALIDARG;
  *Minimum = vectormath::Minimum(ArraySize, Source, Mask);
  return S_OK;
}

STDMETHODIMP CVoxcalc::CalculateMaximum(LONG ArraySize, FLOAT* Source, BYTE* Mask, FLOAT* Maximum) {
  if (ArraySize < 0 || AnyNull(Source, Mask, Maximum)) return E_INVALIDARG;
  *Maximum = vectormath::Maximum(ArraySize, Source, Mask);
  return S_OK;
}

STDMETHODIMP CVoxcalc::CalculateHistogram(LONG ArraySize, FLOAT* Source, BYTE* Mask, FLOAT Minimum, FLOAT Maximum,
                                          LONG Elements, LONG* Histogram) {
  // Clearing comes before the argument check, so a refused call still leaves zeros in the bins. It
  // needs its own guard because Histogram may be null and Elements negative at this point.
  if (Histogram && Elements > 0) std::fill(Histogram, Histogram + Elements, 0);
  // The comparison is negated so that a not-a-number bound is refused too: Maximum > Minimum is
  // then false, and so would Maximum <= Minimum be.
  if (ArraySize < 0 || Elements < 1 || AnyNull(Source, Mask, Histogram) || !(Maximum > Minimum))
    return E_INVALIDARG;
  vectormath::Histogram(ArraySize, Source, Mask, Minimum, Maximum, Elements, Histogram);
  return S_OK;
}
