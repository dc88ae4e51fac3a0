#pragma once
// CSessionDyeDatabase: the session's link to the dye database server. The
// server is created at the first interface request, on the dye database
// file beside the program (written from the packed copy when missing), and
// held to the link's end. Used on the session's thread.
#include "interfaces/dataserver/IDyeDatabase.h"

inline constexpr char kDyeDatabaseResource[] = "DyeDatabase";

class CSessionDyeDatabase {
 public:
  CSessionDyeDatabase() = default;
  ~CSessionDyeDatabase();
  CSessionDyeDatabase(const CSessionDyeDatabase&) = delete;
  CSessionDyeDatabase& operator=(const CSessionDyeDatabase&) = delete;

  // The server's interface `iid` in *out (a reference added); FALSE when
  // out is null, the server cannot be reached or has no such interface.
  BOOL GetInterface(REFIID iid, void** out);

 private:
  BOOL Connect();

  IDyeDatabase* m_pDyeDatabase = nullptr;
};
