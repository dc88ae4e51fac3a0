#include "automation/hardware/HardwareObjectTable.h"

#include "automation/hardware/CoAmplifiers.h"
#include "automation/hardware/CoFilterSets.h"
#include "automation/hardware/CoFocus.h"
#include "automation/hardware/CoIntegrators.h"
#include "automation/hardware/CoLaserLines.h"
#include "automation/hardware/CoLasers.h"
#include "automation/hardware/CoObjectiveRevolver.h"
#include "automation/hardware/CoPinholes.h"
#include "automation/hardware/CoPmts.h"
#include "automation/hardware/CoScancontrol.h"
#include "automation/hardware/CoStages.h"

namespace {

BOOL BindScancontrol(CoScancontrol& object, const CHardwareDrivers& drivers) {
  return object.Attach(drivers.darvoDocument);
}

HRESULT MakeScancontrol(const CHardwareDrivers& drivers, IDispatch** object) {
  return MakeHardwareObject<CoScancontrol, IKetraScancontrol>(object, &BindScancontrol, drivers);
}

// A device object bound below the hardware server's hardware object.
template <class Co, class I>
HRESULT MakeDeviceObject(const CHardwareDrivers& drivers, IDispatch** object) {
  *object = nullptr;
  I* made = nullptr;
  const HRESULT hr = Co::Create(drivers.hardwareObjects, &made);
  if (hr == S_OK) *object = made;
  return hr;
}

// One row per member of IKqvHardware; the device objects bound with the
// hardware objects are wired in by their rows.
const CHardwareObjectRow kHardwareObjectRows[] = {
    {1, "KetraFilterSets", &MakeDeviceObject<CoFilterSets, IKetraFilterSets>},
    {2, "KetraObjectiveRevolver", &MakeDeviceObject<CoObjectiveRevolver, IKetraObjectiveRevolver>},
    {3, "KetraAmplifiers", &MakeDeviceObject<CoAmplifiers, IKetraAmplifiers>},
    {4, "KetraPinholes", &MakeDeviceObject<CoPinholes, IKetraPinholes>},
    {5, "KetraScancontrol", &MakeScancontrol},
    {6, "KetraFocus", &MakeDeviceObject<CoFocus, IKetraFocus>},
    {7, "KetraCollimators", nullptr},
    {8, "KetraLamps", nullptr},
    {9, "KetraLasers", &MakeDeviceObject<CoLasers, IKetraLasers>},
    {10, "KetraPmts", &MakeDeviceObject<CoPmts, IKetraPmts>},
    {11, "KetraServos", nullptr},
    {12, "KetraShutters", nullptr},
    {13, "KetraStages", &MakeDeviceObject<CoStages, IKetraStages>},
    {14, "KetraIntegrators", &MakeDeviceObject<CoIntegrators, IKetraIntegrators>},
    {15, "KetraLaserLines", &MakeDeviceObject<CoLaserLines, IKetraLaserLines>},
    {16, "KetraTriggers", nullptr},
    {17, "KetraZfin", nullptr},
    {18, "AomDrv", nullptr},
    {19, "KetraCameras", nullptr},
};

}  // namespace

const CHardwareObjectRow* FindHardwareObjectRow(DISPID dispid) {
  for (const CHardwareObjectRow& row : kHardwareObjectRows)
    if (row.dispid == dispid) return &row;
  return nullptr;
}
