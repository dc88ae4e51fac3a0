#include "uiroot/root/CommandGroupFactory.h"

#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/groups/FcsGroup.h"
#include "uiroot/groups/bleach/BleachCommandGroup.h"
#include "uiroot/groups/file/FileCommandGroup.h"
#include "uiroot/groups/scan/ScanCommandGroup.h"
#include "uiroot/groups/stack/StackCommandGroup.h"
#include "uiroot/groups/timeseries/TimeSeriesCommandGroup.h"

namespace frontis {

const CGroupFactoryTable& DefaultGroupFactories() {
  static const CGroupFactoryTable table = {{
      {"Image", GroupHandOver::kNone, nullptr},
      {"Macro", GroupHandOver::kNone, nullptr},
      {"Microscope", GroupHandOver::kMicroscope, nullptr},
      {"File", GroupHandOver::kNone, &CreateGroup<CFileCommandGroup>},
      {"Stack", GroupHandOver::kMicroscope, &CreateGroup<CStackCommandGroup>},
      {"FocusStage", GroupHandOver::kNone, nullptr},
      {"TimeSeries", GroupHandOver::kNone, &CreateGroup<CTimeSeriesCommandGroup>},
      {"Scan", GroupHandOver::kMicroscope, &CreateGroup<CScanCommandGroup>},
      {"LaserLines", GroupHandOver::kNone, nullptr},
      {"Detectors", GroupHandOver::kNone, nullptr},
      {"BeamPath", GroupHandOver::kDyeDatabaseThenMicroscope, &CreateGroup<CBeamPathGroup>},
      {"Maintain", GroupHandOver::kMicroscope, nullptr},
      {"Bleach", GroupHandOver::kNone, &CreateGroup<CBleachGroup>},
      {"FCS", GroupHandOver::kNone, &CreateGroup<CFcsGroup>},
      {"RoutineMode", GroupHandOver::kMicroscope, nullptr},
      {"OldDyeDatabase", GroupHandOver::kNone, nullptr},
  }};
  return table;
}

}  // namespace frontis
