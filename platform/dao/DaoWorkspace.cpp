#include "platform/dao/DaoWorkspace.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/afx/Exception.h"
#include "platform/base/ModuleThreadLocal.h"
#include "platform/base/PathLayer.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DbConnection.h"

using yrel::dao::DbConnection;

CDaoWorkspace::CDaoWorkspace() = default;

CDaoWorkspace::~CDaoWorkspace() {
  for (CDaoDatabase* database : databases_) database->m_pWorkspace = nullptr;
}

void CDaoWorkspace::Create(LPCTSTR name, LPCTSTR userName, LPCTSTR) {
  name_ = name ? name : "";
  user_ = userName ? userName : "";
  open_ = true;
}

void CDaoWorkspace::Open(LPCTSTR name) {
  if (name) name_ = name;
  open_ = true;
}

void CDaoWorkspace::Close() {
  // Closing a workspace rolls back what it has not committed, as the engine does.
  while (depth_ > 0) Rollback();
  open_ = false;
}

void CDaoWorkspace::BeginTrans() {
  for (CDaoDatabase* database : databases_)
    if (database->IsOpen()) database->Connection()->Begin();
  ++depth_;
}

void CDaoWorkspace::CommitTrans() {
  if (depth_ == 0) yrel::dao::ThrowDaoError(yrel::dao::kErrNoTransaction);
  for (CDaoDatabase* database : databases_)
    if (database->IsOpen() && database->Connection()->TransactionDepth() > 0) database->Connection()->Commit();
  --depth_;
}

void CDaoWorkspace::Rollback() {
  if (depth_ == 0) yrel::dao::ThrowDaoError(yrel::dao::kErrNoTransaction);
  for (CDaoDatabase* database : databases_)
    if (database->IsOpen() && database->Connection()->TransactionDepth() > 0) database->Connection()->Rollback();
  --depth_;
}

void CDaoWorkspace::CompactDatabase(LPCTSTR source, LPCTSTR destination, LPCTSTR, int) {
  using namespace yrel::dao;
  std::string target;
  if (!destination || !yrel::platform::ToPosixPath(destination, target)) ThrowDaoError(kErrInvalidPath, destination ? destination : "");
  struct stat st;
  if (stat(target.c_str(), &st) == 0) ThrowDaoError(kErrDatabaseExists);
  // The source is read exclusively, so nobody changes it half way.
  std::shared_ptr<DbConnection> from = DbConnection::Open(source ? source : "", true, true);
  from->Run("VACUUM INTO ?1", {target});
}

void CDaoWorkspace::RepairDatabase(LPCTSTR name) {
  // The journal repairs a file when it is next opened; opening it is the repair.
  yrel::dao::DbConnection::Open(name ? name : "", true, false);
}

std::string CDaoWorkspace::GetVersion() { return "3.6"; }

namespace {
// Each thread's default workspace, which goes with its thread. Not a
// thread_local object: that would keep the server linking this loaded.
struct DefaultWorkspace {
  CDaoWorkspace workspace;
};
YREL_FIRST_STATIC yrel::platform::ModuleThreadLocal<DefaultWorkspace> g_defaultWorkspaces;
}  // namespace

CDaoWorkspace* CDaoWorkspace::Default() {
  DefaultWorkspace* made = g_defaultWorkspaces.Get();
  if (!made) AfxThrowMemoryException();
  made->workspace.open_ = true;
  return &made->workspace;
}

void CDaoWorkspace::AttachDatabase(CDaoDatabase* database) {
  if (std::find(databases_.begin(), databases_.end(), database) == databases_.end()) databases_.push_back(database);
}

void CDaoWorkspace::DetachDatabase(CDaoDatabase* database) {
  databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}
