/*
 * Lets the data server drive an external COM deconvolution engine through vtables matched by
 * position alone. The IDcv interfaces are implemented on the data server's side: the engine is
 * handed image objects and reaches header, voxel sizes and sample lines from them. The
 * IDeconvolution interfaces are called on the engine: the main one leads to the settings objects,
 * takes the input and output volumes, and is queried for the process interface that runs the job
 * and reports progress. A placeholder may be given a real signature but not removed, or each later
 * slot in its interface moves down by one.
 */
#pragma once
// The outside deconvolution server as the data server drives it. The server
// is not part of the system (none ships); these are the slots the data server
// calls by position. The server's interfaces are dual: slots 0 to 6 are
// IUnknown's and IDispatch's, the rest count on from 7. Slots the data server
// never calls keep their places as placeholders that answer E_NOTIMPL.
#include "platform/com/Dispatch.h"
#include "platform/com/HResult.h"

// Creates the engine object. The IID of IDeconvolution, which is then asked of that object,
// differs only in the first field: 0xF69778D3 against 0xF69778D2 here.
DEFINE_GUID(CLSID_DeconvolutionServer, 0xF69778D2, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);
// The image interface the volumes handed to the server answer.
DEFINE_GUID(IID_DeconvolutionImage, 0xF697757D, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);

// ---- The image objects the server reads its input from and writes its
// result to. The data server implements them; the slot order is the
// server's. A header record and line tables are raw pointers into the
// implementer's memory, valid while the object that gave them lives.

struct IDcvImage;
struct IDcvImageHeader;
struct IDcvVoxelSize;
// The image and plane access interfaces name each other, in IDcvImage::GetPlaneAccess and
// IDcvPlaneAccess::Rebind, so no order of the full definitions would work without forward
// declarations.
struct IDcvPlaneAccess;

// The header of an image: slots 3 to 15 its own, then IDispatch's members.
struct IDcvImageHeader : IUnknown {
  // Slot 3 comes right after IUnknown's 0 to 2. A class implementing this interface inherits the
  // E_NOTIMPL answer for such slots and has to override just the pure ones.
  STDMETHOD(Unused3)() { return E_NOTIMPL; }
  STDMETHOD(GetImageCount)(LONG* count) PURE;  // slot 4
  STDMETHOD(GetWidth)(LONG* width) PURE;  // slot 5
  STDMETHOD(GetHeight)(LONG* height) PURE;  // slot 6
  // Needed beside the sample type, because type 4 stands for both 12-bit and 16-bit samples and
  // the bit count is what separates them.
  STDMETHOD(GetSignificantBits)(LONG* bits) PURE;  // slot 7
  STDMETHOD(GetSampleType)(LONG* type) PURE;  // slot 8
  STDMETHOD(Unused9)() { return E_NOTIMPL; }
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(Unused11)() { return E_NOTIMPL; }
  STDMETHOD(Unused12)() { return E_NOTIMPL; }
  STDMETHOD(Unused13)() { return E_NOTIMPL; }
  STDMETHOD(Unused14)() { return E_NOTIMPL; }
  // The record crosses the boundary untyped, so the compiler cannot check its layout. A change to
  // the implementer's record structure compiles without complaint and still changes what the
  // server reads.
  STDMETHOD(GetHeaderRecord)(void** record) PURE;  // slot 15
  // The IDispatch members, in this interface after its own slots.
  STDMETHOD(GetTypeInfoCount)(UINT* count) { if (count) *count = 0; return E_NOTIMPL; }
  // GetTypeInfoCount just above is slot 16, this is 17 and Invoke is 19. Deriving from IDispatch
  // to get these members would put them at 3 to 6 and push GetImageCount from slot 4 to slot 8.
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

 protected:
  // A virtual destructor would add to the table. This one does not, and being protected it also
  // keeps an object from being deleted past its reference count.
  ~IDcvImageHeader() = default;
};
YREL_DECLARE_IID(IDcvImageHeader, 0xF697762D, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);

// Line access to the planes of an image: slots 3 to 6 its own, then IDispatch's members.
// The layout record is seven ints: width, height, depth, bytes per sample,
// sample type, significant bits, line bytes.
struct IDcvPlaneAccess : IUnknown {
  STDMETHOD(Unused3)() { return E_NOTIMPL; }
  STDMETHOD(Rebind)(IDcvImage* image) PURE;  // slot 4
  STDMETHOD(Unbind)() PURE;  // slot 5
  STDMETHOD(GetPlaneLines)(LONG plane, void*** lines, LONG* layout) PURE;  // slot 6
  // The IDispatch members, in this interface after its own slots.
  STDMETHOD(GetTypeInfoCount)(UINT* count) { if (count) *count = 0; return E_NOTIMPL; }
  // The same arrangement as in IDcvImageHeader, but with fewer slots in front: GetTypeInfoCount is
  // slot 7 and Invoke, the last, is slot 10.
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

 protected:
  ~IDcvPlaneAccess() = default;
};
YREL_DECLARE_IID(IDcvPlaneAccess, 0xF6977558, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);

