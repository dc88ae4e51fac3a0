#include "dataserver/parameters/OleDataChannel.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/parameters/RecordLayout.h"
#include "dataserver/parameters/RecordingDatabaseVersion.h"

COleDataChannel::COleDataChannel(COleCollectionCommandTarget* owner) : COleAndDatabaseCommandTarget(owner) {
  std::fill(std::begin(m_spectrum), std::end(m_spectrum), -1.0);
}

short COleDataChannel::GetRatioUseFirstImages(int source) {
  long* field = FirstImages(source);
  return field && Get(*field) > 0 ? -1 : 0;
}

void COleDataChannel::SetRatioUseFirstImages(int source, short use) {
  long* field = FirstImages(source);
  if (field == nullptr) return;
  Lock();
  if ((*field > 0) != (use != 0)) {
    *field = 1 - *field;
    SendToHardware();
  }
  Unlock();
}

long COleDataChannel::GetRatioNumberFirstImages(int source) {
  long* field = FirstImages(source);
  if (field == nullptr) return 0;
  long value = Get(*field);
  return value >= 1 ? value : 1 - value;
}

void COleDataChannel::SetRatioNumberFirstImages(int source, long number) {
  long* field = FirstImages(source);
  if (field == nullptr) return;
  Lock();
  SetLong(*field, *field > 0 ? number : 1 - number);
  Unlock();
}

void COleDataChannel::SetMarked(CSafeString& field, const char* value) {
  Lock();
  bool changed = std::strcmp(field, value ? value : "") != 0;
  SetString(field, value);
  if (changed) m_changed = TRUE;
  Unlock();
}

void COleDataChannel::SetMarked(double& field, double value) {
  Lock();
  double before = field;
  SetDouble(field, value);
  if (field != before) m_changed = TRUE;
  Unlock();
}

void COleDataChannel::SetSpectrum(const double* values, int count) {
  count = std::clamp(count, 0, kSpectrumLength);
  if (values == nullptr) count = 0;
  Lock();
  for (int i = 0; i < kSpectrumLength; ++i) m_spectrum[i] = i < count ? values[i] : -1.0;
  Unlock();
}

BOOL COleDataChannel::HasSpectrum() {
  Lock();
  bool any = std::any_of(std::begin(m_spectrum), std::end(m_spectrum), [](double v) { return v >= 0; });
  Unlock();
  return any;
}

BOOL COleDataChannel::FormatSpectrum(CSafeString& text) {
  Lock();
  text.Empty();
  BOOL ok = TRUE;
  for (int i = 0; i < kSpectrumLength + 2 && ok; ++i) {
    double v = i < kSpectrumLength ? m_spectrum[i] : i == kSpectrumLength ? m_unmixGain : m_unmixOffset;
    ok = text.AppendFormat(i == 0 ? "%.4lf" : " %.4lf", v) ? TRUE : FALSE;
  }
  Unlock();
  return ok;
}

void COleDataChannel::ParseSpectrum(const char* text) {
  Lock();
  std::fill(std::begin(m_spectrum), std::end(m_spectrum), -1.0);
  const char* p = text ? text : "";
  for (int i = 0; i < kSpectrumLength + 2; ++i) {
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p) break;
    p = end;
    if (i < kSpectrumLength)
      m_spectrum[i] = v;
    else if (i == kSpectrumLength)
      m_unmixGain = v;
    else
      m_unmixOffset = v;
  }
  Unlock();
}

void COleDataChannel::FillRecord(BYTE* record) const {
  PutText(record, m_name);
  PutLong(record, 50, m_ratioType);
  if (m_ratioType == eRatioUnmix)
    for (int i = 0; i < kSpectrumLength; ++i) PutDouble(record, 54 + 8 * i, m_spectrum[i]);
  else
    for (int i = 0; i < 6; ++i) PutDouble(record, 54 + 8 * i, m_constants[i]);
  PutDouble(record, 310, m_unmixGain);
  PutDouble(record, 318, m_unmixOffset);
  PutText(record + 326, m_ratioChannel1);
  PutText(record + 376, m_ratioChannel2);
  PutLong(record, 426, m_ratioTrack1);
  PutLong(record, 430, m_ratioTrack2);
  PutLong(record, 434, m_firstImages1);
  PutLong(record, 438, m_firstImages2);
  PutLong(record, 442, m_memoryIndex);
  PutLong(record, 446, m_bitsPerSample);
  PutLong(record, 450, m_sampleType);
  PutLong(record, 454, m_acquire);
}

BOOL COleDataChannel::TakeRecord(const BYTE* record) {
  m_unmixGain = DoubleAt(record, 310);
  m_unmixOffset = DoubleAt(record, 318);
  return TRUE;
}

