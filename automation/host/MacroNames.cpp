/*
 * Hands a macro engine its vocabulary in a single pass: first the constants of the enumeration
 * table, then the class names of the table below, and last the object whose members macros may use
 * without qualification. The two tables are only read and nothing is kept here between calls, so
 * everything defined lives in the engine that was passed in.
 */
#include "automation/host/MacroNames.h"

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "interfaces/automation/IDarvoVectorOverlay.h"
#include "interfaces/automation/IFcs.h"
#include "interfaces/automation/IKetraAmplifiers.h"
#include "interfaces/automation/IKetraFilterSets.h"
#include "interfaces/automation/IKetraFocus.h"
#include "interfaces/automation/IKetraIntegrators.h"
#include "interfaces/automation/IKetraLaserLines.h"
#include "interfaces/automation/IKetraLasers.h"
#include "interfaces/automation/IKetraObjectiveRevolver.h"
#include "interfaces/automation/IKetraPinholes.h"
#include "interfaces/automation/IKetraPmts.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKetraStages.h"
#include "interfaces/automation/IKqv.h"
#include "interfaces/automation/IVobrinApp.h"
#include "interfaces/automation/IVobrinProject.h"
#include "interfaces/automation/Kqv7VbaEnums.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"

namespace {

struct ClassName {
  const char16_t* name;
  const IID* defaultInterface;  // null: its interface is not declared yet, so Set checks nothing
};

// A row holds the address of an interface identifier, not a copy, which leaves null free to mark a
// class without one. A class added here needs no other change in this file, since the loop below
// walks the whole table.
const ClassName kClasses[] = {
    {u"Application", &IID_IVobrinApp},
    {u"Kqv7", &IID_IKqv},
    {u"Kqv7VbaProject", &IID_IVobrinProject},
    {u"KqvHardware", &IID_IKqvHardware},
    {u"Kqv7Info", &IID_IKqvInfo},
    {u"Kqv7Constants", &IID_IKqvConstants},
    {u"Fcs", &IID_IFcs},
    {u"DarvoRecordingDoc", &IID_IDarvoRecordingDoc},
    {u"DarvoVectorOverlay", &IID_IDarvoVectorOverlay},
    {u"DarvoRecording", &IID_IDarvoRecording},
    {u"DarvoTrack", &IID_IDarvoTrack},
    {u"KetraAmplifiers", &IID_IKetraAmplifiers},
    {u"KetraFilterSets", &IID_IKetraFilterSets},
    {u"KetraFocus", &IID_IKetraFocus},
    {u"KetraIntegrators", &IID_IKetraIntegrators},
    {u"KetraLaserLines", &IID_IKetraLaserLines},
    {u"KetraLasers", &IID_IKetraLasers},
    {u"KetraObjectiveRevolver", &IID_IKetraObjectiveRevolver},
    {u"KetraPinholes", &IID_IKetraPinholes},
    {u"KetraPmts", &IID_IKetraPmts},
    {u"KetraScancontrol", &IID_IKetraScancontrol},
    {u"KetraStages", &IID_IKetraStages},
    // The recorder's object variables whose interfaces come with their objects.
    {u"DarvoLaser", nullptr},
    {u"DarvoDetectionChannel", nullptr},
    {u"DarvoIlluminationChannel", nullptr},
    {u"DarvoDataChannel", nullptr},
    {u"DarvoBeamSplitter", nullptr},
    {u"DarvoTimers", nullptr},
    {u"DarvoMarkers", nullptr},
};

}  // namespace

void DefineMacroNames(IApc* engine) {
  if (!engine) return;
  for (const kqv7vba::EnumerationValue& row : kqv7vba::kEnumerationTable) {
    // The tag VT_I4 tells the reader of the variant to look at lVal, so the two are set together.
    // An integer variant owns no memory, hence no VariantClear.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = row.value;
    // The converted name is a temporary that dies at the end of this statement, so the pointer is
    // good only during the call.
    engine->DefineConstant(yrel::com::Utf8ToUtf16(row.name).c_str(), value);
  }
  for (const ClassName& c : kClasses) engine->DefineClass(c.name, c.defaultInterface);
  // Kqv7 is itself a row of kClasses, so the engine has been given the class before it is named
  // here.
  engine->SetGlobalMembers(u"Kqv7");
}