// The voxel sizes of an image (micrometres).
struct IDcvVoxelSize : IDispatch {
  // IDispatch is a true base here, so the first own slot is 7. The 41 placeholders from 7 to 47
  // are what bring GetVoxelSize to slot 48.
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  STDMETHOD(Unused9)() { return E_NOTIMPL; }
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(Unused11)() { return E_NOTIMPL; }
  STDMETHOD(Unused12)() { return E_NOTIMPL; }
  STDMETHOD(Unused13)() { return E_NOTIMPL; }
  STDMETHOD(Unused14)() { return E_NOTIMPL; }
  STDMETHOD(Unused15)() { return E_NOTIMPL; }
  STDMETHOD(Unused16)() { return E_NOTIMPL; }
  STDMETHOD(Unused17)() { return E_NOTIMPL; }
  STDMETHOD(Unused18)() { return E_NOTIMPL; }
  STDMETHOD(Unused19)() { return E_NOTIMPL; }
  STDMETHOD(Unused20)() { return E_NOTIMPL; }
  STDMETHOD(Unused21)() { return E_NOTIMPL; }
  STDMETHOD(Unused22)() { return E_NOTIMPL; }
  STDMETHOD(Unused23)() { return E_NOTIMPL; }
  STDMETHOD(Unused24)() { return E_NOTIMPL; }
  STDMETHOD(Unused25)() { return E_NOTIMPL; }
  STDMETHOD(Unused26)() { return E_NOTIMPL; }
  STDMETHOD(Unused27)() { return E_NOTIMPL; }
  STDMETHOD(Unused28)() { return E_NOTIMPL; }
  STDMETHOD(Unused29)() { return E_NOTIMPL; }
  STDMETHOD(Unused30)() { return E_NOTIMPL; }
  STDMETHOD(Unused31)() { return E_NOTIMPL; }
  STDMETHOD(Unused32)() { return E_NOTIMPL; }
  STDMETHOD(Unused33)() { return E_NOTIMPL; }
  STDMETHOD(Unused34)() { return E_NOTIMPL; }
  STDMETHOD(Unused35)() { return E_NOTIMPL; }
  STDMETHOD(Unused36)() { return E_NOTIMPL; }
  STDMETHOD(Unused37)() { return E_NOTIMPL; }
  STDMETHOD(Unused38)() { return E_NOTIMPL; }
  STDMETHOD(Unused39)() { return E_NOTIMPL; }
  STDMETHOD(Unused40)() { return E_NOTIMPL; }
  STDMETHOD(Unused41)() { return E_NOTIMPL; }
  STDMETHOD(Unused42)() { return E_NOTIMPL; }
  STDMETHOD(Unused43)() { return E_NOTIMPL; }
  STDMETHOD(Unused44)() { return E_NOTIMPL; }
  STDMETHOD(Unused45)() { return E_NOTIMPL; }
  STDMETHOD(Unused46)() { return E_NOTIMPL; }
  STDMETHOD(Unused47)() { return E_NOTIMPL; }
  // The unit is micrometres, so a voxel edge of 100 nm is reported as 0.1. CheckVoxelSize in the
  // next slot gets its size by value instead of writing one, so it has nothing but its HRESULT to
  // answer with.
  STDMETHOD(GetVoxelSize)(LONG axis, DOUBLE* micrometres) PURE;  // slot 48
  STDMETHOD(CheckVoxelSize)(LONG axis, DOUBLE micrometres) PURE;  // slot 49
  // Pure although the name speaks of a constant: the value is not kept here, and the implementing
  // class has to supply it. The same goes for the GetConstant slots of IDcvImage.
  STDMETHOD(GetConstant50)(LONG* value) PURE;  // slot 50
  // Slots 51 to 64 hold no later method in place. They extend the table, so that a call to one of
  // these positions finds a function to answer it instead of reading beyond the end.
  STDMETHOD(Unused51)() { return E_NOTIMPL; }
  STDMETHOD(Unused52)() { return E_NOTIMPL; }
  STDMETHOD(Unused53)() { return E_NOTIMPL; }
  STDMETHOD(Unused54)() { return E_NOTIMPL; }
  STDMETHOD(Unused55)() { return E_NOTIMPL; }
  STDMETHOD(Unused56)() { return E_NOTIMPL; }
  STDMETHOD(Unused57)() { return E_NOTIMPL; }
  STDMETHOD(Unused58)() { return E_NOTIMPL; }
  STDMETHOD(Unused59)() { return E_NOTIMPL; }
  STDMETHOD(Unused60)() { return E_NOTIMPL; }
  STDMETHOD(Unused61)() { return E_NOTIMPL; }
  STDMETHOD(Unused62)() { return E_NOTIMPL; }
  STDMETHOD(Unused63)() { return E_NOTIMPL; }
  STDMETHOD(Unused64)() { return E_NOTIMPL; }

 protected:
  ~IDcvVoxelSize() = default;
};
YREL_DECLARE_IID(IDcvVoxelSize, 0xF6977570, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);

