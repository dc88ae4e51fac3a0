#pragma once
// The rows of the default database that describe the light devices of the
// simulated instrument: the AOTF with its blanking lines, its RF driver on
// a serial port and the attenuator channels of the laser lines (the views
// the hardware server reads them through are StoredLayout.h's).
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/instrument/DefaultTable.h"

namespace yrel::instrument {

// The serial port of the RF driver and its name in "Ketra Interfaces".
constexpr int kRfDriverPort = 8;
constexpr const char* kRfDriverPortName = "COM8";
// The lines of the simulated RF driver.
constexpr int kRfDriverLines = 6;
// The one-line RF driver of the tunable laser's channel (only the database
// with the line choices names it) and its port.
constexpr int kTunableRfDriverPort = 10;
constexpr const char* kTunableRfDriverPortName = "COM10";

// The row of "Ketra Interfaces" for the driver's port, in that table's
// column order.
std::vector<COleVariant> RfDriverInterfaceRow();
// The same for the tunable laser's driver.
std::vector<COleVariant> TunableRfDriverInterfaceRow();
// The wavelength (nm) of the laser line an AOTF channel lets through: the
// line of the frequency its RF driver line is driven at now, 0 for none.
long LaserLineOfAotfChannel(long channel);
// The lasers' line (nm) that a frequency (MHz) lets through, 0 for none.
long LaserLineAtFrequency(double megahertz);
// The RF driver's frequencies (MHz) per line, from line 1, as delivered.
std::vector<double> AotfDriverStartFrequencies();
// `lineChoices`: the helium-neon channel switchable between 543 nm and its
// present 633 nm, and a tunable line (561 nm, 540-600 nm) on channel 4.
std::vector<DefaultTable> LightDeviceTables(bool lineChoices = false);

}  // namespace yrel::instrument
