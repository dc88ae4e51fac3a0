#pragma once
// Shared by the DAO tests: the error number an action throws.
#include <functional>
#include <string>

#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"

namespace yrel::dao::testing {

// The engine error number of the CDaoException the action throws; 0 when it throws none.
inline long DaoErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (CDaoException* e) {
    long code = e->m_pErrorInfo->m_lErrorCode;
    if (code == 0) code = -e->m_nAfxDaoError;
    e->Delete();
    return code;
  }
  return 0;
}

inline std::string Text(const COleVariant& value) { return VariantText(value); }

}  // namespace yrel::dao::testing