// One image: a (store, time point, channel) volume, all planes or one.
// Sample types: 3 8-bit, 4 12- or 16-bit.
struct IDcvImage : IDispatch {
  // The image is the hub of the implemented side. Header, voxel sizes and plane access are
  // separate objects obtained from it, and a single plane can be had as another IDcvImage.
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  STDMETHOD(Unused9)() { return E_NOTIMPL; }
  // By the COM rule for strings handed out, the implementer allocates a new BSTR and the receiver
  // frees it with SysFreeString. Returning a pointer to a stored string would let the receiver
  // free the implementer's copy.
  STDMETHOD(GetName)(BSTR* name) PURE;  // slot 10
  // The string stays the caller's, so an implementer that wants to keep the name has to copy it
  // before returning.
  STDMETHOD(PutName)(BSTR name) PURE;  // slot 11
  STDMETHOD(Unused12)() { return E_NOTIMPL; }
  STDMETHOD(Unused13)() { return E_NOTIMPL; }
  STDMETHOD(Unused14)() { return E_NOTIMPL; }
  STDMETHOD(Unused15)() { return E_NOTIMPL; }
  STDMETHOD(Unused16)() { return E_NOTIMPL; }
  STDMETHOD(Unused17)() { return E_NOTIMPL; }
  STDMETHOD(Unused18)() { return E_NOTIMPL; }
  STDMETHOD(Unused19)() { return E_NOTIMPL; }
  STDMETHOD(Unused20)() { return E_NOTIMPL; }
  STDMETHOD(Unused21)() { return E_NOTIMPL; }
  STDMETHOD(Unused22)() { return E_NOTIMPL; }
  STDMETHOD(Unused23)() { return E_NOTIMPL; }
  STDMETHOD(Unused24)() { return E_NOTIMPL; }
  STDMETHOD(Unused25)() { return E_NOTIMPL; }
  STDMETHOD(Unused26)() { return E_NOTIMPL; }
  STDMETHOD(Unused27)() { return E_NOTIMPL; }
  STDMETHOD(Unused28)() { return E_NOTIMPL; }
  STDMETHOD(Unused29)() { return E_NOTIMPL; }
  STDMETHOD(Unused30)() { return E_NOTIMPL; }
  STDMETHOD(Unused31)() { return E_NOTIMPL; }
  STDMETHOD(Unused32)() { return E_NOTIMPL; }
  STDMETHOD(Unused33)() { return E_NOTIMPL; }
  STDMETHOD(Unused34)() { return E_NOTIMPL; }
  STDMETHOD(Unused35)() { return E_NOTIMPL; }
  STDMETHOD(Unused36)() { return E_NOTIMPL; }
  STDMETHOD(Unused37)() { return E_NOTIMPL; }
  STDMETHOD(Unused38)() { return E_NOTIMPL; }
  STDMETHOD(Unused39)() { return E_NOTIMPL; }
  STDMETHOD(Unused40)() { return E_NOTIMPL; }
  STDMETHOD(Unused41)() { return E_NOTIMPL; }
  STDMETHOD(Unused42)() { return E_NOTIMPL; }
  STDMETHOD(Unused43)() { return E_NOTIMPL; }
  STDMETHOD(Unused44)() { return E_NOTIMPL; }
  STDMETHOD(Unused45)() { return E_NOTIMPL; }
  STDMETHOD(Unused46)() { return E_NOTIMPL; }
  STDMETHOD(Unused47)() { return E_NOTIMPL; }
  STDMETHOD(GetDimensionCode)(LONG* code) PURE;  // slot 48
  // Width and height can also be read from the header object and from the plane layout record. The
  // server may use more than one of these, so an implementer should answer them from the same
  // source to keep them in agreement.
  STDMETHOD(GetWidth)(LONG* width) PURE;  // slot 49
  STDMETHOD(Unused50)() { return E_NOTIMPL; }
  STDMETHOD(GetHeight)(LONG* height) PURE;  // slot 51
  STDMETHOD(Unused52)() { return E_NOTIMPL; }
  STDMETHOD(GetDepth)(LONG* depth) PURE;  // slot 53
  STDMETHOD(Unused54)() { return E_NOTIMPL; }
  STDMETHOD(GetSampleType)(LONG* type) PURE;  // slot 55
  STDMETHOD(Unused56)() { return E_NOTIMPL; }
  // By the COM rule the pointer handed out carries a reference which the receiver releases; this
  // holds for the voxel size, plane access and plane objects too. The receiver has to keep that
  // reference while it still uses the header record, since the record's memory lasts only as long
  // as the object that gave it.
  STDMETHOD(GetHeader)(IDcvImageHeader** header) PURE;  // slot 57
  STDMETHOD(Unused58)() { return E_NOTIMPL; }
  STDMETHOD(Unused59)() { return E_NOTIMPL; }
  STDMETHOD(Unused60)() { return E_NOTIMPL; }
  STDMETHOD(Unused61)() { return E_NOTIMPL; }
  STDMETHOD(GetConstant62)(LONG* value) PURE;  // slot 62
  STDMETHOD(Unused63)() { return E_NOTIMPL; }
  STDMETHOD(GetConstant64)(LONG* value) PURE;  // slot 64
  STDMETHOD(Unused65)() { return E_NOTIMPL; }
  STDMETHOD(GetConstant66)(LONG* value) PURE;  // slot 66
  STDMETHOD(Unused67)() { return E_NOTIMPL; }
  STDMETHOD(GetVoxelSizes)(IDcvVoxelSize** sizes) PURE;  // slot 68
  STDMETHOD(Unused69)() { return E_NOTIMPL; }
  STDMETHOD(Unused70)() { return E_NOTIMPL; }
  STDMETHOD(Unused71)() { return E_NOTIMPL; }
  STDMETHOD(Unused72)() { return E_NOTIMPL; }
  // The implementer fills in both the type tag and the value. The receiver clears the VARIANT
  // afterwards, which frees a string or releases an object if one is inside.
  STDMETHOD(GetProperty)(LONG number, VARIANT* value) PURE;  // slot 73
  // The VARIANT comes by value, but a string or object in it still belongs to the caller. The
  // implementer must not clear it, and has to copy what it wants to keep.
  STDMETHOD(CheckProperty)(LONG number, VARIANT value) PURE;  // slot 74
  STDMETHOD(Unused75)() { return E_NOTIMPL; }
  STDMETHOD(Unused76)() { return E_NOTIMPL; }
  STDMETHOD(Unused77)() { return E_NOTIMPL; }
  STDMETHOD(Unused78)() { return E_NOTIMPL; }
  STDMETHOD(Unused79)() { return E_NOTIMPL; }
  STDMETHOD(Unused80)() { return E_NOTIMPL; }
  // The source is known only by its interface and could be another implementer's object. Casting
  // it to a concrete class needs a check first; reading it through the IDcvImage methods does not.
  STDMETHOD(CopyFrom)(IDcvImage* source) PURE;  // slot 81
  STDMETHOD(GetPlaneAccess)(LONG mode, IDcvPlaneAccess** access) PURE;  // slot 82
  STDMETHOD(Unused83)() { return E_NOTIMPL; }
  STDMETHOD(Unused84)() { return E_NOTIMPL; }
  STDMETHOD(Unused85)() { return E_NOTIMPL; }
  STDMETHOD(Unused86)() { return E_NOTIMPL; }
  STDMETHOD(Unused87)() { return E_NOTIMPL; }
  STDMETHOD(Unused88)() { return E_NOTIMPL; }
  STDMETHOD(Unused89)() { return E_NOTIMPL; }
  STDMETHOD(Unused90)() { return E_NOTIMPL; }
  STDMETHOD(Unused91)() { return E_NOTIMPL; }
  STDMETHOD(GetPlaneCount)(LONG* count) PURE;  // slot 92
  STDMETHOD(Unused93)() { return E_NOTIMPL; }
  STDMETHOD(Unused94)() { return E_NOTIMPL; }
  STDMETHOD(Unused95)() { return E_NOTIMPL; }
  // The result is again an IDcvImage, so code written for a whole volume can also work on one
  // plane. It is a separate object with a reference of its own to release.
  STDMETHOD(GetPlaneObject)(LONG plane, IDcvImage** image) PURE;  // slot 96
  STDMETHOD(Unused97)() { return E_NOTIMPL; }
  STDMETHOD(Unused98)() { return E_NOTIMPL; }
  STDMETHOD(Unused99)() { return E_NOTIMPL; }
  STDMETHOD(Unused100)() { return E_NOTIMPL; }
  STDMETHOD(Unused101)() { return E_NOTIMPL; }
  STDMETHOD(Unused102)() { return E_NOTIMPL; }
  STDMETHOD(Unused103)() { return E_NOTIMPL; }
  STDMETHOD(Unused104)() { return E_NOTIMPL; }
  STDMETHOD(Unused105)() { return E_NOTIMPL; }
  STDMETHOD(Unused106)() { return E_NOTIMPL; }
  STDMETHOD(Unused107)() { return E_NOTIMPL; }
  // The arguments mix SHORT and LONG, and the server passes them according to its own prototype.
  // Widening a SHORT or changing the order would still compile here but could make the implementer
  // read wrong values.
  STDMETHOD(CheckFormat)(SHORT format, LONG second, SHORT kind, LONG fourth) PURE;  // slot 108
  STDMETHOD(Unused109)() { return E_NOTIMPL; }
  STDMETHOD(Unused110)() { return E_NOTIMPL; }
  STDMETHOD(Unused111)() { return E_NOTIMPL; }
  STDMETHOD(GetReserved112)(LONG* value) PURE;  // slot 112
  // Slots 113 to 120 extend the table past the last method in use, as at the end of IDcvVoxelSize.
  STDMETHOD(Unused113)() { return E_NOTIMPL; }
  STDMETHOD(Unused114)() { return E_NOTIMPL; }
  STDMETHOD(Unused115)() { return E_NOTIMPL; }
  STDMETHOD(Unused116)() { return E_NOTIMPL; }
  STDMETHOD(Unused117)() { return E_NOTIMPL; }
  STDMETHOD(Unused118)() { return E_NOTIMPL; }
  STDMETHOD(Unused119)() { return E_NOTIMPL; }
  STDMETHOD(Unused120)() { return E_NOTIMPL; }

