/*
 * Declares a timer whose accessors go through base-class helpers such as Get and SetString, while
 * its overrides plug it into the shared controller, copy and database routines. Those paths draw
 * on the same private members, so a new setting has to be added to the record, the copy methods
 * and the row code together.
 */
#pragma once
// COleTimer: a named time interval the scan controller switches to when a
// trigger arrives or a number of scans is reached; a row of "Timers" and a
// 28-byte record in the scan controller. Times in seconds.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleRecordingItems.h"

class COleTimer : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleTimer, IOleTimer> {
  YREL_PARAMETER_AUTOMATION(COleTimer, IOLETIMER_MEMBERS)

 public:
  explicit COleTimer(COleCollectionCommandTarget* owner = nullptr);

  CSafeString GetName() { return Get(m_name); }
  void SetName(const char* v) { SetString(m_name, v); }
  CSafeString GetDescription() { return Get(m_description); }
  void SetDescription(const char* v) { SetString(m_description, v); }
  CSafeString GetTriggerIn() { return Get(m_triggerIn); }
  void SetTriggerIn(const char* v) { SetString(m_triggerIn, v); }
  CSafeString GetTriggerOut() { return Get(m_triggerOut); }
  void SetTriggerOut(const char* v) { SetString(m_triggerOut, v); }
  double GetTimeInterval() { return Get(m_timeInterval); }
  void SetTimeInterval(double v) { SetDouble(m_timeInterval, v); }
  double GetActivationTime() { return Get(m_activationTime); }
  void SetActivationTime(double v) { SetDouble(m_activationTime, v); }
  long GetActivationNumber() { return Get(m_activationNumber); }
  void SetActivationNumber(long v) { SetLong(m_activationNumber, v); }

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  BOOL SendToHardware() override;
  BOOL ReceiveFromHardware() override;
  BOOL AddToHardware() override;
  void Detach() override;
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

 protected:
  // These four are the timer's share of a record transfer: FillRecord and TakeRecord convert
  // between members and bytes, while SetRecord and GetRecord exchange the bytes with the
  // controller entry the address selects.
  void FillRecord(BYTE* record) const override;
  BOOL TakeRecord(const BYTE* record) override;
  HRESULT SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) override;
  HRESULT GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) override;

 private:
  CSafeString m_name, m_description, m_triggerIn, m_triggerOut;
  // This default and the two below equal the fallbacks that ReadRecord passes for the same
  // columns. Change them together, or a new timer and one read with fallbacks will differ.
  double m_timeInterval = 1.0;
  double m_activationTime = -1.0;
  long m_activationNumber = -1;
};
