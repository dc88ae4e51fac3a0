// CFcsSampleCarrier: the property writes as clients make them (mirrors, row,
// controller) and the transfers to the controller.
#include "fcs/display/objects/FcsSampleCarrier.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "platform/com/SafeArray.h"
#include "platform/dao/OleVariant.h"

using yrel::fcs::CFcsControllerDriver;
using namespace yrel::fcs;  // the controller's dispatch identifiers

// Does nothing unless the method database handed this carrier out and a mirror list is set. The
// write is normally the same Put method on the mirror; a mirror that lacks either condition stops
// here in turn and passes nothing on.
template <class Write>
void CFcsSampleCarrier::Mirror(Write write) {
  if (!m_mirrors || !m_fromMethodDatabase) return;
  const CSafeString& own = GetName();
  for (int i = 0;; ++i) {
    CFcsSampleCarrier* mirror = m_mirrors->GetSampleCarrierInstance(i);
    if (!mirror) break;
    // This carrier's name was just read through, the mirror's is the one it holds in memory.
    if (mirror == this || strcasecmp(mirror->m_name, own) != 0) continue;
    write(*mirror);
  }
}

// No controller counts as success here, unlike in the Transfer methods, which return FALSE without
// one.
BOOL CFcsSampleCarrier::SendValue(DISPID member, double value) {
  const auto controller = OwnerController(m_owner);
  return !controller || SUCCEEDED(controller->PutDouble(member, value));
}

BOOL CFcsSampleCarrier::PutName(const char* name) {
  if (!CanWrite()) return FALSE;
  // The mirrors are found by the old name, so they must be renamed before this carrier is;
  // afterwards none would match.
  Mirror([name](CFcsSampleCarrier& mirror) { mirror.PutName(name); });
  return WriteString(m_name, name ? name : "", "IDSampleCarrier");
}

BOOL CFcsSampleCarrier::PutReferencePositionX(double x) {
  Mirror([x](CFcsSampleCarrier& mirror) { mirror.PutReferencePositionX(x); });
  const BOOL written = WriteReferencePositionX(x);
  // The value is sent even if the row could not be written, but the result is then still FALSE.
  // Swapping the operands would skip the send.
  return SendValue(kDispCarrierReferencePositionX, x) && written;
}

BOOL CFcsSampleCarrier::PutReferencePositionY(double y) {
  Mirror([y](CFcsSampleCarrier& mirror) { mirror.PutReferencePositionY(y); });
  const BOOL written = WriteReferencePositionY(y);
  return SendValue(kDispCarrierReferencePositionY, y) && written;
}

BOOL CFcsSampleCarrier::PutRows(LONG rows) {
  if (!CanWrite()) return FALSE;
  if (!SetGrid(rows, m_columns)) return ReportOutOfMemory(), FALSE;
  Mirror([rows](CFcsSampleCarrier& mirror) { mirror.PutRows(rows); });
  WriteDistribution();
  // The result is the transfer's: without a controller it is FALSE although memory already has the
  // new grid.
  return TransferDistribution();
}

BOOL CFcsSampleCarrier::PutColumns(LONG columns) {
  if (!CanWrite()) return FALSE;
  if (!SetGrid(m_rows, columns)) return ReportOutOfMemory(), FALSE;
  Mirror([columns](CFcsSampleCarrier& mirror) { mirror.PutColumns(columns); });
  WriteDistribution();
  return TransferDistribution();
}

BOOL CFcsSampleCarrier::PutRowGap(double gap) {
  if (!CanWrite()) return FALSE;
  // Comes after the CanWrite check, so a refused gap does not reach the mirrors either.
  Mirror([gap](CFcsSampleCarrier& mirror) { mirror.PutRowGap(gap); });
  const BOOL written = WriteDouble(m_rowGap, gap, "RowGap");
  return SendValue(kDispCarrierRowGap, gap) && written;
}

BOOL CFcsSampleCarrier::PutColumnGap(double gap) {
  if (!CanWrite()) return FALSE;
  Mirror([gap](CFcsSampleCarrier& mirror) { mirror.PutColumnGap(gap); });
  const BOOL written = WriteDouble(m_columnGap, gap, "ColumnGap");
  return SendValue(kDispCarrierColumnGap, gap) && written;
}

