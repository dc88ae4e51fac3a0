#pragma once
// COleIlluminationChannel: one laser line that excites the sample in a
// track; a row of "IlluminationChannels" and an 86-byte record in the scan
// controller. Wavelengths in metres; powers as the laser's setting, plain,
// at the first image and at the last image of a stack.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleChannels.h"

class COleIlluminationChannel : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleIlluminationChannel, IOleIlluminationChannel> {
  YREL_PARAMETER_AUTOMATION(COleIlluminationChannel, IOLEILLUMINATIONCHANNEL_MEMBERS)

 public:
  explicit COleIlluminationChannel(COleCollectionCommandTarget* owner = nullptr);

  YREL_STRING_PROPERTY(Name, m_name)
  YREL_STRING_PROPERTY(DetectionChannelName, m_detectionChannelName)
  YREL_DOUBLE_PROPERTY(Power, m_power)
  YREL_DOUBLE_PROPERTY(PowerABC1, m_powerFirst)
  YREL_DOUBLE_PROPERTY(PowerABC2, m_powerLast)
  YREL_DOUBLE_PROPERTY(Wavelength, m_wavelength)
  YREL_FLAG_PROPERTY(Acquire, m_acquire)

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  BOOL SendToHardware() override { return SendRecord(yrel::scan::kIlluminationChannelRecordSize); }
  BOOL ReceiveFromHardware() override { return ReceiveRecord(yrel::scan::kIlluminationChannelRecordSize); }
  BOOL AddToHardware() override;
  void Detach() override;
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

  long m_id = -1;
  long m_trackId = -1;

 protected:
  void FillRecord(BYTE* record) const override;
  BOOL TakeRecord(const BYTE* record) override;
  HRESULT SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) override;
  HRESULT GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) override;

 private:
  CSafeString m_name, m_detectionChannelName;
  double m_power = 0, m_powerFirst = 0, m_powerLast = 0, m_wavelength = 0;
  long m_acquire = 1;
};