 protected:
  ~IDcvImage() = default;
};
// This is the GUID also spelled out as IID_DeconvolutionImage near the top. The two must stay
// equal, or a QueryInterface that compares against one name would refuse a caller using the other.
YREL_DECLARE_IID(IDcvImage, 0xF697757D, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);

struct IDeconvolutionAlgorithm;
struct IDeconvolutionOptics;
struct IDeconvolutionIterations;
struct IDeconvolutionNeighbours;
struct IDeconvolutionOutput;


// The iteration settings of the algorithm.
struct IDeconvolutionIterations : IDispatch {
  // From here on the server implements the interfaces. A call goes through the server's own table,
  // so these placeholder bodies do not run there; what they contribute is the compile-time
  // position of the methods after them. They would run only in a local class derived from the
  // interface.
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  STDMETHOD(Unused9)() { return E_NOTIMPL; }
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(Unused11)() { return E_NOTIMPL; }
  STDMETHOD(Unused12)() { return E_NOTIMPL; }
  STDMETHOD(Unused13)() { return E_NOTIMPL; }
  STDMETHOD(Unused14)() { return E_NOTIMPL; }
  STDMETHOD(Unused15)() { return E_NOTIMPL; }
  STDMETHOD(Unused16)() { return E_NOTIMPL; }
  STDMETHOD(SetMaximumIterations)(LONG count) PURE;  // slot 17
  STDMETHOD(Unused18)() { return E_NOTIMPL; }
  // The parameter is named as a percentage, so one percent is passed as 1.0 and not as 0.01.
  STDMETHOD(SetStopRatio)(DOUBLE percent) PURE;  // slot 19

