#pragma once
// CFcsSampleCarrier: where the samples of a measurement lie on the stage: a
// grid of Rows x Columns chambers (chamber (r, c) has index r x Columns +
// c) with a reference position and the gaps between rows and columns (all
// metres), a flag per chamber that says whether it holds a sample, and, as
// an alternative to the grid, a list of explicit stage positions with a
// usage flag each (KqvPositions).
//
// Bound to a row of "FcsSampleCarriers" (Open), its name, reference
// position and gaps read through before every get and write through on
// every set; rows, columns and the chamber flags travel as the row's
// "Rows", "Columns" and "SampleDistribution" (one byte per chamber). The
// explicit positions live in memory only. A carrier whose owner hands out a
// controller, and that the method database did not hand out, refuses
// writes of its name, grid and gaps with its message. Columns that cannot
// be read or written are reported.
//
// Owner: its measure parameters, or the method database. Threads: one
// thread at a time.
#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsRunParameters.h"
#include "fcs/display/objects/FcsDatabaseCommandTarget.h"
#include "platform/com/Variant.h"

class CParameterArchive;
class CFcsSampleCarrier;
struct IDispatch;

// Where a carrier the method database handed out finds the other carriers
// that may stand for the same one (the running measurement's, the current
// method's), by index from 0; null past the last.
class IFcsCarrierMirrors {
 public:
  virtual ~IFcsCarrierMirrors() = default;
  virtual CFcsSampleCarrier* GetSampleCarrierInstance(int index) = 0;
};

class CFcsSampleCarrier : public CFcsDatabaseCommandTarget, public IFcsCarrierLayout {
  DECLARE_DYNCREATE(CFcsSampleCarrier)

 public:
  CFcsSampleCarrier();
  ~CFcsSampleCarrier() override;

  // ---- the bound row ----
  void SetOwner(IFcsMethodPartOwner* owner) { m_owner = owner; }
  void SetHandedOutByMethodDatabase(BOOL handedOut) { m_fromMethodDatabase = handedOut; }
  void SetMirrors(IFcsCarrierMirrors* mirrors) { m_mirrors = mirrors; }
  // The name of the current row (empty without one); the rest is read
  // through when asked. Nothing is read for a controller-handing owner.
  BOOL Refresh() override;
  const CSafeString& GetName() { return ReadString(m_name, "IDSampleCarrier"); }
  BOOL SetName(const char* name);
  double ReadReferencePositionX() { return ReadDouble(m_referencePositionX, "ReferencePositionX"); }
  double ReadReferencePositionY() { return ReadDouble(m_referencePositionY, "ReferencePositionY"); }
  double ReadRowGap() { return ReadDouble(m_rowGap, "RowGap"); }
  double ReadColumnGap() { return ReadDouble(m_columnGap, "ColumnGap"); }
  BOOL WriteReferencePositionX(double x) { return WriteDouble(m_referencePositionX, x, "ReferencePositionX"); }
  BOOL WriteReferencePositionY(double y) { return WriteDouble(m_referencePositionY, y, "ReferencePositionY"); }
  BOOL WriteRowGap(double gap);
  BOOL WriteColumnGap(double gap);
  // Rows, columns and flags from the row: a shorter distribution sets the
  // first flags and leaves the others.
  BOOL ReadDistribution();
  // "Rows", "Columns" and "SampleDistribution" of the row.
  BOOL WriteDistribution();
  // A new grid (its flags cleared when the chamber count changes), written.
  BOOL WriteRows(LONG rows);
  BOOL WriteColumns(LONG columns);
  // One chamber's flag, written; an index outside the grid changes nothing.
  BOOL WriteSampleInChamber(LONG chamber, BOOL sample);

  struct Position {
    double x = 0, y = 0, z = 0;  // metres
    LONG usage = 1;
  };

  CSafeString m_name;
  double m_referencePositionX = -1.0, m_referencePositionY = -1.0;
  double m_rowGap = 0.0, m_columnGap = 0.0;

  LONG GetRows() const override { return m_rows; }
  LONG GetColumns() const override { return m_columns; }
  // A change of rows x columns clears every chamber flag.
  BOOL SetGrid(LONG rows, LONG columns);
  BOOL GetSampleInChamber(LONG chamber) const override;
  BOOL SetSampleInChamber(LONG chamber, BOOL sample) override;
  LONG CountMarkedChambers() const;
  void ClearChamberMarks();

