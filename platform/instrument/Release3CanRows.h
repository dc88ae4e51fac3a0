#pragma once
// The release-3 database's CAN bus, its detection chain and the servos,
// objective revolver and focus drive of the stand and the scan unit,
// written from the instrument's device table (CanDeviceRows.h) so that the
// hardware server reads through the release-3 views what the default
// database gives it.
// The devices of the detectors' chains keep their release-3 names, which
// the configuration tool switches; they take the device table's data. The
// non-descanned detectors' chains are the device table's own, on their
// nodes.
#include <string>
#include <utility>
#include <vector>

class CDaoDatabase;

namespace yrel::instrument {

// Adds the serial port of the gateway, the CAN nodes and their devices to
// a database the release-3 script has made. Throws CDaoException*.
void WriteRelease3CanRows(CDaoDatabase& database);

// The stored "Ketra" views over those tables: the interfaces, DACs, DIOs,
// high-voltage supplies, point detectors, integrators, amplifiers, status,
// video switches, servos, objective revolvers and focus drives, with the
// columns of the default database's tables.
std::vector<std::pair<std::string, std::string>> Release3CanQueries();

}  // namespace yrel::instrument
