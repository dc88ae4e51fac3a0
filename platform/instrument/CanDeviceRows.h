#pragma once
// The rows of the default database that describe the CAN bus and its
// devices, made from the instrument's device table (InstrumentDevices.h).
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/instrument/DefaultTable.h"

namespace yrel::instrument {

// Rows of "Ketra Interfaces" for the gateway's serial port and the CAN
// nodes, in the column order of that table: "ID Available", "Kind",
// "Status", "Summary", "Address", "Baud Rate", "Control", "Version",
// "Software File", "Parity", "Byte Size", "Stop Bits", "Flow Control",
// "TimeOut ms". `ndd`: with the non-descanned detectors' nodes.
std::vector<std::vector<COleVariant>> CanInterfaceRows(bool ndd = false);

// The device tables of the CAN devices; `spectral`: the spectral detector
// in the first detector's place, with its supply and grating;
// `lineChoices`: with the red helium-neon laser's mains relay; `ndd`: with
// the non-descanned detectors' chains, each in the place of the detector of
// its name and that detector's supply and DAC.
std::vector<DefaultTable> CanDeviceTables(bool spectral = false, bool lineChoices = false, bool ndd = false);

}  // namespace yrel::instrument
