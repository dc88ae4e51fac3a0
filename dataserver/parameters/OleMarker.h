/*
 * Declares a marker as four texts with locked accessors, plus the methods that copy, store and
 * send them. Only the sending half of the record methods is overridden here: a marker fills and
 * sets its record but declares no way to take one back. Changing a trigger therefore goes from the
 * object to the controller, not the other way.
 */
#pragma once
// COleMarker: a named trigger signal that marks events during a time
// series; a row of "Markers" and an 8-byte record in the scan controller.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleRecordingItems.h"

class COleMarker : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleMarker, IOleMarker> {
  YREL_PARAMETER_AUTOMATION(COleMarker, IOLEMARKER_MEMBERS)

 public:
  explicit COleMarker(COleCollectionCommandTarget* owner = nullptr);

  CSafeString GetName() { return Get(m_name); }
  void SetName(const char* v) { SetString(m_name, v); }
  CSafeString GetDescription() { return Get(m_description); }
  void SetDescription(const char* v) { SetString(m_description, v); }
  CSafeString GetTriggerIn() { return Get(m_triggerIn); }
  void SetTriggerIn(const char* v) { SetString(m_triggerIn, v); }
  CSafeString GetTriggerOut() { return Get(m_triggerOut); }
  void SetTriggerOut(const char* v) { SetString(m_triggerOut, v); }

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  BOOL SendToHardware() override;
  BOOL AddToHardware() override;
  void Detach() override;
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

 protected:
  // Writes trigger numbers only; name and description never reach the controller through this
  // record.
  void FillRecord(BYTE* record) const override;
  HRESULT SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) override;

 private:
  // The triggers are kept as text, so the row stores names; they become numbers when the record is
  // filled.
  CSafeString m_description, m_name, m_triggerIn, m_triggerOut;
};
