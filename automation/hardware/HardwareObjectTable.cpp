#include "automation/hardware/HardwareObjectTable.h"

#include "automation/hardware/CoAmplifiers.h"
#include "automation/hardware/CoAomDrv.h"
#include "automation/hardware/CoCameras.h"
#include "automation/hardware/CoCollimators.h"
#include "automation/hardware/CoFilterSets.h"
#include "automation/hardware/CoFocus.h"
#include "automation/hardware/CoIntegrators.h"
#include "automation/hardware/CoLamps.h"
#include "automation/hardware/CoLaserLines.h"
#include "automation/hardware/CoLasers.h"
#include "automation/hardware/CoObjectiveRevolver.h"
#include "automation/hardware/CoPinholes.h"
#include "automation/hardware/CoPmts.h"
#include "automation/hardware/CoScancontrol.h"
#include "automation/hardware/CoServos.h"
#include "automation/hardware/CoShutters.h"
#include "automation/hardware/CoStages.h"
#include "automation/hardware/CoTriggers.h"
#include "automation/hardware/CoZfin.h"

namespace {

BOOL BindScancontrol(CoScancontrol& object, const CHardwareDrivers& drivers) {
  return object.Attach(drivers.darvoDocument);
}

HRESULT MakeScancontrol(const CHardwareDrivers& drivers, IDispatch** object) {
  return MakeHardwareObject<CoScancontrol, IKetraScancontrol>(object, &BindScancontrol, drivers);
}

// A device object bound below the hardware server's hardware object, or
// (Driver) with the data server's document.
template <class Co, class I, CKqvProxy<IDarvo>* CHardwareDrivers::*Driver = nullptr>
HRESULT MakeDeviceObject(const CHardwareDrivers& drivers, IDispatch** object) {
  *object = nullptr;
  I* made = nullptr;
  HRESULT hr = S_FALSE;
  if constexpr (Driver != nullptr) hr = Co::Create(drivers.*Driver, &made);
  else hr = Co::Create(drivers.hardwareObjects, &made);
  if (hr == S_OK) *object = made;
  return hr;
}

// One row per member of IKqvHardware.
const CHardwareObjectRow kHardwareObjectRows[] = {
    {1, "KetraFilterSets", &MakeDeviceObject<CoFilterSets, IKetraFilterSets>},
    {2, "KetraObjectiveRevolver", &MakeDeviceObject<CoObjectiveRevolver, IKetraObjectiveRevolver>},
    {3, "KetraAmplifiers", &MakeDeviceObject<CoAmplifiers, IKetraAmplifiers>},
    {4, "KetraPinholes", &MakeDeviceObject<CoPinholes, IKetraPinholes>},
    {5, "KetraScancontrol", &MakeScancontrol},
    {6, "KetraFocus", &MakeDeviceObject<CoFocus, IKetraFocus>},
    {7, "KetraCollimators", &MakeDeviceObject<CoCollimators, IKetraCollimators>},
    {8, "KetraLamps", &MakeDeviceObject<CoLamps, IKetraLamps>},
    {9, "KetraLasers", &MakeDeviceObject<CoLasers, IKetraLasers>},
    {10, "KetraPmts", &MakeDeviceObject<CoPmts, IKetraPmts>},
    {11, "KetraServos", &MakeDeviceObject<CoServos, IKetraServos>},
    {12, "KetraShutters", &MakeDeviceObject<CoShutters, IKetraShutters>},
    {13, "KetraStages", &MakeDeviceObject<CoStages, IKetraStages>},
    {14, "KetraIntegrators", &MakeDeviceObject<CoIntegrators, IKetraIntegrators>},
    {15, "KetraLaserLines", &MakeDeviceObject<CoLaserLines, IKetraLaserLines>},
    {16, "KetraTriggers", &MakeDeviceObject<CoTriggers, IKetraTriggers>},
    {17, "KetraZfin", &MakeDeviceObject<CoZfin, IKetraZfin>},
    {18, "AomDrv", &MakeDeviceObject<CoAomDrv, IKetraAomDrv>},
    {19, "KetraCameras", &MakeDeviceObject<CoCameras, IKetraCameras, &CHardwareDrivers::darvoDocument>},
};

}  // namespace

const CHardwareObjectRow* FindHardwareObjectRow(DISPID dispid) {
  for (const CHardwareObjectRow& row : kHardwareObjectRows)
    if (row.dispid == dispid) return &row;
  return nullptr;
}
