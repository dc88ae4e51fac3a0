#include "fcs/display/objects/FcsBeamPath.h"

#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/objects/FcsArchiveEntries.h"

BOOL CFcsBeamPath::SetEntryName(LONG entry, const char* name) {
  FcsDetectorRecord* detector = m_detectors.GetRecord(entry);
  return detector && detector->Name.Assign(name);
}

BOOL CFcsBeamPath::GetEntryName(LONG entry, CSafeString& name) const {
  name.Empty();
  const FcsDetectorRecord* detector = m_detectors.GetRecord(entry);
  return detector && name.Assign(detector->Name);
}

BOOL CFcsBeamPath::SetPinholePositions(LONG detector, double x, double y, double z) {
  FcsDetectorRecord* record = m_detectors.GetRecord(detector);
  if (!record) return FALSE;
  record->PinholePositionX = x;
  record->PinholePositionY = y;
  record->PinholePositionZ = z;
  return TRUE;
}

namespace {

// One list block of the beam path: each entry ends with the placeholder row.
template <class Record, class Entry>
BOOL ExchangeList(CParameterArchive& archive, const char* listName, const char* entryName, CRecordArray<Record>& list,
                  Entry exchangeEntry) {
  return ExchangeRecordList(archive, listName, entryName, 0x10000, list,
                            [&](Record& record, LONG) { return exchangeEntry(record) && ExchangeReservedSix(archive); });
}

}  // namespace

BOOL CFcsBeamPath::CopyFrom(const CFcsBeamPath& source) {
  if (&source == this) return TRUE;
  m_pinholeAdjustment = source.m_pinholeAdjustment;
  return m_name.Assign(source.m_name) && m_detectors.CopyFrom(source.m_detectors) &&
         m_attenuators.CopyFrom(source.m_attenuators) && m_beamSplitters.CopyFrom(source.m_beamSplitters) &&
         m_collimators.CopyFrom(source.m_collimators);
}

BOOL CFcsBeamPath::Serialize(CParameterArchive& archive) {
  LONG version = 0x10000;
  if (!archive.BeginBlock("BeamPath", version) || !archive.ExchangeString("BeamPathName", m_name) ||
      !ExchangeArchiveDate(archive, "PinholeAdjustment", m_pinholeAdjustment) || !ExchangeReservedSix(archive))
    return FALSE;
  const BOOL lists =
      ExchangeList(archive, "Detectors", "Detector", m_detectors,
                   [&](FcsDetectorRecord& d) {
                     return archive.ExchangeString("DetectorName", d.Name) &&
                            archive.ExchangeString("DetectorPinholeName", d.PinholeName) &&
                            archive.ExchangeDouble("DetectorPinholeDiameter", d.PinholeDiameter, 0, 1e6, "\xC2\xB5m") &&
                            archive.ExchangeDouble("DetectorPinholePositionX", d.PinholePositionX, 0, 1.0, nullptr) &&
                            archive.ExchangeDouble("DetectorPinholePositionY", d.PinholePositionY, 0, 1.0, nullptr) &&
                            archive.ExchangeDouble("DetectorPinholePositionZ", d.PinholePositionZ, 0, 1.0, nullptr) &&
                            archive.ExchangeString("DetectorFilterSet", d.FilterSet) &&
                            archive.ExchangeString("DetectorFilterName", d.FilterName);
                   }) &&
      ExchangeList(archive, "Attenuators", "Attenuator", m_attenuators,
                   [&](FcsAttenuatorRecord& a) {
                     ULONG acquire = static_cast<ULONG>(a.Acquire);
                     const BOOL ok = archive.ExchangeDouble("AttenuatorWavelength", a.Wavelength, 0, 1e9, "nm") &&
                                     archive.ExchangeDouble("AttenuatorRelativePower", a.RelativePower, 3, 1.0, nullptr) &&
                                     archive.ExchangeULong("AttenuatorInUse", acquire);
                     a.Acquire = static_cast<LONG>(acquire);
                     return ok;
                   }) &&
      ExchangeList(archive, "BeamSplitters", "BeamSplitter", m_beamSplitters,
                   [&](FcsBeamSplitterRecord& b) {
                     return archive.ExchangeString("BeamSplitterFilterSet", b.FilterSet) &&
                            archive.ExchangeString("BeamSplitterFilterName", b.Filter);
                   }) &&
      m_collimators.Exchange(archive, "Collimators");
  return lists && archive.EndBlock();
}