BOOL COleDataChannel::ReceiveFromHardware() {
  if (Get(m_ratioType) != eRatioUnmix) return TRUE;
  return ReceiveRecord(yrel::scan::kDataChannelRecordSize);
}

HRESULT COleDataChannel::SetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT record) {
  return rastrion->DataChannelSet(a[HardwareAddress::kTrack], a[HardwareAddress::kDataChannel], record);
}

HRESULT COleDataChannel::GetRecord(IOldRastrion* rastrion, const HardwareAddress& a, VARIANT* record) {
  return rastrion->DataChannelGet(a[HardwareAddress::kTrack], a[HardwareAddress::kDataChannel], record);
}

BOOL COleDataChannel::AddToHardware() {
  HardwareAddress address;
  IOldRastrion* rastrion = GetHardwareInterface(address);
  LONG index = -1;
  return rastrion != nullptr && SUCCEEDED(rastrion->DataChannelAdd(address[HardwareAddress::kTrack], &index)) &&
         index >= 0;
}

void COleDataChannel::Detach() {
  HardwareAddress a;
  if (IOldRastrion* rastrion = GetHardwareInterface(a)) {
    short ok = 0;
    rastrion->DataChannelDelete(a[HardwareAddress::kTrack], a[HardwareAddress::kDataChannel], &ok);
  }
  COleAndDatabaseCommandTarget::Detach();
}

void COleDataChannel::CopyCalculation(const COleDataChannel& from) {
  m_sampleType = from.m_sampleType;
  m_ratioType = from.m_ratioType;
  std::copy(std::begin(from.m_constants), std::end(from.m_constants), m_constants);
  m_firstImages1 = from.m_firstImages1;
  m_firstImages2 = from.m_firstImages2;
  m_unmixGain = from.m_unmixGain;
  m_unmixOffset = from.m_unmixOffset;
  std::copy(std::begin(from.m_spectrum), std::end(from.m_spectrum), m_spectrum);
}

BOOL COleDataChannel::CopyParameters(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleDataChannel*>(source);
  if (from == nullptr) return FALSE;
  if (from == this) return TRUE;
  CopyCalculation(*from);
  m_memoryIndex = from->m_memoryIndex;
  m_bitsPerSample = from->m_bitsPerSample;
  m_ratioTrack1 = from->m_ratioTrack1;
  m_ratioTrack2 = from->m_ratioTrack2;
  m_acquire = from->m_acquire;
  return m_name.Assign(from->m_name) && m_ratioChannel1.Assign(from->m_ratioChannel1) &&
         m_ratioChannel2.Assign(from->m_ratioChannel2) && m_dyeName.Assign(from->m_dyeName) &&
         m_dyeFolder.Assign(from->m_dyeFolder);
}

COleAndDatabaseCommandTarget* COleDataChannel::Assign(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleDataChannel*>(source);
  if (from != nullptr && CopyParameters(source)) m_color = from->m_color;
  return this;
}

BOOL COleDataChannel::CopySettings(const COleAndDatabaseCommandTarget* source) {
  auto* from = dynamic_cast<const COleDataChannel*>(source);
  if (from == nullptr) return FALSE;
  if (from == this) return TRUE;
  CopyCalculation(*from);
  return m_name.Assign(from->m_name) && m_dyeName.Assign(from->m_dyeName) && m_dyeFolder.Assign(from->m_dyeFolder);
}

