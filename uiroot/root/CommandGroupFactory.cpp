/*
 * Supplies the table from which the root builds its command groups. The root walks it by slot in
 * CreateGroups: it calls the slot's creator, registers the new group with the distributor,
 * attaches it to the shared store and gives it the host objects; the slot's hand-over value then
 * decides whether the dye database and the microscope controller follow. Nothing is created here,
 * as the table holds only names, hand-over values and pointers to CreateGroup instantiations.
 */
#include "uiroot/root/CommandGroupFactory.h"

#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/groups/FcsGroup.h"
#include "uiroot/groups/bleach/BleachCommandGroup.h"
#include "uiroot/groups/detectors/DetectorCommandGroup.h"
#include "uiroot/groups/file/FileCommandGroup.h"
#include "uiroot/groups/focus/FocusDriveCommandGroup.h"
#include "uiroot/groups/image/ImageCommandGroup.h"
#include "uiroot/groups/laserlines/LaserLineCommandGroup.h"
#include "uiroot/groups/macro/MacroCommandGroup.h"
#include "uiroot/groups/maintain/MaintainCommandGroup.h"
#include "uiroot/groups/microscope/MicroscopeCommandGroup.h"
#include "uiroot/groups/olddye/OldDyeDatabaseCommandGroup.h"
#include "uiroot/groups/routinemode/RoutineModeCommandGroup.h"
#include "uiroot/groups/scan/ScanCommandGroup.h"
#include "uiroot/groups/stack/StackCommandGroup.h"
#include "uiroot/groups/timeseries/TimeSeriesCommandGroup.h"

namespace frontis {

const CGroupFactoryTable& DefaultGroupFactories() {
  // Built on the first call and kept while the module is loaded, so the reference stays valid. The
  // hand-over value must fit the group class: CreateGroups skips a face whose pointer is null, so
  // a group marked kMicroscope that does not derive from CMicroscopeLinks would get no controller
  // and no error.
  static const CGroupFactoryTable table = {{
      {"Image", GroupHandOver::kNone, &CreateGroup<CImageCommandGroup>},
      {"Macro", GroupHandOver::kNone, &CreateGroup<CMacroCommandGroup>},
      {"Microscope", GroupHandOver::kMicroscope, &CreateGroup<CMicroscopeCommandGroup>},
      {"File", GroupHandOver::kNone, &CreateGroup<CFileCommandGroup>},
      {"Stack", GroupHandOver::kMicroscope, &CreateGroup<CStackCommandGroup>},
      {"FocusStage", GroupHandOver::kNone, &CreateGroup<CFocusDriveCommandGroup>},
      {"TimeSeries", GroupHandOver::kNone, &CreateGroup<CTimeSeriesCommandGroup>},
      {"Scan", GroupHandOver::kMicroscope, &CreateGroup<CScanCommandGroup>},
      {"LaserLines", GroupHandOver::kNone, &CreateGroup<CLaserLineCommandGroup>},
      {"Detectors", GroupHandOver::kNone, &CreateGroup<CDetectorCommandGroup>},
      {"BeamPath", GroupHandOver::kDyeDatabaseThenMicroscope, &CreateGroup<CBeamPathGroup>},
      {"Maintain", GroupHandOver::kMicroscope, &CreateGroup<CMaintainCommandGroup>},
      {"Bleach", GroupHandOver::kNone, &CreateGroup<CBleachGroup>},
      {"FCS", GroupHandOver::kNone, &CreateGroup<CFcsGroup>},
      {"RoutineMode", GroupHandOver::kMicroscope, &CreateGroup<CRoutineModeCommandGroup>},
      {"OldDyeDatabase", GroupHandOver::kNone, &CreateGroup<COldDyeDatabaseCommandGroup>},
  }};
  return table;
}

}  // namespace frontis
