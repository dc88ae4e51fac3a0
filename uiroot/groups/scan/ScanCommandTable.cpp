// The scan group's command table: the 67 records in handle order with their
// ids and the callbacks each has.
#include "uiroot/groups/scan/ScanCommandGroup.h"

namespace frontis {

namespace {

// Describes the group's commands as data and turns that data into records. BuildCommands walks the
// table in order; the position gives a command its place among the records, the id is what the
// callbacks receive, and the flag bits select which callbacks are attached. One method per kind of
// callback serves many commands and tells them apart by id. A callback without its flag is not set
// here.
enum : unsigned {
  kChecked = 1u << 0,
  kExecute = 1u << 1,
  kRange = 1u << 2,   // GetMinimum and GetMaximum
  kDouble = 1u << 3,  // GetDoubleValue and SetDoubleValue
  kLong = 1u << 4,    // GetLongValue and SetLongValue
  kText = 1u << 5,    // GetStringValue
  kList = 1u << 6,    // list size, texts, the selected index and the selection
  kFixed = 1u << 7,   // the record's own range -180 to 180
};

// The id is independent of the row: Scan.Run.PointSelectScan stands at position 16 with id 65, and
// Scan.Run.TimeSeries follows at position 17 with id 16.
struct ScanCommand {
  const char* name;
  LONG id;
  unsigned callbacks;
};

// Rows may not be reordered freely, since the position is passed to BuildRecord. Ids are fixed
// too: SetScanModeCommand computes a column from ids 22 to 25, and the announcements name ids and
// id ranges such as 33 to 38. The array has kCommandCount entries, so a surplus row does not
// compile, while a missing one leaves a zeroed entry with a null name. Flags of 0, as for
// Scan.FrameSize.Frame, leave just the visibility and enabling callbacks.
constexpr ScanCommand kCommands[CScanCommandGroup::kCommandCount] = {
    {"Scan.New", 0, kExecute},
    {"Scan.Run.Stop", 1, kExecute},
    {"Scan.Run.Single", 2, kExecute},
    {"Scan.Run.Continuous", 3, kExecute},
    {"Scan.Run.Finish", 4, kExecute},
    {"Scan.Run.FastXY", 5, kExecute},
    {"Scan.Run.Stack", 6, kExecute},
    {"Scan.Run.StackFirst", 7, kExecute},
    {"Scan.Run.StackMid", 8, kExecute},
    {"Scan.Run.StackLast", 9, kExecute},
    {"Scan.Run.Find", 10, kExecute},
    {"Scan.Run.LineSelection", 11, kExecute},
    {"Scan.Run.StackLineSelection", 12, kExecute},
    {"Scan.Run.StackXYScan", 13, kExecute},
    {"Scan.Run.StackXYContinuousScan", 14, kExecute},
    {"Scan.Run.StackRangeSelectScan", 15, kExecute},
    {"Scan.Run.PointSelectScan", 65, kExecute},
    {"Scan.Run.TimeSeries", 16, kExecute},
    {"Scan.Run.TimeSeriesBleach", 17, kExecute},
    {"Scan.Run.MeanROI", 18, kExecute},
    {"Scan.Page.Mode", 19, kChecked | kExecute},
    {"Scan.Page.Channels", 20, kChecked | kExecute},
    {"Scan.Page.ZSettings", 21, kChecked | kExecute},
    {"Scan.Mode.Spot", 22, kChecked | kExecute},
    {"Scan.Mode.Line", 23, kChecked | kExecute},
    {"Scan.Mode.Frame", 24, kChecked | kExecute},
    {"Scan.Mode.Stack", 25, kChecked | kExecute},
    {"Scan.Mode.BiDirectional", 26, kChecked | kExecute},
    {"Scan.Mode.UniDirectional", 27, kChecked | kExecute},
    {"Scan.BiDirectional_CorrectionX", 28, kRange | kDouble},
    {"Scan.BiDirectional_CorrectionY", 29, kRange | kDouble},
    {"Scan.BiDirectional.Auto", 30, kExecute},
    {"Scan.DataDepth.8Bit", 31, kChecked | kExecute},
    {"Scan.DataDepth.12Bit", 32, kChecked | kExecute},
    {"Scan.FrameSize.128", 33, kExecute},
    {"Scan.FrameSize.256", 34, kExecute},
    {"Scan.FrameSize.512", 35, kExecute},
    {"Scan.FrameSize.1024", 36, kExecute},
    {"Scan.FrameSize.2048", 37, kExecute},
    {"Scan.FrameSize.OptimalXYResolution", 38, kExecute},
    {"Scan.FrameSize.PixelsX", 39, kRange | kLong},
    {"Scan.FrameSize.PixelsY", 40, kRange | kLong},
    {"Scan.Scanline.Step", 64, kList | kText},
    {"Scan.FrameSize.Width", 41, kRange | kDouble | kText},
    {"Scan.FrameSize.Height", 42, kRange | kDouble | kText},
    {"Scan.FrameSize.OffsetX", 43, kRange | kDouble},
    {"Scan.FrameSize.OffsetY", 44, kRange | kDouble},
    {"Scan.FrameSize.Rotation", 51, kDouble | kFixed},
    {"Scan.FrameSize.OffsetLeft", 45, kExecute},
    {"Scan.FrameSize.OffsetUp", 46, kExecute},
    {"Scan.FrameSize.OffsetRight", 47, kExecute},
    {"Scan.FrameSize.OffsetDown", 48, kExecute},
    {"Scan.FrameSize.OffsetCenter", 49, kExecute},
    {"Scan.FrameSize.Zoom", 50, kRange | kDouble},
    {"Scan.FrameSize.Default", 52, kExecute},
    {"Scan.FrameSize.Frame", 53, 0},
    {"Scan.Speed", 54, kRange | kLong},
    {"Scan.State.PixelTime", 55, kText},
    {"Scan.State.ScanTime", 56, kText},
    {"Scan.State.OffsetXMicrons", 60, kText},
    {"Scan.State.OffsetYMicrons", 61, kText},
    {"Scan.Average.Mode", 57, kList | kText},
    {"Scan.Average.Method", 58, kList | kText},
    {"Scan.Average.Number", 59, kList | kText},
    {"Scan.UseROI", 62, kChecked | kExecute},
    {"Scan.DefineROI", 63, kExecute},
    {"Scan.Camera.Format", 66, kList},
};

}  // namespace

// Builds the records one after the other and stops with false at the first that cannot be made;
// those before it are already filled by then.
bool CScanCommandGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    const ScanCommand& command = kCommands[k];
    // base comes from BeginBuild and k counts from it, so the table's order becomes the records'
    // order.
    Record* record = BuildRecord(base, k, command.name, command.id);
    if (!record) return false;
    // The visibility and enabling rules answer true for the ids they do not name.
    record->IsVisible = &CScanCommandGroup::IsVisibleScan;
    record->IsEnabled = &CScanCommandGroup::IsEnabledScan;
    if (command.callbacks & kChecked) record->IsChecked = &CScanCommandGroup::IsCheckedScan;
    if (command.callbacks & kExecute) record->ExecuteCommand = &CScanCommandGroup::ExecuteScan;
    if (command.callbacks & kRange) {
      record->GetMinimum = &CScanCommandGroup::GetMinimumScan;
      record->GetMaximum = &CScanCommandGroup::GetMaximumScan;
    }
    // A fixed range is written as two numbers and needs no callback. Rotation has kDouble and
    // kFixed but not kRange, so its limits do not go through GetMinimumScan and GetMaximumScan.
    if (command.callbacks & kFixed) {
      record->Minimum = -180.0;
      record->Maximum = 180.0;
    }
    if (command.callbacks & kDouble) {
      record->GetDoubleValue = &CScanCommandGroup::GetDoubleScan;
      record->SetDoubleValue = &CScanCommandGroup::SetDoubleScan;
    }
    // Lists share the long getter, which gives their selected index, but not the setter. For kList
    // | kText the mask is 64 + 32 = 96: tested against kLong | kList (80) it gives 64, so the
    // getter is set; tested against kLong (16) it gives 0, so the setter is not. A list changes
    // through ExecuteListSelection instead.
    if (command.callbacks & (kLong | kList)) record->GetLongValue = &CScanCommandGroup::GetLongScan;
    if (command.callbacks & kLong) record->SetLongValue = &CScanCommandGroup::SetLongScan;
    if (command.callbacks & kText) record->GetStringValue = &CScanCommandGroup::GetStringScan;
    if (command.callbacks & kList) {
      record->GetListSize = &CScanCommandGroup::GetListSizeScan;
      record->GetListString = &CScanCommandGroup::GetListStringScan;
      record->ExecuteListSelection = &CScanCommandGroup::SelectListScan;
    }
  }
  return true;
}

}  // namespace frontis
