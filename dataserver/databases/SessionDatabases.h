#pragma once
// CSessionDatabases: the session's open user databases. It keeps the
// fluorescence collection opened last (one reference) until the next open
// or its own end, which detach it. Used on the session's thread.
class COleFlurescenceCollection;

class CSessionDatabases {
 public:
  CSessionDatabases() = default;
  ~CSessionDatabases();
  CSessionDatabases(const CSessionDatabases&) = delete;
  CSessionDatabases& operator=(const CSessionDatabases&) = delete;

  // Forgets the collection opened before, then loads a new one from `path`
  // (the default fluorescence database when null or empty) with `sql`. The
  // new collection (no reference added) or null on failure, when the session
  // has none open.
  COleFlurescenceCollection* OpenFluorescenceDatabase(const char* path, const char* sql);
  COleFlurescenceCollection* FluorescenceCollection() const { return m_pFluorescence; }

 private:
  void ForgetFluorescence();

  COleFlurescenceCollection* m_pFluorescence = nullptr;
};
