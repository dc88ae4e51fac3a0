/*
 * Declares an item that lives in a track's collection and mirrors its fields to a row and a
 * controller record. A property setter stores a changed value under the recording's lock and sends
 * it, which comes back to FillRecord and SetRecord here. Receiving runs through GetRecord and
 * TakeRecord and leaves the name as it was.
 */
#pragma once
// COleBeamSplitter: a dichroic filter set in a track's beam path; a row of
// "BeamSplitters" and a 100-byte record (the two identifiers, not the name).
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleChannels.h"

class COleBeamSplitter : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleBeamSplitter, IOleBeamSplitter> {
  YREL_PARAMETER_AUTOMATION(COleBeamSplitter, IOLEBEAMSPLITTER_MEMBERS)

 public:
  explicit COleBeamSplitter(COleCollectionCommandTarget* owner = nullptr);

  YREL_STRING_PROPERTY(IDAvailableFilterSet, m_filterSet)
  YREL_STRING_PROPERTY(IDPotentialFilter, m_potentialFilter)
  YREL_STRING_PROPERTY(Name, m_name)

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  // The size has to cover both 50-byte fields, since FillRecord writes at offsets 0 and 50.
  BOOL SendToHardware() override { return SendRecord(yrel::scan::kBeamSplitterRecordSize); }
  BOOL ReceiveFromHardware() override { return ReceiveRecord(yrel::scan::kBeamSplitterRecordSize); }
  BOOL AddToHardware() override;
  void Detach() override;
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

  // Row keys, 0 until ReadRecord or WriteRecord sets them. The copy methods leave them alone, so a
  // copy does not take over its source's row.
  long m_id = 0;
  long m_trackId = 0;

 protected:
  void FillRecord(BYTE* record) const override;
  BOOL TakeRecord(const BYTE* record) override;
  HRESULT SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) override;
  HRESULT GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) override;

 private:
  CSafeString m_filterSet, m_potentialFilter, m_name;
};