 protected:
  ~IDeconvolutionIterations() = default;
};

// The neighbour settings of the algorithm.
struct IDeconvolutionNeighbours : IDispatch {
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  // Has the same signature as SetMaximumIterations but sits in slot 9, not 17. The iteration and
  // neighbour interfaces are not interchangeable, although both are reached from
  // IDeconvolutionAlgorithm.
  STDMETHOD(SetNeighbourCount)(LONG count) PURE;  // slot 9
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(Unused11)() { return E_NOTIMPL; }
  STDMETHOD(Unused12)() { return E_NOTIMPL; }
  STDMETHOD(SetSharpness)(DOUBLE value) PURE;  // slot 13

 protected:
  ~IDeconvolutionNeighbours() = default;
};

// The algorithm settings.
struct IDeconvolutionAlgorithm : IDispatch {
  // This getter and the one in slot 10 return typed pointers, so the two settings interfaces are
  // used without a QueryInterface and no IID is declared for them. The pointers are references to
  // release after use.
  STDMETHOD(GetIterationSettings)(IDeconvolutionIterations** settings) PURE;  // slot 7
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  STDMETHOD(Unused9)() { return E_NOTIMPL; }
  STDMETHOD(GetNeighbourSettings)(IDeconvolutionNeighbours** settings) PURE;  // slot 10

 protected:
  ~IDeconvolutionAlgorithm() = default;
};

