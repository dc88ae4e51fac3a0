/*
 * Publishes a table of twelve commands and forwards each one to a member of the host's IFcs
 * object. BuildCommands gives every record its table index as identifier, and IsAvailable and
 * OpenPage receive that identifier back, so one handler of each kind serves the whole table. While
 * Info() is null the commands are hidden and disabled, and while Fcs() is null none can run, so
 * SetAutomationObjects has to come before any use.
 */
#include "uiroot/groups/FcsGroup.h"

namespace frontis {

namespace {

struct FcsCommand {
  const char* name;
  // Called through the Fcs() pointer; the answer in result counts only when the HRESULT succeeds.
  HRESULT (IFcs::*open)(VARIANT_BOOL* result);
};

// In identifier order: the identifier is the index.
constexpr FcsCommand kCommands[CFcsGroup::kCommandCount] = {
    {"FCS.MethodeAdministration", &IFcs::MethodAdministration},
    {"FCS.Adjust", &IFcs::Adjust},
    {"FCS.Measure", &IFcs::Measure},
    {"FCS.MethodeDevelopement", &IFcs::MethodDevelopment},
    {"FCS.Laser", &IFcs::laser},
    {"FCS.Micro", &IFcs::Micro},
    {"FCS.Pinhole", &IFcs::pinhole},
    {"FCS.Beampath", &IFcs::BeamPath},
    {"FCS.SampleCarrier", &IFcs::SampleCarrier},
    {"FCS.Evaluate", &IFcs::Evaluate},
    {"FCS.HardwareSettings", &IFcs::HardwareSettings},
    {"FCS.Options", &IFcs::Options},
};

}  // namespace

bool CFcsGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    Record* record = BuildRecord(base, k, kCommands[k].name, k);
    if (!record) return false;
    record->IsVisible = &CFcsGroup::IsAvailable;
    record->IsEnabled = &CFcsGroup::IsAvailable;
    record->ExecuteCommand = &CFcsGroup::OpenPage;
  }
  return true;
}

HRESULT CFcsGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs, IDispatch* tools,
                                        IKqvInfo* info, IKqvConstants* constants, IDispatch* options) {
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  return FAILED(hr) ? E_FAIL : hr;
}

int CFcsGroup::IsAvailable(LONG id) {
  if (id < 0 || id >= kCommandCount || !Info()) return FALSE;
  VARIANT_BOOL fcs = VARIANT_FALSE;
  // A failed query reads as no unit, which hides the commands.
  if (FAILED(Info()->IsFCS(&fcs))) return FALSE;
  return fcs != VARIANT_FALSE;
}

BOOL CFcsGroup::OpenPage(LONG id) {
  if (id < 0 || id >= kCommandCount || !Fcs()) return FALSE;
  VARIANT_BOOL opened = VARIANT_FALSE;
  if (FAILED((Fcs()->*kCommands[id].open)(&opened))) return FALSE;
  // The evaluation page counts as opened whatever the panel answers.
  return id == kEvaluate || opened != VARIANT_FALSE;
}

}  // namespace frontis
