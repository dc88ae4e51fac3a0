#pragma once
// CFcsMethodDatabase: the FCS method database: the file Methods.mdb in the
// sub-folder METHODS of the program's folder (drive C), written out from the
// empty database the display server carries ("FCSMethodDatabase" of type
// "RawDatabaseFile") when it is missing, and the storing of measure
// parameters as a method with its correlations, lasers, pinhole diameters
// and attenuator powers, and its beam path with its parts. Every opening
// upgrades the file to the current columns (the carried database has the
// older ones); an upgrade that fails closes the database after its report,
// so the next call tries again.
//
// Its three lists, made on first need and kept for its life, are list
// objects bound to one table each (their current row is the current
// method, sample carrier or beam path): a measure parameters object on
// "FcsMethods", a sample carrier on "FcsSampleCarriers" and a beam path on
// "FcsBeamPath", both handed out by the database (so writable). The
// automation face (IFcsMethodDatabase) moves, counts, adds and deletes their
// rows; a beam path that methods use is not deleted.
//
// Owner: the controller session (its back pointer). Threads: the main thread.
#include <memory>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/objects/FcsSampleCarrier.h"

class CDaoDatabase;
class CFcsBeamPath;
class CFcsMeasureParameters;
class CFcsSampleCarrier;
class COleFcsMethodDatabase;
class IFcsControllerLink;
struct IDispatch;

class CFcsMethodDatabase : public CObject, public IFcsCarrierMirrors {
  DECLARE_DYNCREATE(CFcsMethodDatabase)

 public:
  CFcsMethodDatabase();
  ~CFcsMethodDatabase();
  CFcsMethodDatabase(const CFcsMethodDatabase&) = delete;
  CFcsMethodDatabase& operator=(const CFcsMethodDatabase&) = delete;

  void SetSession(IFcsControllerLink* session) { m_session = session; }
  IFcsControllerLink* GetSession() const { return m_session; }

  // The database file's path; FALSE when memory runs out.
  static BOOL GetMethodDatabasePath(CSafeString& path);
  // TRUE when a file is at the path or was written there from the carried
  // database ("Internal program error loading database resource." and
  // nothing left behind when it cannot be).
  static BOOL EnsureDatabaseFile(const char* path);
  // Opens the database (writing it out first when it is missing) and
  // upgrades it.
  BOOL OpenMethodDatabase();
  BOOL IsOpen() const;
  void Close() { m_access.Close(); }
  // The open database, or null; its access object.
  CDaoDatabase* Database() const { return m_access.Database(); }
  CDaoDatabaseAccess& Access() { return m_access; }
  // Adds the columns older files lack (and drops the two they had instead);
  // FALSE after the report when a column cannot be tested or added.
  BOOL UpgradeMethodDatabase();

  // The lists (null after the report when the database or the table
  // cannot be opened; each call tries again).
  CFcsMeasureParameters* EnsureMethodList();
  CFcsSampleCarrier* EnsureSampleCarrierList();
  CFcsBeamPath* EnsureBeamPathList();
  CFcsMeasureParameters* GetMethodList() const { return m_methods.get(); }

  // TRUE (after its message) when methods use the current beam path, when
  // the check cannot be made, or when the database is not open.
  BOOL CheckBeamPathInUse();
  // The methods that use the current beam path, one a line; empty when none.
  BOOL ListMethodsUsingTheBeamPath(CSafeString& names);
  // Copies the parameters into the method list and saves it as a method
  // (asking before an existing one is replaced).
  BOOL SaveParametersAsMethod(CFcsMeasureParameters& parameters);
  // The other carriers that stand for the same carrier: the session's
  // current parameters' carrier, then the method list's; null past them.
  CFcsSampleCarrier* GetSampleCarrierInstance(int index) override;
  // Gives up the lists and closes the database.
  void ReleaseAll();

  // The automation face, made on the first request, with a reference for
  // the caller; null when memory runs out.
  IDispatch* GetAutomationObject();

 private:
  CDaoDatabaseAccess m_access;
  std::unique_ptr<CFcsMeasureParameters> m_methods;
  FcsPartPtr<CFcsSampleCarrier> m_carriers;
  FcsPartPtr<CFcsBeamPath> m_beamPaths;
  IFcsControllerLink* m_session = nullptr;
  COleFcsMethodDatabase* m_face = nullptr;
};