// The optics of the acquisition (wavelengths in nm, voxel sizes in um).
struct IDeconvolutionOptics : IDispatch {
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  // The setters from here on differ in type only between LONG and DOUBLE. The compiler therefore
  // cannot notice two of the same type exchanging places; the slot numbers are the only check.
  STDMETHOD(SetModel)(LONG value) PURE;  // slot 9
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(SetMicroscopeKind)(LONG kind) PURE;  // slot 11
  STDMETHOD(Unused12)() { return E_NOTIMPL; }
  STDMETHOD(Unused13)() { return E_NOTIMPL; }
  STDMETHOD(Unused14)() { return E_NOTIMPL; }
  // Airy units are relative to the size of the Airy disk, not a length. A pinhole known in
  // micrometres has to be converted first, and the result depends on wavelength, numerical
  // aperture and magnification.
  STDMETHOD(SetPinholeAiry)(DOUBLE airyUnits) PURE;  // slot 15
  STDMETHOD(Unused16)() { return E_NOTIMPL; }
  STDMETHOD(SetNumericalAperture)(DOUBLE value) PURE;  // slot 17
  STDMETHOD(Unused18)() { return E_NOTIMPL; }
  STDMETHOD(Unused19)() { return E_NOTIMPL; }
  STDMETHOD(Unused20)() { return E_NOTIMPL; }
  STDMETHOD(SetExcitationNm)(DOUBLE nm) PURE;  // slot 21
  STDMETHOD(Unused22)() { return E_NOTIMPL; }
  STDMETHOD(SetEmissionNm)(DOUBLE nm) PURE;  // slot 23
  STDMETHOD(Unused24)() { return E_NOTIMPL; }
  STDMETHOD(Unused25)() { return E_NOTIMPL; }
  STDMETHOD(Unused26)() { return E_NOTIMPL; }
  STDMETHOD(SetMagnification)(DOUBLE value) PURE;  // slot 27
  STDMETHOD(Unused28)() { return E_NOTIMPL; }
  // This index and the medium index in slot 49 are separate settings with identical signatures.
  // Passing one where the other belongs compiles and changes the optical model without any error.
  STDMETHOD(SetImmersionIndex)(DOUBLE value) PURE;  // slot 29
  STDMETHOD(Unused30)() { return E_NOTIMPL; }
  STDMETHOD(Unused31)() { return E_NOTIMPL; }
  STDMETHOD(Unused32)() { return E_NOTIMPL; }
  STDMETHOD(Unused33)() { return E_NOTIMPL; }
  STDMETHOD(Unused34)() { return E_NOTIMPL; }
  STDMETHOD(Unused35)() { return E_NOTIMPL; }
  STDMETHOD(Unused36)() { return E_NOTIMPL; }
  STDMETHOD(Unused37)() { return E_NOTIMPL; }
  STDMETHOD(Unused38)() { return E_NOTIMPL; }
  STDMETHOD(Unused39)() { return E_NOTIMPL; }
  STDMETHOD(Unused40)() { return E_NOTIMPL; }
  STDMETHOD(Unused41)() { return E_NOTIMPL; }
  STDMETHOD(Unused42)() { return E_NOTIMPL; }
  STDMETHOD(Unused43)() { return E_NOTIMPL; }
  STDMETHOD(Unused44)() { return E_NOTIMPL; }
  STDMETHOD(Unused45)() { return E_NOTIMPL; }
  STDMETHOD(Unused46)() { return E_NOTIMPL; }
  STDMETHOD(Unused47)() { return E_NOTIMPL; }
  STDMETHOD(Unused48)() { return E_NOTIMPL; }
  STDMETHOD(SetMediumIndex)(DOUBLE value) PURE;  // slot 49
  STDMETHOD(Unused50)() { return E_NOTIMPL; }
  // Micrometres here, but nanometres for the wavelengths: a 100 nm pixel is 0.1, while a 488 nm
  // excitation line is 488.0. There is one lateral size for both directions in the plane, and the
  // axial size follows in slot 53.
  STDMETHOD(SetLateralVoxelUm)(DOUBLE um) PURE;  // slot 51
  STDMETHOD(Unused52)() { return E_NOTIMPL; }
  STDMETHOD(SetAxialVoxelUm)(DOUBLE um) PURE;  // slot 53

 protected:
  ~IDeconvolutionOptics() = default;
};

// The acquisition settings.
struct IDeconvolutionAcquisition : IDispatch {
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  // The optics are two steps from the main interface: GetAcquisition there, then this call. Each
  // step yields an object with its own reference to release.
  STDMETHOD(GetOptics)(IDeconvolutionOptics** optics) PURE;  // slot 8

 protected:
  ~IDeconvolutionAcquisition() = default;
};
// An IID is needed here, unlike for the other settings interfaces, because
// IDeconvolution::GetAcquisition returns a bare IUnknown that has to be queried for this interface
// before slot 8 can be called.
YREL_DECLARE_IID(IDeconvolutionAcquisition, 0xF69778B6, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);