BOOL CFcsSampleCarrier::PutSampleDistribution(const VARIANT& value) {
  // Script clients may pass a reference to a variant; one such level is unwrapped.
  const VARIANT& held = value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal ? *value.pvarVal : value;
  LONG lower = -1;
  // Only a one-dimensional byte array starting at index 0 is accepted, and this is settled before
  // anything changes.
  if (held.vt != (VT_ARRAY | VT_UI1) || !held.parray || SafeArrayGetDim(held.parray) != 1 ||
      FAILED(SafeArrayGetLBound(held.parray, 1, &lower)) || lower != 0)
    return FALSE;
  // The grid as stored now: a carrier just made current has not read it yet.
  ReadDistribution();
  const LONG chambers = m_chambers.GetSize();
  if (chambers < 1) return FALSE;
  const std::vector<BYTE> bytes = yrel::dao::VariantBytes(held);
  // Four bytes make one chamber's value and an incomplete last group is ignored: 10 bytes set
  // chambers 0 and 1 and leave the rest.
  for (LONG i = 0; i < chambers && static_cast<size_t>(i) * 4 + 4 <= bytes.size(); ++i) {
    const BYTE* p = &bytes[static_cast<size_t>(i) * 4];
    // Only zero or nonzero matters, so the bytes are combined without regard to their order.
    SetSampleInChamber(i, (p[0] | p[1] | p[2] | p[3]) != 0);
  }
  // The mirror gets the original value, checks it again and applies it to its own number of
  // chambers.
  Mirror([&value](CFcsSampleCarrier& mirror) { mirror.PutSampleDistribution(value); });
  WriteDistribution();
  return TransferDistribution();
}

BOOL CFcsSampleCarrier::PutSampleInChamber(LONG chamber, BOOL sample) {
  // WriteDistribution stores the whole grid, so the row's current flags are fetched first;
  // otherwise stale ones would overwrite them. An unbound carrier goes on with the flags in
  // memory.
  ReadDistribution();
  if (!SetSampleInChamber(chamber, sample)) return FALSE;
  Mirror([chamber, sample](CFcsSampleCarrier& mirror) { mirror.PutSampleInChamber(chamber, sample); });
  WriteDistribution();
  return TransferDistribution();
}

BOOL CFcsSampleCarrier::PutNumberSamplePositions(LONG count) {
  // An unchanged count skips the resize but is still mirrored and sent.
  if (count != m_positionCount && !SetNumberSamplePositions(count)) return ReportOutOfMemory(), FALSE;
  Mirror([count](CFcsSampleCarrier& mirror) { mirror.PutNumberSamplePositions(count); });
  return TransferPositions();
}

BOOL CFcsSampleCarrier::PutSamplePosition(LONG position, int axis, double value) {
  if (position < 0 || axis < 0 || axis > 2) return FALSE;
  // Writing position 5 of a list of 2 grows it to 6; entries 2 to 4 lie at 0, 0, 0 with usage 1.
  if (position >= GetFreePositionCount() && !SetNumberSamplePositions(position + 1)) return ReportOutOfMemory(), FALSE;
  // The reference is taken after the growth, since resizing may move the entries.
  Position& entry = m_positions[static_cast<size_t>(position)];
  (axis == 0 ? entry.x : axis == 1 ? entry.y : entry.z) = value;
  Mirror([position, axis, value](CFcsSampleCarrier& mirror) { mirror.PutSamplePosition(position, axis, value); });
  return TransferPositions();
}

BOOL CFcsSampleCarrier::SetPositionUsage(LONG position, LONG usage) {
  if (position < 0) return FALSE;
  if (position >= GetFreePositionCount() && !SetNumberSamplePositions(position + 1)) return ReportOutOfMemory(), FALSE;
  m_positions[static_cast<size_t>(position)].usage = usage;
  Mirror([position, usage](CFcsSampleCarrier& mirror) { mirror.SetPositionUsage(position, usage); });
  // The data sets select positions on carriers without controller too.
  const auto controller = OwnerController(m_owner);
  return !controller || SUCCEEDED(SendPositions(*controller));
}

