#include "platform/dao/DaoEngine.h"

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoWorkspace.h"

void AfxDaoInit() {}

void AfxDaoTerm() {
  try {
    CDaoWorkspace::Default()->Close();
  } catch (CDaoException* e) {
    e->Delete();
  }
}
