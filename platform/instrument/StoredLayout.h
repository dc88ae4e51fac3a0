#pragma once
// The default database's tables as the configuration tool's layout stores
// them (ConfigurationRecords.h): each device table's rows in the "Available"
// table of its kind, before the records of the options the instrument
// lacks (kept, switched off), and the "Ketra" views the hardware server
// reads over them. The tool switches a device in its "Available" record and
// the server boots what the views then show.
#include <string>
#include <utility>
#include <vector>

#include "platform/instrument/DefaultTable.h"

class CDaoDatabase;

namespace yrel::instrument {

// Writes the tables' rows into a database the configuration script made: a
// row takes the place of the record it names (its values over the record's)
// and the records it does not name follow it; every such record of a
// device is switched off ("Do not use"). The rows of `options` that name no
// device of `tables` are stored the same way, switched off: devices the
// instrument can have (the configuration tool switches them on). Throws
// CDaoException*.
void StoreDefaultTables(CDaoDatabase& database, const std::vector<DefaultTable>& tables,
                        const std::vector<DefaultTable>& options = {});

// The "Ketra" views over the stored tables, name and text: the columns of
// each device table of `tables` and those the configuration tool reads
// beside them.
std::vector<std::pair<std::string, std::string>> HardwareViews(const std::vector<DefaultTable>& tables);

}  // namespace yrel::instrument
