/*
 * Holds the registration data of the library's classes and turns one entry into a call of the
 * registry writer. Removal is the same for both kinds of class, while registration branches on the
 * entry's control flag.
 */
#include "diagram/module/ClassRegistration.h"

#include "diagram/module/RegistryWriter.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"

namespace {
// RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE,
// ACTSLIKELABEL, SETCLIENTSITEFIRST.
constexpr DWORD kControlMiscStatus = 0x22191;
constexpr DWORD kProgIdMajor = 3, kProgIdMinor = 2;
}  // namespace

// The array's size comes from kPlotwerkClassCount, so a new row needs that constant raised too. A
// count larger than the rows leaves zeroed entries, and UpdateClassRegistry would dereference
// their null clsid.
const PlotwerkClassEntry kPlotwerkClasses[kPlotwerkClassCount] = {
    {&CLSID_Plotwerk, "Plotwerk.Diagram", false, 0},
    {&CLSID_PlotwerkControl, "Plotwerk.DiagramControl", true, 1},
    {&CLSID_YrelTable, "Plotwerk.Table", false, 0},
    {&CLSID_YrelTableControl, "Plotwerk.TableControl", true, 2},
};

HRESULT UpdateClassRegistry(const PlotwerkClassEntry& entry, BOOL registering) {
  if (!registering) return UnregisterClass(*entry.clsid, entry.progId, kProgIdMajor, kProgIdMinor);
  if (entry.control)
    return RegisterControlClass(*entry.clsid, entry.progId, entry.progId, entry.toolboxBitmap, kControlMiscStatus,
                                &LIBID_PLOTWERKLib, kProgIdMajor, kProgIdMinor, kPlotwerkLibMajor, kPlotwerkLibMinor,
                                TRUE, "Both");
  return RegisterObjectClass(*entry.clsid, entry.progId, entry.progId, &LIBID_PLOTWERKLib, kProgIdMajor, kProgIdMinor,
                             "Both");
}
