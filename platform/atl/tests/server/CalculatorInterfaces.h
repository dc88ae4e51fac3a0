/*
 * Holds the contract shared by the calculator server and its clients. Two member lists are handed
 * to interface macros, which build the callable dual interface and the event interface from them;
 * the class, library and program identifiers stand beside them. A change to a list affects both
 * sides, so server and tests must be built from the same text.
 */
#pragma once
// The test server's interfaces: a dual interface whose slots stand in another
// order than its DISPIDs, with an extra name for one member, and its events.
#include "platform/com/DispatchInterface.h"
#include "platform/com/ServerRegistry.h"

// Each row gives the kind, the DISPID, the name and the parameters. Direct calls go by row order
// and late-bound calls by DISPID: Describe is the second row but has DISPID 3. A property's get
// and put rows share one DISPID, as Scale does with 4.
#define ICALCULATOR_MEMBERS(M)                                                 \
  M(METHOD, 1, Add, (LONG a, LONG b, RETVAL LONG* sum))                        \
  M(METHOD, 3, Describe, (BSTR name, OPTIONAL VARIANT detail, RETVAL BSTR* text)) \
  M(METHOD, 2, Swap, (LONG* a, LONG* b))                                       \
  M(PROPGET, 4, Scale, (RETVAL DOUBLE* value))                                 \
  M(PROPPUT, 4, Scale, (DOUBLE value))                                         \
  M(METHOD, 5, IsPositive, (DOUBLE value, RETVAL VARIANT_BOOL* result))        \
  M(METHOD, 6, Fail, (LONG code))                                              \
  M(PROPGET, 7, Item, (BSTR key, RETVAL VARIANT* value))                       \
  M(PROPPUT, 7, Item, (BSTR key, VARIANT value))                               \
  M(METHOD, 8, Notify, (LONG value, BSTR text))                                \
  M(METHOD, 9, Tick, (OPTIONAL VARIANT* name, RETVAL DATE* when))              \
  M(METHOD, 10, Sum, (SAFEARRAY* values, RETVAL DOUBLE* total))              \
  M(METHOD, 11, Range, (LONG count, RETVAL SAFEARRAY** values))              \
  M(NAME, 1, Plus, ())

YREL_DUAL_INTERFACE(ICalculator, IDispatch, ICALCULATOR_MEMBERS, 0x5D1E4A10, 0x7C21, 0x4E0B, 0x9A, 0x41, 0x11, 0x2B,
                    0x60, 0x3C, 0x7D, 0x01);

// The server fires these by number, so the DISPIDs and the argument order must match its FireEvent
// calls.
#define ICALCULATOREVENTS_MEMBERS(M)           \
  M(METHOD, 1, Computed, (LONG value))         \
  M(METHOD, 2, Message, (BSTR text, LONG value))

YREL_DISPINTERFACE(_ICalculatorEvents, ICALCULATOREVENTS_MEMBERS, 0x5D1E4A11, 0x7C21, 0x4E0B, 0x9A, 0x41, 0x11, 0x2B,
                   0x60, 0x3C, 0x7D, 0x02);

DEFINE_GUID(CLSID_Calculator, 0x5D1E4A12, 0x7C21, 0x4E0B, 0x9A, 0x41, 0x11, 0x2B, 0x60, 0x3C, 0x7D, 0x03);

inline constexpr yrel::com::TypeLibraryId kCalculatorLibrary{
    {0x5D1E4A13, 0x7C21, 0x4E0B, {0x9A, 0x41, 0x11, 0x2B, 0x60, 0x3C, 0x7D, 0x04}}, 1, 0, "CalculatorLib"};

// The name with a version leads straight to the class; the one without it names its current
// version through CurVer.
inline constexpr const char* kCalculatorProgId = "YrelTest.Calculator.1";
inline constexpr const char* kCalculatorIndependentProgId = "YrelTest.Calculator";
