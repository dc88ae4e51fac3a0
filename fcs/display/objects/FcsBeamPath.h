#pragma once
// CFcsBeamPath: the FCS beam path of a method: its detectors (pinhole name,
// diameter and drive positions, emission filter set and filter), the
// attenuators (laser lines: wavelength in metres, relative power, acquire
// flag), the beam splitters (filter set and filter) and the collimators
// (name and position), each a record list.
//
// Bound to a row of "FcsBeamPath" (Open), it loads the four lists from
// their detail tables on first use after every Refresh, and its setters
// write through: a value to its column of the entry's detail row, a count
// to the number of detail rows. Writing is allowed on a beam path the
// method database handed out, or one whose owner hands out a controller;
// elsewhere it is refused with its message. While the owner hands out a
// controller, every value loaded or written is also sent to it, so that
// the hardware follows the beam path.
//
// Owner: its measure parameters, or the method database. Threads: one
// thread at a time.
#include "dataserver/foundation/RecordArray.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsMethodRecords.h"
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"

class CParameterArchive;
struct IDispatch;
namespace yrel::fcs {
class CFcsControllerDriver;
}

// The four lists of a beam path, in load order.
enum FcsBeamPathList { kFcsDetectors, kFcsAttenuators, kFcsBeamSplitters, kFcsCollimators, kFcsBeamPathLists };

class CFcsBeamPath : public CFcsDatabaseCommandTarget {
  DECLARE_DYNCREATE(CFcsBeamPath)

 public:
  CFcsBeamPath();
  ~CFcsBeamPath() override;

  // ---- the bound row ----
  void SetOwner(IFcsMethodPartOwner* owner) { m_owner = owner; }
  void SetHandedOutByMethodDatabase(BOOL handedOut) { m_fromMethodDatabase = handedOut; }
  // Closes the detail record sets; the lists load again on their next use
  // (at once without a controller-handing owner).
  BOOL Refresh() override;
  // Loads every list whose detail record set is closed; a row that is gone
  // gives four empty lists. FALSE (lists empty) after the report.
  BOOL Load();
  const CSafeString& GetName() { return ReadString(m_name, "IDBeamPath"); }
  double GetPinholeAdjustment() { return ReadDate(m_pinholeAdjustment, "PinholeAdjustment"); }
  // The name after NormalizeName; the detail rows follow the key.
  BOOL SetName(const char* name);
  BOOL SetPinholeAdjustment(double date);
  // The list's count, loaded first; the setter makes the detail table hold
  // exactly that many rows of this beam path.
  LONG GetListCount(FcsBeamPathList list);
  BOOL SetListCount(FcsBeamPathList list, LONG count);
  // A value of an entry by its column ("DetectorPinholeDiameter",
  // "CollimatorPosition" ...): stored in the entry and written to the
  // entry's detail row. An index outside the list or a column the list
  // lacks is reported and changes nothing.
  BOOL SetListValue(FcsBeamPathList list, LONG index, const char* column, const COleVariant& value);
  // The value of an entry (VT_EMPTY after the report when there is none).
  COleVariant GetListValue(FcsBeamPathList list, LONG index, const char* column);

  CSafeString m_name;
  double m_pinholeAdjustment;  // date of the last automatic pinhole adjustment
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

  // The automation face, made on the first request, with a reference for
  // the caller; null when memory runs out. It is detached when the object
  // goes.
  IDispatch* GetAutomationObject();

  // The source's values as it holds them in memory; nothing is written.
  // With an owner's controller the light is off while the lists change.
  BOOL CopyFrom(const CFcsBeamPath& source);
  // The whole beam path as it is in memory to the owner's controller (FALSE
  // without one), with the light off meanwhile.
  BOOL TransferToController();
  BOOL TransferTo(const yrel::fcs::CFcsControllerDriver& controller) const;
  // The block "BeamPath" of the method archive.
  BOOL Serialize(CParameterArchive& archive);

 protected:
  BOOL HandOverToClients() override;

 private:
  class COleFcsBeamPath* m_face = nullptr;
  BOOL CanWrite();
  void MarkModified();
  // How the list's load ended (a ListLoad of the implementation).
  int LoadList(FcsBeamPathList list, const yrel::fcs::CFcsControllerDriver* controller);
  LONG GetListSize(FcsBeamPathList list) const;
  void EmptyLists();
  BOOL ResizeDetailRows(FcsBeamPathList list, LONG count);

  CDaoDatabaseAccess m_details[kFcsBeamPathLists];
  IFcsMethodPartOwner* m_owner = nullptr;
  BOOL m_fromMethodDatabase = FALSE;
};
