#include "uiroot/root/CommandGroupFactory.h"

#include "uiroot/groups/FcsGroup.h"

namespace frontis {

const CGroupFactoryTable& DefaultGroupFactories() {
  static const CGroupFactoryTable table = {{
      {"Image", GroupHandOver::kNone, nullptr},
      {"Macro", GroupHandOver::kNone, nullptr},
      {"Microscope", GroupHandOver::kMicroscope, nullptr},
      {"File", GroupHandOver::kNone, nullptr},
      {"Stack", GroupHandOver::kMicroscope, nullptr},
      {"FocusStage", GroupHandOver::kNone, nullptr},
      {"TimeSeries", GroupHandOver::kNone, nullptr},
      {"Scan", GroupHandOver::kMicroscope, nullptr},
      {"LaserLines", GroupHandOver::kNone, nullptr},
      {"Detectors", GroupHandOver::kNone, nullptr},
      {"BeamPath", GroupHandOver::kDyeDatabaseThenMicroscope, nullptr},
      {"Maintain", GroupHandOver::kMicroscope, nullptr},
      {"Bleach", GroupHandOver::kNone, nullptr},
      {"FCS", GroupHandOver::kNone, &CreateGroup<CFcsGroup>},
      {"RoutineMode", GroupHandOver::kMicroscope, nullptr},
      {"OldDyeDatabase", GroupHandOver::kNone, nullptr},
  }};
  return table;
}

}  // namespace frontis
