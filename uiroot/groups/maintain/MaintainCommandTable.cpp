// The maintain group's records: names, ids and the callbacks of each kind of command.
#include "uiroot/groups/maintain/MaintainCommandGroup.h"

namespace frontis {

namespace {

// What a record answers.
enum : unsigned {
  // Each value is a single bit, so one record can combine several kinds of answer. BuildCommands
  // tests the bits one by one and sets the matching callbacks. The revolver positions, for
  // instance, have kVisible, kText, kTint and kRun, which is 1 + 64 + 1024 + 2048 = 3137. A new
  // kind needs an unused bit here and a branch in BuildCommands.
  kVisible = 1u << 0,
  kEnabled = 1u << 1,
  kChecked = 1u << 2,
  kRange = 1u << 3,
  kList = 1u << 4,  // size, item texts, index, selection
  kListCommand = 1u << 5,
  kText = 1u << 6,
  kTextWrite = 1u << 7,
  kReal = 1u << 8,  // get and set
  kWhole = 1u << 9,  // get and set
  kTint = 1u << 10,
  kRun = 1u << 11,
};

// One row of the table: the command's name, the id its callbacks receive, and the bits for what it
// answers. The id is stored separately because it need not equal the row's position.
struct MaintainCommand {
  const char* name;
  LONG id;
  unsigned shape;
};

// The ids run from 0 to 66 without a gap or a repeat, but not in row order: row 14 has id 15 and
// row 15 has id 14, and the two Description rows stand before commands with lower ids. The
// callbacks choose by id, so a row may move but its id must stay. The array size is kCommandCount:
// an extra row does not compile, while a missing one would leave a last row with a null name and
// id 0.
constexpr MaintainCommand kCommands[CMaintainCommandGroup::kCommandCount] = {
    {"Maintain.DspLoad", 0, kRun},
    {"Maintain.ScannerCalibration", 1, kRun},
    {"Maintain.TestGrid", 2, kRun},
    {"Maintain.ChangeObjectiveFolder", 3, kList},
    {"Maintain.ChangeObjective", 4, kList | kListCommand},
    {"Maintain.ChangeObjectiveRoot", 5, kList},
    {"Maintain.Objective.Pos1", 6, kVisible | kText | kTint | kRun},
    {"Maintain.Objective.Pos2", 7, kVisible | kText | kTint | kRun},
    {"Maintain.Objective.Pos3", 8, kVisible | kText | kTint | kRun},
    {"Maintain.Objective.Pos4", 9, kVisible | kText | kTint | kRun},
    {"Maintain.Objective.Pos5", 10, kVisible | kText | kTint | kRun},
    {"Maintain.Objective.Pos6", 11, kVisible | kText | kTint | kRun},
    {"Maintain.Objective.Pos7", 12, kVisible | kText | kTint | kRun},
    {"Maintain.ChangeObjectiveRemove", 13, kEnabled | kRun},
    {"Maintain.ChangeObjectiveEdit", 15, kEnabled | kRun},
    {"Maintain.ChangeObjectiveAdd", 14, kEnabled | kRun},
    {"Maintain.ObjectiveDefine.NonKvist", 16, kEnabled | kChecked | kRun},
    {"Maintain.ObjectiveDefine.Producer", 17, kEnabled | kText | kTextWrite},
    {"Maintain.ObjectiveDefine.Name", 18, kEnabled | kText | kTextWrite},
    {"Maintain.ObjectiveDefine.ID", 19, kEnabled | kText | kTextWrite},
    {"Maintain.ObjectiveDefine.Magnification", 20, kRange | kReal},
    {"Maintain.ObjectiveDefine.Aperture", 21, kRange | kReal},
    {"Maintain.ObjectiveDefine.ImersionRefrection", 22, kRange | kReal},
    {"Maintain.ObjectiveDefine.Workingdistance", 23, kRange | kReal},
    {"Maintain.ObjectiveDefine.UVFitness", 24, kList},
    {"Maintain.ObjectiveDefine.ScanFitness", 25, kList},
    {"Maintain.ChangeObjectiveAddApply", 26, kRun},
    {"Maintain.ChangeObjectiveEditApply", 27, kRun},
    {"Maintain.Mode.ChangeObjective", 28, kChecked | kRun},
    {"Maintain.Mode.FocusSpeed", 29, kEnabled | kChecked | kRun},
    {"Maintain.Mode.ParfocalCorrection", 30, kVisible | kEnabled | kChecked | kRun},
    {"Maintain.FocusSpeed.Pos1", 31, kVisible | kRange | kReal},
    {"Maintain.FocusSpeed.Pos2", 32, kVisible | kRange | kReal},
    {"Maintain.FocusSpeed.Pos3", 33, kVisible | kRange | kReal},
    {"Maintain.FocusSpeed.Pos4", 34, kVisible | kRange | kReal},
    {"Maintain.FocusSpeed.Pos5", 35, kVisible | kRange | kReal},
    {"Maintain.FocusSpeed.Pos6", 36, kVisible | kRange | kReal},
    {"Maintain.FocusSpeed.Pos7", 37, kVisible | kRange | kReal},
    {"Maintain.FocusSpeed.Write", 38, kVisible | kEnabled | kRun},
    {"Maintain.ParfocalCorrection.Start", 39, kEnabled | kRun},
    {"Maintain.ParfocalCorrection.Next", 40, kEnabled | kRun},
    {"Maintain.ParfocalCorrection.Cancel", 41, kEnabled | kRun},
    {"Maintain.ParfocalCorrection.Objective", 42, kText},
    {"Maintain.ParfocalCorrection.Message", 43, kText},
    {"Maintain.ParfocalCorrection.Active", 44, kEnabled | kChecked | kRun},
    {"Maintain.Collimator.Collimators", 45, kVisible | kList},
    {"Maintain.Collimator.Description", 48, kVisible | kText},
    {"Maintain.Collimator.Position", 46, kVisible | kRange | kReal},
    {"Maintain.Collimator.PositionStep", 47, kVisible | kRange | kWhole},
    {"Maintain.Collimator.StorePosition", 49, kVisible | kRun},
    {"Maintain.Collimator.MoveToStoredPosition", 50, kVisible | kRun},
    {"Maintain.Collimator.MoveToOptimalPosition", 51, kVisible | kEnabled | kRun},
    {"Maintain.Collimator.MoveToOptimalMsg", 52, kVisible},
    {"Maintain.Pinhole.Pinholes", 53, kList},
    {"Maintain.Pinhole.Description", 58, kText},
    {"Maintain.Pinhole.PositionX", 54, kRange | kReal},
    {"Maintain.Pinhole.PositionY", 55, kRange | kReal},
    {"Maintain.Pinhole.PositionZ", 56, kVisible | kRange | kReal},
    {"Maintain.Pinhole.Diameter", 57, kRange | kReal},
    {"Maintain.Pinhole.PositionXStep", 59, kRange | kWhole},
    {"Maintain.Pinhole.PositionYStep", 60, kRange | kWhole},
    {"Maintain.Pinhole.PositionZStep", 61, kVisible | kRange | kWhole},
    {"Maintain.Pinhole.DiameterStep", 62, kRange | kWhole},
    {"Maintain.Pinhole.StorePosition", 63, kRun},
    {"Maintain.Pinhole.MoveToStoredPosition", 64, kRun},
    {"Maintain.Pinhole.AutoAdjust", 65, kEnabled | kRun},
    {"Maintain.Pinhole.AutoAdjustModeFast", 66, kChecked | kRun},
};

}  // namespace

// Asks BeginBuild for the base, then builds one record per row and gives it only the callbacks its
// shape names. The first record that cannot be built ends the run with false, and nothing is
// undone here.
bool CMaintainCommandGroup::BuildCommands() {
  using G = CMaintainCommandGroup;
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    const MaintainCommand& c = kCommands[k];
    // The position k and the command's id are passed separately, since they differ in the
    // reordered rows.
    Record* record = BuildRecord(base, k, c.name, c.id);
    if (!record) return false;
    if (c.shape & kVisible) record->IsVisible = &G::Shown;
    if (c.shape & kEnabled) record->IsEnabled = &G::Allowed;
    if (c.shape & kChecked) record->IsChecked = &G::Ticked;
    // The two limits come as a pair, so a record with kRange answers both its minimum and its
    // maximum.
    if (c.shape & kRange) {
      record->GetMinimum = &G::Lowest;
      record->GetMaximum = &G::Highest;
    }
    // A list answers its current index through WholeValue but gets no SetLongValue from this
    // branch. A new choice arrives through PickItem instead.
    if (c.shape & kList) {
      record->GetListSize = &G::ItemCount;
      record->GetListString = &G::ItemText;
      record->GetLongValue = &G::WholeValue;
      record->ExecuteListSelection = &G::PickItem;
    }
    if (c.shape & kListCommand) record->ExecuteListCommand = &G::MountObjective;
    if (c.shape & kText) record->GetStringValue = &G::TextValue;
    // Kept apart from kText because most texts are only read. The producer, name and ID of the
    // objective being defined are the rows that have both bits.
    if (c.shape & kTextWrite) record->SetStringValue = &G::PutTextValue;
    if (c.shape & kReal) {
      record->GetDoubleValue = &G::RealValue;
      record->SetDoubleValue = &G::PutReal;
    }
    // Sets the same getter as the kList branch, so a record with both bits would not depend on the
    // order of the branches. WholeValue tells list indices from step values by the id.
    if (c.shape & kWhole) {
      record->GetLongValue = &G::WholeValue;
      record->SetLongValue = &G::PutWhole;
    }
    if (c.shape & kTint) record->GetColor = &G::Tint;
    if (c.shape & kRun) record->ExecuteCommand = &G::Run;
  }
  return true;
}

}  // namespace frontis
