// The time-series group's command table: the 60 records in handle order.
#include <string>

#include "uiroot/groups/timeseries/TimeSeriesCommandGroup.h"

namespace frontis {

namespace {

// Builds the group's command records from a table that holds, for each command, its name, its id,
// a set of callback flags and its limits. BuildCommands walks the table by position and turns each
// flag into member function pointers on the record. Many commands therefore share one handler,
// such as ExecuteSeries, and the id handed to that handler tells them apart. The ids are also the
// numbers the event code announces, so a changed id must be changed there and in the handlers too.
enum : unsigned {
  kVisible = 1u << 0,
  kEnabled = 1u << 1,
  kChecked = 1u << 2,
  kExecute = 1u << 3,
  kMaximum = 1u << 4,
  kDouble = 1u << 5,
  kLong = 1u << 6,
  kSetLong = 1u << 7,
  kText = 1u << 8,
  kSetText = 1u << 9,
  kColour = 1u << 10,
  kList = 1u << 11,  // size, entries, the selected index and the selection
};

// An entry that gives no limits keeps the full range of a double, so its record sets no practical
// bound. TimeSeries.End.Number gives only the minimum 0.0; its upper bound comes from the kMaximum
// callback instead.
struct SeriesCommand {
  std::string name;
  LONG id;
  unsigned callbacks;
  double minimum = -1.7976931348623157e308, maximum = 1.7976931348623157e308;
};

std::vector<SeriesCommand> Commands() {
  // Trigger commands offer a list and the text of the choice, but without kSetText no name can be
  // typed. The saved timers and markers add kSetText for that reason.
  const unsigned triggerList = kList | kText;
  // Position and id are separate: TimeSeries.Start.TriggerIn stands at position 3 with id 6, and
  // TimeSeries.End.NumberFactor at position 13 with id 59. Moving an entry changes its position
  // but not the id its handlers see.
  std::vector<SeriesCommand> commands = {
      {"TimeSeries.Start.Manual", 0, kChecked | kExecute},
      {"TimeSeries.Start.UseTrigger", 1, kChecked | kExecute},
      {"TimeSeries.Start.UseTime", 2, kChecked | kExecute},
      {"TimeSeries.Start.TriggerIn", 6, kVisible | triggerList},
      {"TimeSeries.Start.TriggerOut", 7, triggerList},
      {"TimeSeries.Start.Time", 10, kVisible | kDouble, 0.0, 1.0},
      {"TimeSeries.End.Manual", 3, kChecked | kExecute},
      {"TimeSeries.End.UseTrigger", 4, kChecked | kExecute},
      {"TimeSeries.End.UseTime", 5, kChecked | kExecute},
      {"TimeSeries.End.TriggerIn", 8, kVisible | triggerList},
      {"TimeSeries.End.TriggerOut", 9, triggerList},
      {"TimeSeries.End.Time", 11, kVisible | kDouble, 0.0, 1.0},
      {"TimeSeries.End.Number", 12, kEnabled | kMaximum | kLong | kSetLong, 0.0},
      {"TimeSeries.End.NumberFactor", 59, kVisible | kLong},
      {"TimeSeries.Interval.SavedTimers", 13, kVisible | kList | kText | kSetText},
      {"TimeSeries.Interval.SaveTimer", 14, kVisible | kEnabled | kExecute},
      {"TimeSeries.Interval.LoadTimer", 15, kVisible | kEnabled | kExecute},
      {"TimeSeries.Interval.DeleteTimer", 16, kVisible | kEnabled | kExecute},
      {"TimeSeries.Interval.Timers", 17, kVisible | kList},
      {"TimeSeries.Interval.TimeUnit", 19, kVisible | kList},
      {"TimeSeries.Interval.Time", 18, kVisible | kDouble, 0.0, 600.0},
      {"TimeSeries.Interval.TimeDisplay", 20, kVisible | kText | kColour},
      {"TimeSeries.Interval.TriggerIn", 21, kVisible | triggerList},
      {"TimeSeries.Interval.TriggerOut", 22, kVisible | triggerList},
      {"TimeSeries.Interval.ModeTime", 57, kVisible | kExecute},
      {"TimeSeries.Interval.ModeCycleDelay", 58, kVisible | kExecute},
      {"TimeSeries.Marker.SavedMarkers", 23, kList | kText | kSetText},
      {"TimeSeries.Marker.SaveMarker", 24, kEnabled | kExecute},
      {"TimeSeries.Marker.LoadMarker", 25, kEnabled | kExecute},
      {"TimeSeries.Marker.DeleteMarker", 26, kEnabled | kExecute},
  };
  // The four marker loops give unbroken id blocks: 27 to 33, 34 to 40, 41 to 47 and 48 to 54.
  // Marker 3 thus has 29, 36, 43 and 50, and OnEvent relies on the first three blocks being
  // adjacent.
  for (int n = 1; n <= 7; ++n)
    commands.push_back({"TimeSeries.Marker" + std::to_string(n) + ".TriggerIn", 26 + n, triggerList});
  for (int n = 1; n <= 7; ++n)
    commands.push_back({"TimeSeries.Marker" + std::to_string(n) + ".TriggerOut", 33 + n, triggerList});
  for (int n = 1; n <= 7; ++n)
    commands.push_back({"TimeSeries.Marker" + std::to_string(n) + ".Description", 40 + n, kText | kSetText});
  for (int n = 1; n <= 7; ++n)
    commands.push_back({"TimeSeries.Marker" + std::to_string(n) + ".Set", 47 + n, kExecute});
  commands.push_back({"TimeSeries.State", 55, kText | kColour});
  commands.push_back({"TimeSeries.Pause", 56, kChecked | kText | kExecute});
  return commands;
}

}  // namespace

bool CTimeSeriesCommandGroup::BuildCommands() {
  const std::vector<SeriesCommand> commands = Commands();
  int base = 0;
  // The length is checked before BeginBuild, so a table that doesn't match kCommandCount fails
  // before any record is begun.
  if (static_cast<int>(commands.size()) != kCommandCount || !BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    const SeriesCommand& command = commands[static_cast<size_t>(k)];
    Record* record = BuildRecord(base, k, command.name.c_str(), command.id);
    if (!record) return false;
    record->Minimum = command.minimum;
    record->Maximum = command.maximum;
    const unsigned c = command.callbacks;
    if (c & kVisible) record->IsVisible = &CTimeSeriesCommandGroup::IsVisibleSeries;
    if (c & kEnabled) record->IsEnabled = &CTimeSeriesCommandGroup::IsEnabledSeries;
    if (c & kChecked) record->IsChecked = &CTimeSeriesCommandGroup::IsCheckedSeries;
    if (c & kExecute) record->ExecuteCommand = &CTimeSeriesCommandGroup::ExecuteSeries;
    if (c & kMaximum) record->GetMaximum = &CTimeSeriesCommandGroup::GetMaximumSeries;
    if (c & kDouble) {
      record->GetDoubleValue = &CTimeSeriesCommandGroup::GetDoubleSeries;
      record->SetDoubleValue = &CTimeSeriesCommandGroup::SetDoubleSeries;
    }
    // A list needs the long getter as well, for its selected index. Writing is a separate flag,
    // which leaves TimeSeries.End.NumberFactor read-only.
    if (c & (kLong | kList)) record->GetLongValue = &CTimeSeriesCommandGroup::GetLongSeries;
    if (c & kSetLong) record->SetLongValue = &CTimeSeriesCommandGroup::SetLongSeries;
    if (c & kText) record->GetStringValue = &CTimeSeriesCommandGroup::GetStringSeries;
    if (c & kSetText) record->SetStringValue = &CTimeSeriesCommandGroup::SetStringSeries;
    if (c & kColour) record->GetColor = &CTimeSeriesCommandGroup::GetColorSeries;
    if (c & kList) {
      record->GetListSize = &CTimeSeriesCommandGroup::GetListSizeSeries;
      record->GetListString = &CTimeSeriesCommandGroup::GetListStringSeries;
      record->ExecuteListSelection = &CTimeSeriesCommandGroup::SelectListSeries;
    }
  }
  return true;
}

}  // namespace frontis
