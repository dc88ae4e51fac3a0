// The stack group's command table: the 33 records in handle order.
#include "uiroot/groups/stack/StackCommandGroup.h"

namespace frontis {

namespace {

// One bit for each kind of callback a record can have. BuildCommands turns the bits into
// member-function pointers, so a command without a bit keeps whatever BuildRecord left in that
// slot. kRange fills two slots and kList six; each of the other bits fills one.
enum : unsigned {
  kVisible = 1u << 0,
  kEnabled = 1u << 1,
  kChecked = 1u << 2,
  kExecute = 1u << 3,
  kRange = 1u << 4,
  kGetDouble = 1u << 5,
  kSetDouble = 1u << 6,
  kText = 1u << 7,
  kList = 1u << 8,
};

// One row of the table. The id is what the callbacks receive and switch on, and what the group
// passes when it announces a change; it is separate from the row's position.
struct StackCommand {
  const char* name;
  LONG id;
  unsigned callbacks;
  double minimum, maximum;  // the record's own range when it has no range callbacks
};

// The lowest and highest finite double, which is to say no limit of the record's own.
constexpr double kLow = -1.7976931348623157e308, kHigh = 1.7976931348623157e308;

// Row order is the handle order and differs from the ids: Stack.NumberSlices sits at position 2
// but has id 0, and Stack.EqualXYZResolution with id 16 comes after Stack.FastZLine with id 17.
// Moving a row changes its handle, while changing an id breaks the switches and announcements that
// use it. One row too many does not compile, but one too few does and leaves a last row with a
// null name.
constexpr StackCommand kCommands[CStackCommandGroup::kCommandCount] = {
    {"Stack.MarkFirst", 1, kVisible | kEnabled | kGetDouble | kExecute, -10000, 10000},
    {"Stack.MarkLast", 2, kVisible | kEnabled | kGetDouble | kExecute, -10000, 10000},
    {"Stack.NumberSlices", 0, kEnabled | kRange | kGetDouble | kSetDouble, kLow, kHigh},
    {"Stack.Interval", 3, kEnabled | kRange | kGetDouble | kSetDouble, kLow, kHigh},
    {"Stack.RefractiveCorrection", 6, kGetDouble | kSetDouble, 0.5, 3.0},
    {"Stack.CurrentSlice", 4, kEnabled | kRange | kGetDouble | kSetDouble, kLow, kHigh},
    {"Stack.CurrentSliceMid", 5, kEnabled | kExecute, kLow, kHigh},
    {"Stack.SizeMicrons", 7, kText, kLow, kHigh},
    {"Stack.IntervalMicrons", 10, kText, kLow, kHigh},
    {"Stack.FirstMicrons", 14, kText, kLow, kHigh},
    {"Stack.LastMicrons", 15, kText, kLow, kHigh},
    {"Stack.KeepInterval", 8, kChecked | kExecute, kLow, kHigh},
    {"Stack.KeepSlice", 9, kChecked | kExecute, kLow, kHigh},
    {"Stack.Page.MarkFirstLast", 11, kEnabled | kChecked | kExecute, kLow, kHigh},
    {"Stack.Page.ZSectioning", 12, kEnabled | kChecked | kExecute, kLow, kHigh},
    {"Stack.Page.ZFINSectioning", 13, kEnabled | kChecked | kExecute, kLow, kHigh},
    {"Stack.FastZLine", 17, kVisible | kEnabled | kChecked | kExecute, kLow, kHigh},
    {"Stack.EqualXYZResolution", 16, kExecute, kLow, kHigh},
    {"Stack.First", 18, kVisible | kExecute, kLow, kHigh},
    {"Stack.Mid", 19, kVisible | kExecute, kLow, kHigh},
    {"Stack.Last", 20, kVisible | kExecute, kLow, kHigh},
    {"Stack.OptimalInterval", 21, kEnabled | kText | kExecute, kLow, kHigh},
    {"Stack.OptimalPinholeDiameter", 22, kEnabled | kExecute, kLow, kHigh},
    {"Stack.OptimalZResolutionUndo", 23, kEnabled | kExecute, kLow, kHigh},
    {"Stack.ChannelSliceThickness", 24, kList | kText, kLow, kHigh},
    {"Stack.ChannelSliceInterval", 25, kRange | kGetDouble, kLow, kHigh},
    {"Stack.ChannelSliceScale", 26, kText, kLow, kHigh},
    {"Stack.ABCCorrection.Enable", 27, kVisible | kChecked | kExecute, kLow, kHigh},
    {"Stack.ABCCorrection.SetRefA", 28, kVisible | kEnabled | kText | kExecute, kLow, kHigh},
    {"Stack.ABCCorrection.SetRefB", 29, kVisible | kEnabled | kText | kExecute, kLow, kHigh},
    {"Stack.ABCCorrection.MoveToRefA", 30, kVisible | kEnabled | kExecute, kLow, kHigh},
    {"Stack.ABCCorrection.MoveToRefB", 31, kVisible | kEnabled | kExecute, kLow, kHigh},
    {"Stack.ABCCorrection.EnableTest", 32, kVisible | kEnabled | kChecked | kExecute, kLow, kHigh},
};

}  // namespace

// Reserves the block of records, then fills them row by row. A false return can come after some
// records are already built, so the caller has to treat it as a failure of the whole group.
bool CStackCommandGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    const StackCommand& command = kCommands[k];
    Record* record = BuildRecord(base, k, command.name, command.id);
    if (!record) return false;
    // Written for each record, also for those with kRange; their GetMinimum and GetMaximum
    // callbacks are set below in addition.
    record->Minimum = command.minimum;
    record->Maximum = command.maximum;
    const unsigned c = command.callbacks;
    if (c & kVisible) record->IsVisible = &CStackCommandGroup::IsVisibleStack;
    if (c & kEnabled) record->IsEnabled = &CStackCommandGroup::IsEnabledStack;
    if (c & kChecked) record->IsChecked = &CStackCommandGroup::IsCheckedStack;
    if (c & kExecute) record->ExecuteCommand = &CStackCommandGroup::ExecuteStack;
    if (c & kRange) {
      record->GetMinimum = &CStackCommandGroup::GetMinimumStack;
      record->GetMaximum = &CStackCommandGroup::GetMaximumStack;
    }
    if (c & kGetDouble) record->GetDoubleValue = &CStackCommandGroup::GetDoubleStack;
    if (c & kSetDouble) record->SetDoubleValue = &CStackCommandGroup::SetDoubleStack;
    if (c & kText) record->GetStringValue = &CStackCommandGroup::GetStringStack;
    // A list command also gets the current index (GetLongValue) and the selection callback here,
    // so kList alone makes a complete list.
    if (c & kList) {
      record->GetListSize = &CStackCommandGroup::GetListSizeStack;
      record->GetListString = &CStackCommandGroup::GetListStringStack;
      record->GetListColor = &CStackCommandGroup::GetListColorStack;
      record->GetListDoubleValue = &CStackCommandGroup::GetListDoubleStack;
      record->GetLongValue = &CStackCommandGroup::GetLongStack;
      record->ExecuteListSelection = &CStackCommandGroup::SelectSliceChannel;
    }
  }
  return true;
}

}  // namespace frontis