BOOL COleDataChannel::ReadRecord(BOOL& ok, CDaoDatabaseAccess* access, long v, long parentId) {
  ok = FALSE;
  if (access == nullptr) return FALSE;
  Lock();
  m_dyeName.Empty();
  m_dyeFolder.Empty();
  std::fill(std::begin(m_spectrum), std::end(m_spectrum), -1.0);
  ok = access->GetFieldLong(m_memoryIndex, "MMF Index", 0, LONG_MIN, LONG_MAX) &
       access->GetFieldLong(m_color, "ColorRef", 0, LONG_MIN, LONG_MAX) &
       access->GetFieldLong(m_id, "IDDataChannel", 0, LONG_MIN, LONG_MAX);
  if (v < MakeDatabaseVersion(1, 7)) {
    m_acquire = 1;
    m_ratioType = eRatioInvalid;
  } else {
    BOOL acquire = TRUE;
    ok &= access->GetFieldBool(acquire, "Acquire", TRUE) &
          access->GetFieldLong(m_ratioType, "RatioType", eRatioInvalid, eRatioInvalid, eRatioUnmix);
    m_acquire = acquire ? 1 : 0;
  }
  if (m_ratioType > eRatioInvalid) {
    ok &= access->GetFieldLong(m_ratioTrack1, "RatioTrack1", 0, LONG_MIN, LONG_MAX) &
          access->GetFieldLong(m_ratioTrack2, "RatioTrack2", 0, LONG_MIN, LONG_MAX) &
          access->GetFieldString(m_ratioChannel1, "RatioChannel1", "Ch1") &
          access->GetFieldString(m_ratioChannel2, "RatioChannel2", "Ch1") &
          access->GetFieldDouble(m_constants[0], "RatioConstant1", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_constants[1], "RatioConstant2", 0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_constants[2], "RatioConstant3", 1.0, -DBL_MAX, DBL_MAX) &
          access->GetFieldDouble(m_constants[3], "RatioConstant4", 0, -DBL_MAX, DBL_MAX);
    if (v < MakeDatabaseVersion(3, 1)) {
      m_constants[4] = 1.0;
      m_constants[5] = 0;
      m_firstImages1 = m_firstImages2 = -1;
    } else {
      CSafeString spectrum;
      ok &= access->GetFieldDouble(m_constants[4], "RatioConstant5", 1.0, -DBL_MAX, DBL_MAX) &
            access->GetFieldDouble(m_constants[5], "RatioConstant6", 0, -DBL_MAX, DBL_MAX) &
            access->GetFieldLong(m_firstImages1, "FirstImages1", -1, LONG_MIN, LONG_MAX) &
            access->GetFieldLong(m_firstImages2, "FirstImages2", -1, LONG_MIN, LONG_MAX) &
            access->GetFieldString(spectrum, "Spectrum", "");
      ParseSpectrum(spectrum);
    }
  } else {
    m_ratioTrack1 = m_ratioTrack2 = 0;
    m_ratioChannel1.Assign("Ch1");
    m_ratioChannel2.Assign("Ch1");
    const double defaults[6] = {0, 0, 1.0, 0, 1.0, 0};
    std::copy(std::begin(defaults), std::end(defaults), m_constants);
    m_firstImages1 = m_firstImages2 = -1;
  }
  // Every channel keeps its dye, ordinary ones too.
  if (v >= MakeDatabaseVersion(3, 1)) {
    access->GetFieldString(m_dyeName, "DyeName", "");
    access->GetFieldString(m_dyeFolder, "DyeFolder", "");
  }
  m_unmixGain = m_constants[4];
  m_unmixOffset = m_constants[5];
  ok &= access->GetFieldString(m_name, "Name", "");
  if (v >= MakeDatabaseVersion(1, 4))
    ok &= access->GetFieldLong(m_sampleType, "SampleType", 1, LONG_MIN, LONG_MAX) &
          access->GetFieldLong(m_bitsPerSample, "BitsPerSample", 8, LONG_MIN, LONG_MAX);
  m_trackId = parentId;
  m_changed = FALSE;
  Unlock();
  return TRUE;
}

BOOL COleDataChannel::WriteRecord(CDaoDatabaseAccess* access, long, long parentId) {
  if (access == nullptr || !access->AddNew()) return FALSE;
  if (!access->SetFieldLong(parentId, "IDTrack")) return FALSE;
  Lock();
  CSafeString spectrum;
  BOOL ok = FormatSpectrum(spectrum);
  bool unmix = m_ratioType == eRatioUnmix;
  ok &= access->SetFieldLong(m_memoryIndex, "MMF Index") & access->SetFieldLong(m_color, "ColorRef") &
        access->SetFieldString(m_name, "Name") & access->SetFieldLong(m_sampleType, "SampleType") &
        access->SetFieldLong(m_bitsPerSample, "BitsPerSample") & access->SetFieldBool(m_acquire != 0, "Acquire") &
        access->SetFieldLong(m_ratioType, "RatioType") & access->SetFieldLong(m_ratioTrack1, "RatioTrack1") &
        access->SetFieldLong(m_ratioTrack2, "RatioTrack2") & access->SetFieldString(m_ratioChannel1, "RatioChannel1") &
        access->SetFieldString(m_ratioChannel2, "RatioChannel2") &
        access->SetFieldDouble(m_constants[0], "RatioConstant1") &
        access->SetFieldDouble(m_constants[1], "RatioConstant2") &
        access->SetFieldDouble(m_constants[2], "RatioConstant3") &
        access->SetFieldDouble(m_constants[3], "RatioConstant4") &
        access->SetFieldDouble(unmix ? m_unmixGain : m_constants[4], "RatioConstant5") &
        access->SetFieldDouble(unmix ? m_unmixOffset : m_constants[5], "RatioConstant6") &
        access->SetFieldLong(m_firstImages1, "FirstImages1") & access->SetFieldLong(m_firstImages2, "FirstImages2") &
        access->GetFieldLong(m_id, "IDDataChannel", 0, LONG_MIN, LONG_MAX) &
        access->SetFieldString(m_dyeName, "DyeName") & access->SetFieldString(m_dyeFolder, "DyeFolder") &
        access->SetFieldString(spectrum, "Spectrum");
  m_trackId = parentId;
  Unlock();
  return access->Update() && ok;
}
