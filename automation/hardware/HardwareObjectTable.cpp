#include "automation/hardware/HardwareObjectTable.h"

#include "automation/hardware/CoScancontrol.h"

namespace {

BOOL BindScancontrol(CoScancontrol& object, const CHardwareDrivers& drivers) {
  return object.Attach(drivers.darvoDocument);
}

HRESULT MakeScancontrol(const CHardwareDrivers& drivers, IDispatch** object) {
  return MakeHardwareObject<CoScancontrol, IKetraScancontrol>(object, &BindScancontrol, drivers);
}

// One row per member of IKqvHardware; the device objects bound with the
// hardware objects are wired in by their rows.
const CHardwareObjectRow kHardwareObjectRows[] = {
    {1, "KetraFilterSets", nullptr},
    {2, "KetraObjectiveRevolver", nullptr},
    {3, "KetraAmplifiers", nullptr},
    {4, "KetraPinholes", nullptr},
    {5, "KetraScancontrol", &MakeScancontrol},
    {6, "KetraFocus", nullptr},
    {7, "KetraCollimators", nullptr},
    {8, "KetraLamps", nullptr},
    {9, "KetraLasers", nullptr},
    {10, "KetraPmts", nullptr},
    {11, "KetraServos", nullptr},
    {12, "KetraShutters", nullptr},
    {13, "KetraStages", nullptr},
    {14, "KetraIntegrators", nullptr},
    {15, "KetraLaserLines", nullptr},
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
