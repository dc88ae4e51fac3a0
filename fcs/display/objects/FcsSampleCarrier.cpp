/*
 * Keeps a carrier's values in memory and moves them to and from its database row, the method
 * archive and another carrier. Grid changes pass through SetGrid, which keeps m_rows, m_columns
 * and the length of m_chambers in step; the row setters change memory first and then have
 * WriteDistribution store size and flags together. Explicit positions have no column, so here they
 * travel only through CopyFrom and Serialize. The automation object is created on request, holds
 * one reference for the carrier, and is either detached with the carrier or left to its clients by
 * HandOverToClients.
 */
#include "fcs/display/objects/FcsSampleCarrier.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/OleFcsMethodParts.h"

namespace {

constexpr DWORD kMsgCarrierWriteNotAllowed = kCategoryInternal | IDS_FCS_CARRIER_WRITE_NOT_ALLOWED;
constexpr char kDistribution[] = "SampleDistribution";

}  // namespace

IMPLEMENT_DYNCREATE(CFcsSampleCarrier, CFcsDatabaseCommandTarget)

CFcsSampleCarrier::CFcsSampleCarrier() : CFcsDatabaseCommandTarget("FcsSampleCarriers", "IDSampleCarrier") {
  m_access.UseMessages({kCategorySystemResources | IDS_FCS_CANNOT_OPEN_DATABASE,
                        kCategorySystemResources | IDS_FCS_DATABASE_ACCESS_ERROR,
                        kCategorySystemResources | IDS_FCS_CANNOT_READ_COLUMN,
                        kCategorySystemResources | IDS_FCS_CANNOT_WRITE_COLUMN,
                        kCategorySystemResources | IDS_FCS_DATABASE_READ_ONLY});
  m_access.m_bReportMissingFields = TRUE;
}

// Clients may still hold the face, so it is detached before this object's own reference is given
// up. After HandOverToClients m_face is null and nothing happens here.
CFcsSampleCarrier::~CFcsSampleCarrier() {
  if (m_face) {
    m_face->Detach();
    m_face->InternalRelease();
  }
}