  BOOL UsesFreePositions() const override { return m_useExplicitPositions; }
  void SetUseFreePositions(BOOL use) { m_useExplicitPositions = use ? TRUE : FALSE; }
  LONG GetFreePositionCount() const override { return static_cast<LONG>(m_positions.size()); }
  // The count as last set; fewer than 1 removes every explicit position.
  LONG GetNumberSamplePositions() const { return m_positionCount; }
  BOOL SetNumberSamplePositions(LONG count);
  double GetSamplePositionX(LONG position) const override;
  double GetSamplePositionY(LONG position) const override;
  double GetSamplePositionZ(LONG position) const;
  BOOL SetSamplePosition(LONG position, double x, double y, double z);
  LONG GetPositionUsage(LONG position) const override;
  // Like a coordinate write: grows the list, mirrors, sends the positions.
  // FALSE when nothing was stored or a controller refused the positions.
  BOOL SetPositionUsage(LONG position, LONG usage) override;
  void GetWellGeometry(double& referenceX, double& referenceY, double& rowGap, double& columnGap) const override {
    referenceX = m_referencePositionX;
    referenceY = m_referencePositionY;
    rowGap = m_rowGap;
    columnGap = m_columnGap;
  }

  // The automation face, made on the first request, with a reference for
  // the caller; null when memory runs out. It is detached when the object
  // goes.
  IDispatch* GetAutomationObject();

  // ---- the automation setters ----
  // Each as its property write: the write-path check where it has one, the
  // same write on every mirror of the same name (ignoring case; the method
  // database's carriers only), the row, then the controller of a
  // controller-handing owner. FALSE when a step failed or, for the grid,
  // when nothing could be sent.
  BOOL PutName(const char* name);
  BOOL PutReferencePositionX(double x);
  BOOL PutReferencePositionY(double y);
  BOOL PutRows(LONG rows);
  BOOL PutColumns(LONG columns);
  BOOL PutRowGap(double gap);
  BOOL PutColumnGap(double gap);
  // Whole 4-byte little-endian values of a byte array from index 0, at most
  // one per chamber; anything else changes nothing.
  BOOL PutSampleDistribution(const VARIANT& value);
  BOOL PutSampleInChamber(LONG chamber, BOOL sample);
  BOOL PutNumberSamplePositions(LONG count);
  // axis 0 x, 1 y, 2 z; an index beyond the list grows it first.
  BOOL PutSamplePosition(LONG position, int axis, double value);
  BOOL PutKqvPositions(BOOL use);
  // Clears every chamber, writes and sends the distribution.
  BOOL ClearDistribution();

  // To the owner's controller (FALSE without one): the grid and its flags,
  // the explicit positions and their use, and all of it.
  BOOL TransferDistribution();
  BOOL TransferPositions();
  BOOL TransferToController();
  BOOL TransferTo(const yrel::fcs::CFcsControllerDriver& controller);

  // The source's values (a bound source re-reads its row first); the flags
  // and explicit positions only while this carrier's owner hands out no
  // controller. Nothing is written or sent.
  BOOL CopyFrom(const CFcsSampleCarrier& source);
  // The block "SampleCarrier" of the method archive.
  BOOL Serialize(CParameterArchive& archive);

 protected:
  BOOL HandOverToClients() override;

 private:
  class COleFcsSampleCarrier* m_face = nullptr;
  BOOL CanWrite();
  // Runs the write on every mirror of this carrier's name.
  template <class Write>
  void Mirror(Write write);
  HRESULT SendDistribution(const yrel::fcs::CFcsControllerDriver& controller);
  HRESULT SendPositions(const yrel::fcs::CFcsControllerDriver& controller);
  // Sends one property when the owner hands out a controller; TRUE without one.
  BOOL SendValue(DISPID member, double value);
  IFcsMethodPartOwner* m_owner = nullptr;
  IFcsCarrierMirrors* m_mirrors = nullptr;
  BOOL m_fromMethodDatabase = FALSE;
  LONG m_rows = 0, m_columns = 0;
  CDynArray<SHORT> m_chambers;  // rows x columns flags
  std::vector<Position> m_positions;
  LONG m_positionCount = 0;
  BOOL m_useExplicitPositions = FALSE;
};
