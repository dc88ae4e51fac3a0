#pragma once
// COleDataChannel: one image channel a track produces, with its colour,
// sample type, image memory index and, for ratio, reference and unmixing
// channels, the calculation that makes it from other channels; a row of
// "DataChannels" and a 458-byte record in the scan controller.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "dataserver/parameters/ParameterAutomation.h"
#include "interfaces/dataserver/IOleChannels.h"
#include "interfaces/scan/ScanParameterTypes.h"

class COleDataChannel : public COleAndDatabaseCommandTarget, public AfxInterfacePart<COleDataChannel, IOleDataChannel> {
  YREL_PARAMETER_AUTOMATION(COleDataChannel, IOLEDATACHANNEL_MEMBERS)

 public:
  static constexpr int kSpectrumLength = 32;

  explicit COleDataChannel(COleCollectionCommandTarget* owner = nullptr);

  YREL_STRING_PROPERTY(Name, m_name)
  YREL_STRING_PROPERTY(RatioChannel1, m_ratioChannel1)
  YREL_STRING_PROPERTY(RatioChannel2, m_ratioChannel2)
  YREL_LONG_PROPERTY(MMFIndex, m_memoryIndex)
  YREL_LONG_PROPERTY(ColorRef, m_color)
  YREL_LONG_PROPERTY(SampleType, m_sampleType)
  YREL_LONG_PROPERTY(BitsPerSample, m_bitsPerSample)
  YREL_LONG_PROPERTY(RatioType, m_ratioType)
  YREL_LONG_PROPERTY(RatioTrack1, m_ratioTrack1)
  YREL_LONG_PROPERTY(RatioTrack2, m_ratioTrack2)
  YREL_FLAG_PROPERTY(Acquire, m_acquire)
  double GetRatioConstant(int n) { return n >= 1 && n <= 6 ? Get(m_constants[n - 1]) : 0.0; }
  void SetRatioConstant(int n, double value) {
    if (n >= 1 && n <= 6) SetDouble(m_constants[n - 1], value);
  }
  // The first-images fields of the two sources: used or not, and how many.
  short GetRatioUseFirstImages(int source);
  void SetRatioUseFirstImages(int source, short use);
  long GetRatioNumberFirstImages(int source);
  void SetRatioNumberFirstImages(int source, long number);
  // The signed field itself (n > 0 used with n images, else unused remembering 1 - n).
  long GetStoredRatioFirstImages(int source) {
    long* field = FirstImages(source);
    return field ? Get(*field) : 0;
  }
  CSafeString GetDyeName() { return Get(m_dyeName); }
  void SetDyeName(const char* value) { SetMarked(m_dyeName, value); }
  CSafeString GetDyeFolder() { return Get(m_dyeFolder); }
  void SetDyeFolder(const char* value) { SetMarked(m_dyeFolder, value); }
  double GetUnmixGain() { return Get(m_unmixGain); }
  void SetUnmixGain(double value) { SetMarked(m_unmixGain, value); }
  double GetUnmixOffset() { return Get(m_unmixOffset); }
  void SetUnmixOffset(double value) { SetMarked(m_unmixOffset, value); }
  // Set when the dye or the unmixing values changed since the row was read.
  BOOL DyeOrUnmixingChanged() { return Get(m_changed); }
  void ClearDyeOrUnmixingChanged() { Lock(); m_changed = FALSE; Unlock(); }

  // count is limited to 0..32; the entries behind it become -1 (unused).
  void SetSpectrum(const double* values, int count);
  BOOL HasSpectrum();
  double SpectrumAt(int i) { return i >= 0 && i < kSpectrumLength ? Get(m_spectrum[i]) : -1.0; }
  // 34 numbers: the spectrum, then unmixing gain and offset.
  BOOL FormatSpectrum(CSafeString& text);
  void ParseSpectrum(const char* text);

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  BOOL SendToHardware() override { return SendRecord(yrel::scan::kDataChannelRecordSize); }
  // Only an unmixing channel takes values back.
  BOOL ReceiveFromHardware() override;
  BOOL AddToHardware() override;
  void Detach() override;
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopyParameters(const COleAndDatabaseCommandTarget* source) override;
  BOOL CopySettings(const COleAndDatabaseCommandTarget* source) override;
  BOOL ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long version, long parentId) override;
  BOOL WriteRecord(CDaoDatabaseAccess* access, long version, long parentId) override;

  long m_id = 0;
  long m_trackId = 0;

 protected:
  void FillRecord(BYTE* record) const override;
  BOOL TakeRecord(const BYTE* record) override;
  HRESULT SetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT record) override;
  HRESULT GetRecord(IOldRastrion* rastrion, const HardwareAddress& address, VARIANT* record) override;

 private:
  void SetMarked(CSafeString& field, const char* value);
  void SetMarked(double& field, double value);
  long* FirstImages(int source) { return source == 1 ? &m_firstImages1 : source == 2 ? &m_firstImages2 : nullptr; }
  void CopyCalculation(const COleDataChannel& from);

  CSafeString m_name, m_ratioChannel1, m_ratioChannel2, m_dyeName, m_dyeFolder;
  long m_memoryIndex = 0;
  long m_color = 0x00FFFFFF;
  long m_sampleType = 1;
  long m_bitsPerSample = 8;
  long m_ratioType = eRatioInvalid;
  long m_ratioTrack1 = 0, m_ratioTrack2 = 0;
  // n > 0: the first n images are used; n <= 0: not used, remembering 1 - n.
  long m_firstImages1 = 0, m_firstImages2 = 0;
  double m_spectrum[kSpectrumLength];
  double m_constants[6] = {0, 0, 1.0, 0, 1.0, 0};
  double m_unmixGain = 1.0, m_unmixOffset = 0;
  long m_acquire = 1;
  BOOL m_changed = FALSE;
};
