/*
 * Lists the methods of one dual interface in IVOXCALC_MEMBERS, from which YREL_DUAL_INTERFACE
 * declares it, and adds its help text and the identities of its class and library. A caller asks
 * for a plane's size, provides an array for it, has the plane or a region mask read in, passes
 * such arrays through the arithmetic, mask and statistics calls and writes the result back. The
 * arrays belong to the caller throughout, so the counts passed along have to match what it
 * allocated.
 */
#pragma once
// IVoxcalc: the vector mathematics object macros create ("Voxcalc.Voxcalc",
// type library VOXCALCLib 3.2). Planes and region masks of a recording are
// copied into flat arrays (floats, mask bytes, 32-bit counters), computed
// on element-wise and written back. An array is passed as its first
// element with a separate count. Methods return S_OK, E_INVALIDARG,
// E_UNEXPECTED, E_OUTOFMEMORY or E_NOTIMPL and set no error information.
#include "platform/com/DispatchInterface.h"
#include "platform/com/Guid.h"
#include "platform/com/TypeHelp.h"

// The brackets keep the commas of a parameter list inside one argument of M. Row order sets the
// slots, so a new method goes behind number 29: a row put in between would shift the slots after
// it and break callers bound early. The XZ transfers take no Z, since their plane runs along it.
// RETVAL marks a result handed back as the call's value. Array outputs lack it and are filled in
// place, so a caller of CalculateHistogram has to provide room for Elements counters first.
#define IVOXCALC_MEMBERS(M)                                                                                      \
  M(METHOD, 1, ImagePlaneSizeXY, (IUnknown * Source, RETVAL LONG * Size))                                      \
  M(METHOD, 2, ReadImagePlaneXY, (IUnknown * Source, LONG C, LONG T, LONG Z, LONG DestinationSize, FLOAT * Destination)) \
  M(METHOD, 3, WriteImagePlaneXY, (IUnknown * Destination, LONG C, LONG T, LONG Z, LONG SourceSize, FLOAT * Source)) \
  M(METHOD, 4, ImagePlaneSizeXZ, (IUnknown * Source, RETVAL LONG * Size))                                      \
  M(METHOD, 5, ReadImagePlaneXZ, (IUnknown * Source, LONG C, LONG T, LONG DestinationSize, FLOAT * Destination)) \
  M(METHOD, 6, WriteImagePlaneXZ, (IUnknown * Destination, LONG C, LONG T, LONG SourceSize, FLOAT * Source))   \
  M(METHOD, 7, ReadRoiMaskXY,                                                                                  \
    (IUnknown * Image, IUnknown * Overlay, LONG DrawingElement, LONG DestinationSize, BYTE * Destination))     \
  M(METHOD, 8, ReadRoiMaskXZ,                                                                                  \
    (IUnknown * Image, IUnknown * Overlay, LONG DrawingElement, LONG DestinationSize, BYTE * Destination))     \
  M(METHOD, 9, BytesPerPixel, (IUnknown * Image, LONG C, RETVAL LONG * BytesPerPixel))                         \
  M(METHOD, 10, Add, (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, FLOAT * Destination))                 \
  M(METHOD, 11, Subtract, (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, FLOAT * Destination))            \
  M(METHOD, 12, Multiply, (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, FLOAT * Destination))            \
  M(METHOD, 13, Divide, (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, FLOAT * Destination))              \
  M(METHOD, 14, AddConst, (LONG ArraySize, FLOAT * Source, FLOAT Const, FLOAT * Destination))                 \
  M(METHOD, 15, MultiplyConst, (LONG ArraySize, FLOAT * Source, FLOAT Const, FLOAT * Destination))            \
  M(METHOD, 16, MaskedAdd, (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, BYTE * Mask, FLOAT * Destination)) \
  M(METHOD, 17, MaskedSubtract,                                                                                \
    (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, BYTE * Mask, FLOAT * Destination))                      \
  M(METHOD, 18, MaskedMultiply,                                                                                \
    (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, BYTE * Mask, FLOAT * Destination))                      \
  M(METHOD, 19, MaskedDivide,                                                                                  \
    (LONG ArraySize, FLOAT * Source1, FLOAT * Source2, BYTE * Mask, FLOAT * Destination))                      \
  M(METHOD, 20, MaskedAddConst, (LONG ArraySize, FLOAT * Source, FLOAT Const, BYTE * Mask, FLOAT * Destination)) \
  M(METHOD, 21, MaskedMultiplyConst,                                                                           \
    (LONG ArraySize, FLOAT * Source, FLOAT Const, BYTE * Mask, FLOAT * Destination))                           \
  M(METHOD, 22, MaskedCopy, (LONG ArraySize, FLOAT * Source, BYTE * Mask, FLOAT * Destination))               \
  M(METHOD, 23, MaskOr, (LONG ArraySize, BYTE * Source1, BYTE * Source2, BYTE * Destination))                 \
  M(METHOD, 24, MaskAnd, (LONG ArraySize, BYTE * Source1, BYTE * Source2, BYTE * Destination))                \
  M(METHOD, 25, MaskNegate, (LONG ArraySize, BYTE * Source, BYTE * Destination))                              \
  M(METHOD, 26, CalculateAverage, (LONG ArraySize, FLOAT * Source, BYTE * Mask, RETVAL FLOAT * Average))      \
  M(METHOD, 27, CalculateMinimum, (LONG ArraySize, FLOAT * Source, BYTE * Mask, RETVAL FLOAT * Minimum))      \
  M(METHOD, 28, CalculateMaximum, (LONG ArraySize, FLOAT * Source, BYTE * Mask, RETVAL FLOAT * Maximum))      \
  M(METHOD, 29, CalculateHistogram,                                                                            \
    (LONG ArraySize, FLOAT * Source, BYTE * Mask, FLOAT Minimum, FLOAT Maximum, LONG Elements, LONG * Histogram))

// Has to stand below the row list it expands and above the help specialisation, which names the
// interface. The rows follow the seven methods of IUnknown and IDispatch, so ImagePlaneSizeXY sits
// in slot 7, counted from zero, and Add, the tenth row, in slot 16.
YREL_DUAL_INTERFACE(IVoxcalc, IDispatch, IVOXCALC_MEMBERS, 0x8F85B531, 0xFA80, 0x40F2, 0xAD, 0xBB, 0x17, 0x54, 0xBD,
                    0xA6, 0x5F, 0x11);

// The help string an object browser shows for the interface.
template <>
struct yrel::com::DispatchHelpOf<IVoxcalc> {
  static const InterfaceHelp* Get() {
    // Static storage keeps the returned address valid after the call. The second part is left
    // empty, so this one line is the whole help text given here.
    static constexpr InterfaceHelp help{"IVoxcalc Interface", {}};
    return &help;
  }
};

// "Voxcalc.Voxcalc"
DEFINE_GUID(CLSID_Voxcalc, 0x5329DEFA, 0x296D, 0x424E, 0xA2, 0x95, 0xAC, 0x41, 0x3C, 0x20, 0xAC, 0x41);
// Names the library, while CLSID_Voxcalc names the class a caller creates; the one cannot stand in
// for the other.
DEFINE_GUID(LIBID_VOXCALCLib, 0xED4E1FF2, 0xB65A, 0x43D4, 0x96, 0xE8, 0x17, 0xF3, 0x30, 0x9C, 0x46, 0x4A);