// Refuses only when all three conditions meet; a carrier without an owner can be written. The
// message is reported here, so callers just return FALSE.
BOOL CFcsSampleCarrier::CanWrite() {
  if (m_owner && m_owner->HasController() && !m_fromMethodDatabase) {
    ReportMessage(kMsgCarrierWriteNotAllowed);
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsSampleCarrier::Refresh() {
  if (!IsBound()) return FALSE;
  if (m_owner && m_owner->HasController()) return TRUE;
  // Emptied first so that an empty recordset or a failed reread does not leave the previous row's
  // name behind. Both cases still return TRUE; FALSE means only that no row is bound.
  m_name.Empty();
  if (GetRecordCount() > 0 && m_access.RereadCurrentRecord()) ReadString(m_name, "IDSampleCarrier");
  return TRUE;
}

BOOL CFcsSampleCarrier::SetName(const char* name) {
  if (!CanWrite()) return FALSE;
  return WriteString(m_name, name, "IDSampleCarrier");
}

BOOL CFcsSampleCarrier::WriteRowGap(double gap) {
  if (!CanWrite()) return FALSE;
  return WriteDouble(m_rowGap, gap, "RowGap");
}

BOOL CFcsSampleCarrier::WriteColumnGap(double gap) {
  if (!CanWrite()) return FALSE;
  return WriteDouble(m_columnGap, gap, "ColumnGap");
}

BOOL CFcsSampleCarrier::ReadDistribution() {
  if (!IsBound() || !m_access.RereadCurrentRecord()) return FALSE;
  // Read into locals, so that the members change only inside SetGrid, together with the flag
  // array.
  LONG rows = m_rows, columns = m_columns;
  ReadLong(rows, "Rows");
  ReadLong(columns, "Columns");
  if (!SetGrid(rows, columns)) return ReportOutOfMemory(), FALSE;
  if (static_cast<long long>(m_rows) * m_columns < 1) return TRUE;
  // A row that never held a distribution (null) leaves the flags as they are.
  COleVariant stored;
  if (m_access.GetFieldValue(stored, kDistribution, TRUE) && (stored.vt == VT_NULL || stored.vt == VT_EMPTY))
    return TRUE;
  std::vector<BYTE> bytes;
  if (!m_access.GetFieldBinary(bytes, kDistribution)) return FALSE;
  const size_t chambers = static_cast<size_t>(m_chambers.GetSize());
  // A short distribution touches only the first flags: 40 bytes on 96 chambers set 0 to 39 and
  // leave 40 to 95. Bytes beyond the grid are ignored, and a nonzero byte counts as 1.
  for (size_t i = 0; i < std::min(bytes.size(), chambers); ++i)
    m_chambers.SetAtGrow(static_cast<int>(i), bytes[i] ? 1 : 0);
  return TRUE;
}

BOOL CFcsSampleCarrier::WriteDistribution() {
  // An unbound carrier lives in memory only, so having nothing to store counts as success.
  if (!IsBound()) return TRUE;
  std::vector<BYTE> bytes;
  const int chambers = m_chambers.GetSize();
  if (static_cast<long long>(m_rows) * m_columns < 1 || chambers < 1) {
    // An empty grid is stored as one zero byte, so the binary column is not handed an empty
    // buffer.
    bytes.push_back(0);
  } else {
    for (int i = 0; i < chambers; ++i) bytes.push_back(m_chambers.GetAt(i) ? 1 : 0);
  }
  return m_access.SetFieldLong(m_rows, "Rows", TRUE) && m_access.SetFieldLong(m_columns, "Columns", TRUE) &&
         m_access.SetFieldBinary(bytes.data(), static_cast<long>(bytes.size()), kDistribution, TRUE);
}

BOOL CFcsSampleCarrier::WriteRows(LONG rows) {
  if (!CanWrite()) return FALSE;
  if (!SetGrid(rows, m_columns)) return ReportOutOfMemory(), FALSE;
  return WriteDistribution();
}

BOOL CFcsSampleCarrier::WriteColumns(LONG columns) {
  if (!CanWrite()) return FALSE;
  if (!SetGrid(m_rows, columns)) return ReportOutOfMemory(), FALSE;
  return WriteDistribution();
}

BOOL CFcsSampleCarrier::WriteSampleInChamber(LONG chamber, BOOL sample) {
  if (!SetSampleInChamber(chamber, sample)) return FALSE;
  return WriteDistribution();
}

// Negative sizes count as 0. On FALSE the old row and column numbers stay in force, because they
// are assigned last.
BOOL CFcsSampleCarrier::SetGrid(LONG rows, LONG columns) {
  rows = std::max<LONG>(rows, 0);
  columns = std::max<LONG>(columns, 0);
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass as an empty grid.
  const long long chambers = static_cast<long long>(rows) * columns;
  if (chambers > 0x7FFFFFFF) return FALSE;
  // The flags are cleared only when the product changes. Going from 8 x 12 to 12 x 8 keeps all 96
  // by index, so flag 13 moves from row 1, column 1 to row 1, column 5.
  if (chambers != m_chambers.GetSize() && !m_chambers.CreateOrEmpty(static_cast<int>(chambers))) return FALSE;
  m_rows = rows;
  m_columns = columns;
  return TRUE;
}

BOOL CFcsSampleCarrier::GetSampleInChamber(LONG chamber) const {
  return m_chambers.GetAt(chamber) ? TRUE : FALSE;
}

BOOL CFcsSampleCarrier::SetSampleInChamber(LONG chamber, BOOL sample) {
  // Checked before SetAtGrow, so that a bad index cannot make the flag array longer than the grid.
  if (chamber < 0 || chamber >= m_chambers.GetSize()) return FALSE;
  return m_chambers.SetAtGrow(chamber, sample ? 1 : 0) ? TRUE : FALSE;
}

LONG CFcsSampleCarrier::CountMarkedChambers() const {
  const SHORT* flags = m_chambers.GetData();
  return flags ? static_cast<LONG>(std::count_if(flags, flags + m_chambers.GetSize(), [](SHORT f) { return f != 0; }))
               : 0;
}

void CFcsSampleCarrier::ClearChamberMarks() {
  if (SHORT* flags = m_chambers.GetData()) std::fill(flags, flags + m_chambers.GetSize(), SHORT{0});
}

// Entries that remain keep their values; added ones start at 0, 0, 0 with usage 1. A count of -3
// empties the list, yet m_positionCount remembers -3.
BOOL CFcsSampleCarrier::SetNumberSamplePositions(LONG count) {
  try {
    m_positions.resize(count > 0 ? static_cast<size_t>(count) : 0);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  m_positionCount = count;
  return TRUE;
}

double CFcsSampleCarrier::GetSamplePositionX(LONG position) const {
  return position >= 0 && position < GetFreePositionCount() ? m_positions[position].x : 0.0;
}

double CFcsSampleCarrier::GetSamplePositionY(LONG position) const {
  return position >= 0 && position < GetFreePositionCount() ? m_positions[position].y : 0.0;
}

double CFcsSampleCarrier::GetSamplePositionZ(LONG position) const {
  return position >= 0 && position < GetFreePositionCount() ? m_positions[position].z : 0.0;
}

// Changes memory only and does not grow the list; PutSamplePosition does both that and the
// mirroring and sending.
BOOL CFcsSampleCarrier::SetSamplePosition(LONG position, double x, double y, double z) {
  if (position < 0 || position >= GetFreePositionCount()) return FALSE;
  m_positions[position].x = x;
  m_positions[position].y = y;
  m_positions[position].z = z;
  return TRUE;
}

// An index outside the list gives 0, while an entry that was added but not set gives 1.
LONG CFcsSampleCarrier::GetPositionUsage(LONG position) const {
  return position >= 0 && position < GetFreePositionCount() ? m_positions[position].usage : 0;
}

BOOL CFcsSampleCarrier::CopyFrom(const CFcsSampleCarrier& from) {
  if (&from == this) return TRUE;
  // Reading through updates the source's members, hence the cast.
  auto& source = const_cast<CFcsSampleCarrier&>(from);
  if (source.IsBound()) {
    // The source's row is read whole first: a value of exactly 0.0 is a
    // value like any other (stopping there would copy the previous row's
    // geometry and name). Failures keep what it held.
    source.ReadDistribution();
    source.ReadReferencePositionX();
    source.ReadReferencePositionY();
    source.ReadRowGap();
    source.ReadColumnGap();
    source.GetName();
  }
  if (!m_name.Assign(source.m_name)) return FALSE;
  m_referencePositionX = source.m_referencePositionX;
  m_referencePositionY = source.m_referencePositionY;
  m_rowGap = source.m_rowGap;
  m_columnGap = source.m_columnGap;
  m_useExplicitPositions = source.m_useExplicitPositions;
  // For a controller's carrier this is the last change: its flags survive if the chamber count is
  // equal and are cleared otherwise.
  if (!SetGrid(source.m_rows, source.m_columns)) return FALSE;
  // A controller's carrier keeps the chambers and positions it follows.
  if (m_owner && m_owner->HasController()) return TRUE;
  if (!SetNumberSamplePositions(source.m_positionCount) || !m_chambers.CopyFrom(source.m_chambers)) return FALSE;
  try {
    m_positions = source.m_positions;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsSampleCarrier::Serialize(CParameterArchive& archive) {
  const bool writing = archive.IsWriting();
  LONG version = 0x10000;
  if (!archive.BeginBlock("SampleCarrier", version) || !archive.ExchangeString("SampleCarrierName", m_name) ||
      !archive.ExchangeDouble("ReferencePositionX", m_referencePositionX, 6, 1000.0, "mm") ||
      !archive.ExchangeDouble("ReferencePositionY", m_referencePositionY, 6, 1000.0, "mm"))
    return FALSE;
  LONG rows = m_rows, columns = m_columns;
  if (!archive.ExchangeLong("Rows", rows) || !archive.ExchangeLong("Columns", columns) ||
      !archive.ExchangeDouble("RowGap", m_rowGap, 6, 1000.0, "mm") ||
      !archive.ExchangeDouble("ColumnGap", m_columnGap, 6, 1000.0, "mm"))
    return FALSE;
  // Positions are written only while they are in use; otherwise the block holds a count of 0 and
  // reading it back gives an empty list.
  LONG count = writing ? (m_useExplicitPositions ? GetFreePositionCount() : 0) : 0;
  ULONG use = m_useExplicitPositions ? 1 : 0;
  if (!archive.ExchangeLong("NumberSamplePositions", count) || !archive.ExchangeULong("KqvPositions", use)) return FALSE;
  if (!writing) {
    // A stored carrier larger than any plate is a damaged block, not a
    // reason to claim gigabytes.
    constexpr long long kMostCells = 1 << 20;
    // Each side is raised to 0 before multiplying, so two negative sizes cannot pass for a large
    // grid. 1024 x 1024 is just accepted, 1024 x 1025 is not.
    if (static_cast<long long>(std::max<LONG>(rows, 0)) * std::max<LONG>(columns, 0) > kMostCells ||
        count > kMostCells)
      return FALSE;
    m_useExplicitPositions = use ? TRUE : FALSE;
    if (!SetGrid(rows, columns) || !SetNumberSamplePositions(count)) return FALSE;
    // A negative count has emptied the list above. It must be 0 from here on, because it sizes the
    // vectors below and would become huge as size_t.
    count = std::max<LONG>(count, 0);
  }
  // Taken after SetGrid, so that a read uses the size of the grid just loaded.
  const int chambers = m_chambers.GetSize();
  // The flags and the usages are integer tables, the positions doubles.
  std::vector<LONG> flags(static_cast<size_t>(chambers)), usage(static_cast<size_t>(count));
  std::vector<double> x(static_cast<size_t>(count)), y(x.size()), z(x.size());
  for (int i = 0; writing && i < chambers; ++i) flags[i] = m_chambers.GetAt(i);
  for (LONG i = 0; writing && i < count; ++i) {
    x[i] = m_positions[i].x;
    y[i] = m_positions[i].y;
    z[i] = m_positions[i].z;
    usage[i] = m_positions[i].usage;
  }
  // On reading, the tables are filled here and reach the members only after all three exchanges
  // succeeded.
  if (!archive.ExchangeLongTable("SampleDistribution", 1, chambers, flags.data()) ||
      !archive.ExchangeTable("SamplePositions", 3, static_cast<int>(count), x.data(), 6, 1000.0, y.data(), 6, 1000.0,
                             z.data(), 6, 1000.0) ||
      !archive.ExchangeLongTable("SamplePositionsUsage", 1, static_cast<int>(count), usage.data()))
    return FALSE;
  if (!writing) {
    // The flags stay as the block holds them.
    for (int i = 0; i < chambers; ++i) m_chambers.SetAtGrow(i, static_cast<SHORT>(flags[i]));
    for (LONG i = 0; i < count && i < GetFreePositionCount(); ++i)
      m_positions[i] = Position{x[i], y[i], z[i], usage[i]};
  }
  return ExchangeReservedSix(archive) && archive.EndBlock();
}

BOOL CFcsSampleCarrier::HandOverToClients() {
  // The face's own reference is this object's; any other is a client's.
  if (!m_face || m_face->m_dwRef <= 1) return FALSE;
  // The object may now outlive its owner and the mirror list, so both pointers are dropped.
  m_owner = nullptr;
  m_mirrors = nullptr;
  COleFcsSampleCarrier* face = m_face;
  // Cleared before the calls below, so that the destructor cannot detach and release the face a
  // second time.
  m_face = nullptr;
  face->Adopt();
  face->InternalRelease();
  return TRUE;
}

IDispatch* CFcsSampleCarrier::GetAutomationObject() {
  if (!m_face) m_face = new (std::nothrow) COleFcsSampleCarrier(this);
  if (!m_face) return nullptr;
  IDispatch* object = static_cast<IFcsSampleCarrier*>(m_face);
  // The caller's reference comes on top of the carrier's own, which is why HandOverToClients takes
  // a count above 1 as a client.
  object->AddRef();
  return object;
}
