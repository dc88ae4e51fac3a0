/*
 * Holds a laser id, a power and an on flag behind locked accessors, and declares how they are
 * copied and stored. It overrides none of the record methods that its sibling items use for the
 * controller.
 */
#pragma once
// COleLaser: which laser a recording uses at which power; a row of
// "Lasers" only (the scan controller keeps no laser records).
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleRecordingItems.h"

class COleLaser : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleLaser, IOleLaser> {
  YREL_PARAMETER_AUTOMATION(COleLaser, IOLELASER_MEMBERS)

 public:
  explicit COleLaser(COleCollectionCommandTarget* owner = nullptr);

  CSafeString GetIdAvailableLaser() { return Get(m_laserId); }
  void SetIdAvailableLaser(const char* v) { SetString(m_laserId, v); }
  double GetPower() { return Get(m_power); }
  void SetPower(double v) { SetDouble(m_power, v); }
  // Automation expects -1 for true, while the field holds 1; the setter turns any nonzero value
  // into 1, so both forms are accepted.
  short GetAcquire() { return Get(m_acquire) ? -1 : 0; }
  void SetAcquire(short v) { SetLong(m_acquire, v ? 1 : 0); }

  // A laser has no separate name: lookups by name compare the laser id.
  BOOL HasName(const char* name) const override { return NameMatches(m_laserId, name); }
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

 private:
  CSafeString m_laserId;
  double m_power = 0.0;  // as the laser's power setting
  // Off at the start, so a new laser is not written to the database until it is switched on.
  long m_acquire = 0;
};
