/*
 * Keeps one process-wide atomic hook for ending the engine; AfxDaoInit fills it when empty, and
 * AfxDaoTerm closes the default workspace, swallowing DAO errors.
 */
#include "platform/dao/DaoEngine.h"

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoWorkspace.h"

std::atomic<AfxDaoTermFunction>& AfxDaoTermHook() {
  static std::atomic<AfxDaoTermFunction> hook{nullptr};
  return hook;
}

void AfxDaoInit() {
  std::atomic<AfxDaoTermFunction>& hook = AfxDaoTermHook();
  if (!hook.load(std::memory_order_relaxed)) hook.store(AfxDaoTerm);
}

void AfxDaoTerm() {
  try {
    CDaoWorkspace::Default()->Close();
  } catch (CDaoException* e) {
    e->Delete();
  }
}
