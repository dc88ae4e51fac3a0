#pragma once
// CFcsBeamPath: the FCS beam path of a method: its detectors (pinhole name,
// diameter and drive positions, emission filter set and filter), the
// attenuators (laser lines: wavelength in metres, relative power, acquire
// flag), the beam splitters (filter set and filter) and the collimators
// (name and position), each a record list.
//
// Owner: its measure parameters. Threads: one thread at a time.
#include "dataserver/foundation/RecordArray.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsMethodRecords.h"

class CParameterArchive;

class CFcsBeamPath {
 public:
  CSafeString m_name;
  double m_pinholeAdjustment = 0;  // date of the last automatic pinhole adjustment
  CRecordArray<FcsDetectorRecord> m_detectors;
  CRecordArray<FcsAttenuatorRecord> m_attenuators;
  CRecordArray<FcsBeamSplitterRecord> m_beamSplitters;
  CRecordArray<FcsCollimatorRecord> m_collimators;

  // The entries are the detection channels (detector index from 0).
  LONG GetEntryCount() const { return m_detectors.GetSize(); }
  BOOL SetEntryCount(LONG count) { return m_detectors.SetCount(count); }
  BOOL SetEntryName(LONG entry, const char* name);
  // FALSE when there is no such detection channel.
  BOOL GetEntryName(LONG entry, CSafeString& name) const;
  // The pinhole drive positions of a detector (after an adjustment).
  BOOL SetPinholePositions(LONG detector, double x, double y, double z);

  BOOL CopyFrom(const CFcsBeamPath& source);
  // The block "BeamPath" of the method archive.
  BOOL Serialize(CParameterArchive& archive);
};