BOOL CFcsSampleCarrier::PutKqvPositions(BOOL use) {
  SetUseFreePositions(use);
  // Kept in a variable so that the distribution is sent even when the positions fail.
  const BOOL positions = TransferPositions();
  return TransferDistribution() && positions;
}

BOOL CFcsSampleCarrier::ClearDistribution() {
  // An empty grid has nothing to clear and returns FALSE without writing or sending.
  if (m_chambers.GetSize() < 1 || static_cast<long long>(m_rows) * m_columns < 1) return FALSE;
  ClearChamberMarks();
  WriteDistribution();
  return TransferDistribution();
}

// The size goes first, then the flags, and a failed step ends the sequence. The call receives a
// pointer into the local vector, which therefore has to live until the call returns; an empty grid
// passes 0 and null.
HRESULT CFcsSampleCarrier::SendDistribution(const CFcsControllerDriver& controller) {
  HRESULT result = controller.PutLong(kDispCarrierRows, m_rows);
  if (SUCCEEDED(result)) result = controller.PutLong(kDispCarrierColumns, m_columns);
  if (FAILED(result)) return result;
  const LONG chambers = static_cast<long long>(m_rows) * m_columns < 1 ? 0 : m_chambers.GetSize();
  std::vector<VARIANT_BOOL> use(static_cast<size_t>(chambers));
  for (LONG i = 0; i < chambers; ++i) use[static_cast<size_t>(i)] = m_chambers.GetAt(i) ? VARIANT_TRUE : VARIANT_FALSE;
  return controller.Call(kDispSetSampleDistribution,
                         {CComVariant(chambers), CFcsControllerDriver::RefTo(chambers ? use.data() : nullptr)});
}

// The switch between grid and positions is sent before the list, also when it is off. Usages are
// not part of the call, only the three coordinates.
HRESULT CFcsSampleCarrier::SendPositions(const CFcsControllerDriver& controller) {
  HRESULT result = controller.PutBool(kDispUsePosArrayInsteadOfCarrier, m_useExplicitPositions);
  if (FAILED(result)) return result;
  // Off, the controller measures the grid: it gets no positions.
  const LONG count = m_useExplicitPositions ? GetFreePositionCount() : 0;
  std::vector<double> x(static_cast<size_t>(count)), y(x.size()), z(x.size());
  for (LONG i = 0; i < count; ++i) {
    x[static_cast<size_t>(i)] = m_positions[static_cast<size_t>(i)].x;
    y[static_cast<size_t>(i)] = m_positions[static_cast<size_t>(i)].y;
    z[static_cast<size_t>(i)] = m_positions[static_cast<size_t>(i)].z;
  }
  return controller.Call(kDispSetSamplePostions,
                         {CComVariant(count), CFcsControllerDriver::RefTo(count ? x.data() : nullptr),
                          CFcsControllerDriver::RefTo(count ? y.data() : nullptr),
                          CFcsControllerDriver::RefTo(count ? z.data() : nullptr)});
}

BOOL CFcsSampleCarrier::TransferDistribution() {
  const auto controller = OwnerController(m_owner);
  return controller && SUCCEEDED(SendDistribution(*controller));
}

BOOL CFcsSampleCarrier::TransferPositions() {
  const auto controller = OwnerController(m_owner);
  return controller && SUCCEEDED(SendPositions(*controller));
}

BOOL CFcsSampleCarrier::TransferToController() {
  const auto controller = OwnerController(m_owner);
  return controller && TransferTo(*controller);
}

// Sends the values as held in memory, without rereading the row, and stops at the first failure.
// The name is not sent.
BOOL CFcsSampleCarrier::TransferTo(const CFcsControllerDriver& controller) {
  return SUCCEEDED(controller.PutDouble(kDispCarrierReferencePositionX, m_referencePositionX)) &&
         SUCCEEDED(controller.PutDouble(kDispCarrierReferencePositionY, m_referencePositionY)) &&
         SUCCEEDED(controller.PutDouble(kDispCarrierRowGap, m_rowGap)) &&
         SUCCEEDED(controller.PutDouble(kDispCarrierColumnGap, m_columnGap)) && SUCCEEDED(SendPositions(controller)) &&
         SUCCEEDED(SendDistribution(controller));
}