// The output settings.
struct IDeconvolutionOutput : IDispatch {
  // The 101 placeholders from 7 to 107 serve the single method after them. With 4-byte pointers
  // slot 108 lies at byte 432 of the table, with 8-byte pointers at 864; one line more or less
  // here would call a neighbouring function.
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  STDMETHOD(Unused9)() { return E_NOTIMPL; }
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(Unused11)() { return E_NOTIMPL; }
  STDMETHOD(Unused12)() { return E_NOTIMPL; }
  STDMETHOD(Unused13)() { return E_NOTIMPL; }
  STDMETHOD(Unused14)() { return E_NOTIMPL; }
  STDMETHOD(Unused15)() { return E_NOTIMPL; }
  STDMETHOD(Unused16)() { return E_NOTIMPL; }
  STDMETHOD(Unused17)() { return E_NOTIMPL; }
  STDMETHOD(Unused18)() { return E_NOTIMPL; }
  STDMETHOD(Unused19)() { return E_NOTIMPL; }
  STDMETHOD(Unused20)() { return E_NOTIMPL; }
  STDMETHOD(Unused21)() { return E_NOTIMPL; }
  STDMETHOD(Unused22)() { return E_NOTIMPL; }
  STDMETHOD(Unused23)() { return E_NOTIMPL; }
  STDMETHOD(Unused24)() { return E_NOTIMPL; }
  STDMETHOD(Unused25)() { return E_NOTIMPL; }
  STDMETHOD(Unused26)() { return E_NOTIMPL; }
  STDMETHOD(Unused27)() { return E_NOTIMPL; }
  STDMETHOD(Unused28)() { return E_NOTIMPL; }
  STDMETHOD(Unused29)() { return E_NOTIMPL; }
  STDMETHOD(Unused30)() { return E_NOTIMPL; }
  STDMETHOD(Unused31)() { return E_NOTIMPL; }
  STDMETHOD(Unused32)() { return E_NOTIMPL; }
  STDMETHOD(Unused33)() { return E_NOTIMPL; }
  STDMETHOD(Unused34)() { return E_NOTIMPL; }
  STDMETHOD(Unused35)() { return E_NOTIMPL; }
  STDMETHOD(Unused36)() { return E_NOTIMPL; }
  STDMETHOD(Unused37)() { return E_NOTIMPL; }
  STDMETHOD(Unused38)() { return E_NOTIMPL; }
  STDMETHOD(Unused39)() { return E_NOTIMPL; }
  STDMETHOD(Unused40)() { return E_NOTIMPL; }
  STDMETHOD(Unused41)() { return E_NOTIMPL; }
  STDMETHOD(Unused42)() { return E_NOTIMPL; }
  STDMETHOD(Unused43)() { return E_NOTIMPL; }
  STDMETHOD(Unused44)() { return E_NOTIMPL; }
  STDMETHOD(Unused45)() { return E_NOTIMPL; }
  STDMETHOD(Unused46)() { return E_NOTIMPL; }
  STDMETHOD(Unused47)() { return E_NOTIMPL; }
  STDMETHOD(Unused48)() { return E_NOTIMPL; }
  STDMETHOD(Unused49)() { return E_NOTIMPL; }
  STDMETHOD(Unused50)() { return E_NOTIMPL; }
  STDMETHOD(Unused51)() { return E_NOTIMPL; }
  STDMETHOD(Unused52)() { return E_NOTIMPL; }
  STDMETHOD(Unused53)() { return E_NOTIMPL; }
  STDMETHOD(Unused54)() { return E_NOTIMPL; }
  STDMETHOD(Unused55)() { return E_NOTIMPL; }
  STDMETHOD(Unused56)() { return E_NOTIMPL; }
  STDMETHOD(Unused57)() { return E_NOTIMPL; }
  STDMETHOD(Unused58)() { return E_NOTIMPL; }
  STDMETHOD(Unused59)() { return E_NOTIMPL; }
  STDMETHOD(Unused60)() { return E_NOTIMPL; }
  STDMETHOD(Unused61)() { return E_NOTIMPL; }
  STDMETHOD(Unused62)() { return E_NOTIMPL; }
  STDMETHOD(Unused63)() { return E_NOTIMPL; }
  STDMETHOD(Unused64)() { return E_NOTIMPL; }
  STDMETHOD(Unused65)() { return E_NOTIMPL; }
  STDMETHOD(Unused66)() { return E_NOTIMPL; }
  STDMETHOD(Unused67)() { return E_NOTIMPL; }
  STDMETHOD(Unused68)() { return E_NOTIMPL; }
  STDMETHOD(Unused69)() { return E_NOTIMPL; }
  STDMETHOD(Unused70)() { return E_NOTIMPL; }
  STDMETHOD(Unused71)() { return E_NOTIMPL; }
  STDMETHOD(Unused72)() { return E_NOTIMPL; }
  STDMETHOD(Unused73)() { return E_NOTIMPL; }
  STDMETHOD(Unused74)() { return E_NOTIMPL; }
  STDMETHOD(Unused75)() { return E_NOTIMPL; }
  STDMETHOD(Unused76)() { return E_NOTIMPL; }
  STDMETHOD(Unused77)() { return E_NOTIMPL; }
  STDMETHOD(Unused78)() { return E_NOTIMPL; }
  STDMETHOD(Unused79)() { return E_NOTIMPL; }
  STDMETHOD(Unused80)() { return E_NOTIMPL; }
  STDMETHOD(Unused81)() { return E_NOTIMPL; }
  STDMETHOD(Unused82)() { return E_NOTIMPL; }
  STDMETHOD(Unused83)() { return E_NOTIMPL; }
  STDMETHOD(Unused84)() { return E_NOTIMPL; }
  STDMETHOD(Unused85)() { return E_NOTIMPL; }
  STDMETHOD(Unused86)() { return E_NOTIMPL; }
  STDMETHOD(Unused87)() { return E_NOTIMPL; }
  STDMETHOD(Unused88)() { return E_NOTIMPL; }
  STDMETHOD(Unused89)() { return E_NOTIMPL; }
  STDMETHOD(Unused90)() { return E_NOTIMPL; }
  STDMETHOD(Unused91)() { return E_NOTIMPL; }
  STDMETHOD(Unused92)() { return E_NOTIMPL; }
  STDMETHOD(Unused93)() { return E_NOTIMPL; }
  STDMETHOD(Unused94)() { return E_NOTIMPL; }
  STDMETHOD(Unused95)() { return E_NOTIMPL; }
  STDMETHOD(Unused96)() { return E_NOTIMPL; }
  STDMETHOD(Unused97)() { return E_NOTIMPL; }
  STDMETHOD(Unused98)() { return E_NOTIMPL; }
  STDMETHOD(Unused99)() { return E_NOTIMPL; }
  STDMETHOD(Unused100)() { return E_NOTIMPL; }
  STDMETHOD(Unused101)() { return E_NOTIMPL; }
  STDMETHOD(Unused102)() { return E_NOTIMPL; }
  STDMETHOD(Unused103)() { return E_NOTIMPL; }
  STDMETHOD(Unused104)() { return E_NOTIMPL; }
  STDMETHOD(Unused105)() { return E_NOTIMPL; }
  STDMETHOD(Unused106)() { return E_NOTIMPL; }
  STDMETHOD(Unused107)() { return E_NOTIMPL; }
  // The VARIANT is passed whole, by value, so its type tag must be set as well as its value. The
  // caller still owns the contents and clears them after the call.
  STDMETHOD(SetOutputValue)(VARIANT value) PURE;  // slot 108

