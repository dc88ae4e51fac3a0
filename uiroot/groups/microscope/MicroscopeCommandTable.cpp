// The microscope group's records: names, ids and the callbacks of each kind of command.
#include "uiroot/groups/microscope/MicroscopeCommandGroup.h"

namespace frontis {

namespace {

// Fills the group's command records from one constant table, so a command is defined by a name, an
// id and a shape. The shape decides which callbacks a record gets, and commands of one shape are
// wired alike. BuildCommands walks the table once and points the records at shared member
// functions such as IsVisible and Execute. Those functions take the id as their first argument,
// which is how one function serves many commands. A new shape therefore needs both an enumerator
// here and a case in the switch.
enum class Shape { kDialog, kSwitchOnly, kTurret, kSection, kLampSwitch, kRemote, kValue, kFilterList, kLevel, kHours,
                   kConfigurationList, kConfigurationAction, kChoiceList, kButton, kAction };

// One table row. The id is what the group's callbacks switch on, so it must be unique and agree
// with the ids the member functions handle.
struct MicroscopeCommand {
  const char* name;
  LONG id;
  Shape shape;
};

// Ids 0 to 58 each occur once, but row order is not id order: row 0 holds id 58, row 39 holds id
// 40 and row 40 holds id 38. The array size is fixed by kCommandCount, so an extra row fails to
// compile, while a missing one would leave a zeroed row with a null name, id 0 and shape kDialog.
// Change the count and the rows together.
constexpr MicroscopeCommand kCommands[CMicroscopeCommandGroup::kCommandCount] = {
    {"Microscope.Dialog", 58, Shape::kDialog},
    {"Microscope.ModeVIS", 0, Shape::kSwitchOnly},
    {"Microscope.ModeTV", 1, Shape::kSwitchOnly},
    {"Microscope.ModeKQV", 2, Shape::kSwitchOnly},
    {"Microscope.ModeFCS", 3, Shape::kSwitchOnly},
    {"Microscope.IsDravinel", 4, Shape::kSwitchOnly},
    {"Microscope.IsUlvikton", 5, Shape::kSwitchOnly},
    {"Microscope.IsTolmarin", 6, Shape::kSwitchOnly},
    {"Microscope.Objective", 7, Shape::kTurret},
    {"Microscope.Reflector", 8, Shape::kTurret},
    {"Microscope.ReflectedLight", 9, Shape::kSection},
    {"Microscope.ReflectedLightSimple", 10, Shape::kSection},
    {"Microscope.ReflectedLight.3200K", 11, Shape::kLampSwitch},
    {"Microscope.ReflectedLight.Remote", 12, Shape::kRemote},
    {"Microscope.ReflectedLight.On", 13, Shape::kLampSwitch},
    {"Microscope.ReflectedLight.Intensity", 14, Shape::kValue},
    {"Microscope.ReflectedLight.Shutter", 15, Shape::kLampSwitch},
    {"Microscope.ReflectedLight.ShutterSimple", 16, Shape::kLampSwitch},
    {"Microscope.ReflectedLight.Aperture", 17, Shape::kValue},
    {"Microscope.TransmittedLight", 18, Shape::kSection},
    {"Microscope.TransmittedLight.3200K", 19, Shape::kLampSwitch},
    {"Microscope.TransmittedLight.Remote", 20, Shape::kRemote},
    {"Microscope.TransmittedLight.On", 21, Shape::kLampSwitch},
    {"Microscope.TransmittedLight.Intensity", 22, Shape::kValue},
    {"Microscope.TransmittedLight.Filter", 23, Shape::kValue},
    {"Microscope.TransmittedLight.FilterList", 24, Shape::kFilterList},
    {"Microscope.TransmittedLight.FieldStop", 25, Shape::kValue},
    {"Microscope.ReflectedLightHBO", 26, Shape::kSection},
    {"Microscope.ReflectedLightHBO.Intensity", 27, Shape::kValue},
    {"Microscope.ReflectedLightHBO.ActiveLevel1", 28, Shape::kLevel},
    {"Microscope.ReflectedLightHBO.ActiveLevel2", 29, Shape::kLevel},
    {"Microscope.ReflectedLightHBO.Hours", 30, Shape::kHours},
    {"Microscope.TransmittedLightHBO", 31, Shape::kSection},
    {"Microscope.TransmittedLightHBO.Intensity", 32, Shape::kValue},
    {"Microscope.TransmittedLightHBO.ActiveLevel1", 33, Shape::kLevel},
    {"Microscope.TransmittedLightHBO.ActiveLevel2", 34, Shape::kLevel},
    {"Microscope.TransmittedLightHBO.Hours", 35, Shape::kHours},
    {"Microscope.Condensor", 36, Shape::kSection},
    {"Microscope.Condensor.Controllable", 37, Shape::kSection},
    {"Microscope.Condensor.Filter", 40, Shape::kTurret},
    {"Microscope.Condensor.FrontLensSwitch", 38, Shape::kLevel},
    {"Microscope.Condensor.Aperture", 39, Shape::kValue},
    {"Microscope.TubeLens", 41, Shape::kTurret},
    {"Microscope.Configuration.List", 42, Shape::kConfigurationList},
    {"Microscope.Configuration.Save", 43, Shape::kConfigurationAction},
    {"Microscope.Configuration.Delete", 44, Shape::kConfigurationAction},
    {"Microscope.Configuration.Restore", 45, Shape::kConfigurationAction},
    {"Microscope.Configuration.Buttons", 46, Shape::kChoiceList},
    {"Microscope.Configuration.ButtonList", 55, Shape::kChoiceList},
    {"Microscope.Configuration.Button1", 47, Shape::kButton},
    {"Microscope.Configuration.Button2", 48, Shape::kButton},
    {"Microscope.Configuration.Button3", 49, Shape::kButton},
    {"Microscope.Configuration.Button4", 50, Shape::kButton},
    {"Microscope.Configuration.Button5", 51, Shape::kButton},
    {"Microscope.Configuration.Button6", 52, Shape::kButton},
    {"Microscope.Configuration.Button7", 53, Shape::kButton},
    {"Microscope.Configuration.Button8", 54, Shape::kButton},
    {"Microscope.Configuration.ButtonApply", 56, Shape::kAction},
    {"Microscope.Configuration.ButtonDelete", 57, Shape::kAction},
};

}  // namespace

// Returns true only when all rows have a record; the first failure ends the build at once.
bool CMicroscopeCommandGroup::BuildCommands() {
  using G = CMicroscopeCommandGroup;
  int base = 0;
  // Must come before the loop, since base is handed to every BuildRecord call below.
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    // Position k and the command id are passed separately because they differ: k = 48 is
    // ButtonList with id 55, and k = 49 is Button1 with id 47.
    Record* r = BuildRecord(base, k, kCommands[k].name, kCommands[k].id);
    // Stops before the switch writes callbacks through a null pointer.
    if (!r) return false;
    // There is no default case, so a shape without a case would get no callbacks here.
    switch (kCommands[k].shape) {
      case Shape::kDialog:
      case Shape::kSection:
      case Shape::kConfigurationAction:
        r->IsVisible = &G::IsVisible;
        r->ExecuteCommand = &G::Execute;
        break;
      // Checked state only: no visibility or enabled callback is set for the mode and stand kind
      // commands.
      case Shape::kSwitchOnly:
        r->IsChecked = &G::IsChecked;
        r->ExecuteCommand = &G::Execute;
        break;
      // Turrets offer both list entry points, command and selection, and report the current entry
      // as index, text and colour.
      case Shape::kTurret:
        r->IsVisible = &G::IsVisible;
        r->IsEnabled = &G::IsEnabled;
        r->GetListSize = &G::GetListSize;
        r->GetListString = &G::GetListString;
        r->GetListColor = &G::GetListColor;
        r->GetLongValue = &G::GetLongValue;
        r->GetStringValue = &G::GetStringValue;
        r->GetColor = &G::GetColor;
        r->ExecuteListCommand = &G::ListCommand;
        r->ExecuteListSelection = &G::ListSelection;
        break;
      // A lamp switch is a plain switch plus a text, so it adds that one callback and takes the
      // rest from the case below.
      case Shape::kLampSwitch:
        r->GetStringValue = &G::GetStringValue;
        // Needed: with a break here, lamp switches would have a text but no state and no Execute.
        // Keep this label directly above kRemote and kLevel.
        [[fallthrough]];
      case Shape::kRemote:
      case Shape::kLevel:
        r->IsVisible = &G::IsVisible;
        r->IsEnabled = &G::IsEnabled;
        r->IsChecked = &G::IsChecked;
        r->ExecuteCommand = &G::Execute;
        break;
      // The limits are callbacks rather than constants, so each value's range is asked for by id.
      case Shape::kValue:
        r->IsVisible = &G::IsVisible;
        r->IsEnabled = &G::IsEnabled;
        r->GetMinimum = &G::GetMinimum;
        r->GetMaximum = &G::GetMaximum;
        r->GetDoubleValue = &G::GetDoubleValue;
        r->SetDoubleValue = &G::PutDouble;
        break;
      // Joins a list with a number: an entry has a text and a double, and the value can be set by
      // picking an entry or through PutDouble.
      case Shape::kFilterList:
        r->IsVisible = &G::IsVisible;
        r->IsEnabled = &G::IsEnabled;
        r->GetListSize = &G::GetListSize;
        r->GetListString = &G::GetListString;
        r->GetListDoubleValue = &G::GetListDoubleValue;
        r->GetDoubleValue = &G::GetDoubleValue;
        r->GetLongValue = &G::GetLongValue;
        r->ExecuteListCommand = &G::ListCommand;
        r->ExecuteListSelection = &G::ListSelection;
        r->SetDoubleValue = &G::PutDouble;
        break;
      // The one shape whose limits are written as constants. It has no setter and no Execute, so
      // the hours are read only.
      case Shape::kHours:
        r->Minimum = 0;
        r->Maximum = 0;
        r->IsVisible = &G::IsVisible;
        r->GetLongValue = &G::GetLongValue;
        break;
      // Besides picking an entry, this list accepts typed text through PutText, which the turret
      // and choice lists do not.
      case Shape::kConfigurationList:
        r->IsVisible = &G::IsVisible;
        r->GetListSize = &G::GetListSize;
        r->GetListString = &G::GetListString;
        r->GetLongValue = &G::GetLongValue;
        r->GetStringValue = &G::GetStringValue;
        r->ExecuteListSelection = &G::ListSelection;
        r->SetStringValue = &G::PutText;
        break;
      // Serves ids 46 and 55; only selection is wired, with no ListCommand.
      case Shape::kChoiceList:
        r->GetListSize = &G::GetListSize;
        r->GetListString = &G::GetListString;
        r->GetLongValue = &G::GetLongValue;
        r->ExecuteListSelection = &G::ListSelection;
        break;
      // The text comes from GetStringValue by id, so a button's caption can change without
      // rebuilding the records.
      case Shape::kButton:
        r->IsEnabled = &G::IsEnabled;
        r->GetStringValue = &G::GetStringValue;
        r->ExecuteCommand = &G::Execute;
        break;
      // Ids 56 and 57 get Execute alone, so any precondition has to be checked when the command
      // runs.
      case Shape::kAction:
        r->ExecuteCommand = &G::Execute;
        break;
    }
  }
  return true;
}

}  // namespace frontis
