#pragma once
// CDaoWorkspace: the session in which databases are opened; its
// transactions span every database open in it. Each thread has a default
// workspace of its own (DAO objects never cross threads), used by databases
// made without one. The caller owns a workspace it makes; it must outlive
// the databases opened in it.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/dao/DaoTypes.h"

class CDaoDatabase;

class CDaoWorkspace {
 public:
  CDaoWorkspace();
  virtual ~CDaoWorkspace();
  CDaoWorkspace(const CDaoWorkspace&) = delete;
  CDaoWorkspace& operator=(const CDaoWorkspace&) = delete;

  // Names and passwords are kept but not checked: the files have no users.
  virtual void Create(LPCTSTR name, LPCTSTR userName, LPCTSTR password);
  virtual void Open(LPCTSTR name = nullptr);
  virtual void Close();
  BOOL IsOpen() const { return open_ ? TRUE : FALSE; }
  std::string GetName() const { return name_; }
  std::string GetUserName() const { return user_; }

  void BeginTrans();
  void CommitTrans();
  void Rollback();

  // Copies a database into a new, compacted file (dst must not exist).
  static void CompactDatabase(LPCTSTR source, LPCTSTR destination, LPCTSTR locale = dbLangGeneral, int options = 0);
  static void RepairDatabase(LPCTSTR name);
  static std::string GetVersion();

  // The calling thread's default workspace.
  static CDaoWorkspace* Default();
  // Databases enter and leave their workspace as they open and close.
  void AttachDatabase(CDaoDatabase* database);
  void DetachDatabase(CDaoDatabase* database);

 private:
  bool open_ = false;
  std::string name_;
  std::string user_;
  int depth_ = 0;
  std::vector<CDaoDatabase*> databases_;
};