 protected:
  ~IDeconvolutionOutput() = default;
};

// The running of one deconvolution, queried from the main interface.
struct IDeconvolutionProcess : IDispatch {
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  // The text comes back as a BSTR for the caller to free. When status is polled repeatedly, each
  // string has to be freed before the variable is used again, or it leaks.
  STDMETHOD(GetStatusText)(BSTR* text) PURE;  // slot 9
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(Unused11)() { return E_NOTIMPL; }
  STDMETHOD(GetProgressCount)(LONG* count) PURE;  // slot 12
  // Progress is the count from slot 12 over this total: 30 of 120 is 25 percent. A caller that
  // works out the fraction should first check that both calls succeeded and that the total is not
  // zero.
  STDMETHOD(GetProgressTotal)(LONG* total) PURE;  // slot 13
  STDMETHOD(Run)(LONG reserved) PURE;  // slot 14
  // Run and Abort have the same signature in adjacent slots, so swapping the two lines would
  // compile and start a run where a stop was wanted.
  STDMETHOD(Abort)(LONG reserved) PURE;  // slot 15

 protected:
  ~IDeconvolutionProcess() = default;
};
// Used with QueryInterface on the main object, since no method of IDeconvolution hands this
// interface out.
YREL_DECLARE_IID(IDeconvolutionProcess, 0xF6977553, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);

// The main interface of the server object.
struct IDeconvolution : IDispatch {
  // The server's root interface. Scalar choices are set on it directly, finer settings go through
  // the objects it returns, and the volumes are handed over as interface pointers.
  STDMETHOD(Unused7)() { return E_NOTIMPL; }
  STDMETHOD(Unused8)() { return E_NOTIMPL; }
  STDMETHOD(SetMethod)(LONG code) PURE;  // slot 9
  STDMETHOD(Unused10)() { return E_NOTIMPL; }
  STDMETHOD(SetOption)(LONG value) PURE;  // slot 11
  // Answers twice, through the HRESULT and through the LONG. The LONG means something only if the
  // call succeeded, so the HRESULT has to be checked first.
  STDMETHOD(Finish)(LONG* result) PURE;  // slot 12
  STDMETHOD(SetRestoration)(DOUBLE value) PURE;  // slot 13
  STDMETHOD(Unused14)() { return E_NOTIMPL; }
  STDMETHOD(Unused15)() { return E_NOTIMPL; }
  STDMETHOD(GetAlgorithmSettings)(IDeconvolutionAlgorithm** settings) PURE;  // slot 16
  // Returned as IUnknown, unlike the typed settings in slots 16 and 20. It must be queried for
  // IDeconvolutionAcquisition, and then both the IUnknown and the queried pointer have to be
  // released.
  STDMETHOD(GetAcquisition)(IUnknown** acquisition) PURE;  // slot 17
  STDMETHOD(Unused18)() { return E_NOTIMPL; }
  // The parameter type accepts any COM object, so the compiler does not check that it is an image.
  // The object must answer QueryInterface for the image IID, through which the server reads size,
  // format and samples.
  STDMETHOD(SetInputVolume)(IUnknown* volume) PURE;  // slot 19
  STDMETHOD(GetOutputSettings)(IDeconvolutionOutput** settings) PURE;  // slot 20
  STDMETHOD(Unused21)() { return E_NOTIMPL; }
  STDMETHOD(Unused22)() { return E_NOTIMPL; }
  // The result is written into an object the caller provides, through the same image interface as
  // the input. Its planes therefore need writable memory behind their line tables, of a size and
  // sample type that fit the result.
  STDMETHOD(SetOutputVolume)(IUnknown* volume) PURE;  // slot 23

 protected:
  ~IDeconvolution() = default;
};
YREL_DECLARE_IID(IDeconvolution, 0xF69778D3, 0x21FF, 0x11D2, 0xBE, 0xC0, 0x00, 0x60, 0x08, 0x49, 0x3C, 0x9B);
