#pragma once
// One table of the default configuration database: its name, its columns as
// Jet DDL and its rows in column order.
#include <vector>

#include "platform/dao/Dao.h"

namespace yrel::instrument {

struct DefaultTable {
  const char* name;
  const char* columns;
  std::vector<std::vector<COleVariant>> rows;
};

}  // namespace yrel::instrument
