/*
 * Moves a table's settings between the live table and a versioned archive, with one Serialize
 * routine for both directions. Saving captures the table into a TableProperties and writes it out.
 * Loading reads into such a copy, checks it and only then applies it, so a stream that cannot be
 * read or fails the check leaves the table as it was. Both entry points hold the view's lock
 * exclusive from capture to the end.
 */
#include "diagram/table/TableProperties.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/ArchiveStream.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/table/TableView.h"

namespace {
// The fields in stream order.
enum Field {
  // These values also index the fields array, and the list in CaptureFrom follows the same order.
  // Inserting or moving an entry therefore changes the stream layout and must be matched there.
  kFirstVisibleRow, kCurrentRow, kSelectedCount, kRows, kHorizontalOffset, kClientLeft, kClientTop, kClientRight,
  kClientBottom, kSelectionColor, kGridColor, kFillColor, kTextColor, kHeadingFontKind, kBodyFontKind,
  kHeadingFontHeight, kBodyFontHeight, kColumnArrangeMode, kDragColumn, kDragX, kMovingColumn, kHeadingHeight,
  kRowHeight, kCount
};
// Catches a differing number of fields, but not a differing order.
static_assert(kCount == TableProperties::kFieldCount);
constexpr LONG kLargest = 1 << 24;
}  // namespace

HRESULT TableProperties::Serialize(CPropertyArchive& archive) {
  LONG version = kVersion;
  if (HRESULT hr = archive.BeginBlock(&version); FAILED(hr)) return hr;
  for (LONG& field : fields)
    if (HRESULT hr = archive.SerializeLong(&field); FAILED(hr)) return hr;
  if (HRESULT hr = archive.EndBlock(); FAILED(hr)) return hr;
  hasExtent = false;
  // A stream with an older version holds just the first block; hasExtent then stays false and the
  // extent is not read.
  if (version < kVersion) return S_OK;
  LONG second = version;
  if (HRESULT hr = archive.BeginBlock(&second); FAILED(hr)) return hr;
  if (HRESULT hr = archive.SerializeLong(&extentWidth); FAILED(hr)) return hr;
  if (HRESULT hr = archive.SerializeLong(&extentHeight); FAILED(hr)) return hr;
  // Set only once both values have been read, so ApplyTo never takes half an extent.
  hasExtent = true;
  return archive.EndBlock();
}

void TableProperties::CaptureFrom(const CTable& t, LONG width, LONG height) {
  // Position in this list is what ties a value to its Field; a value left out at the end would
  // silently become zero.
  const LONG values[kCount] = {t.GetFirstVisibleRow(), t.GetCurrentDataRow(), t.SelectedCount(),
                               t.GetRowCount(), t.GetHorizontalOffset(), t.ClientLeft, t.ClientTop, t.ClientRight,
                               t.ClientBottom, t.SelectionColor, t.GridColor, t.FillColor, t.TextColor,
                               t.HeadingFontKind, t.BodyFontKind, t.HeadingFontHeight, t.BodyFontHeight,
                               t.ColumnArrangeMode, t.DragColumn, t.DragX, t.MovingColumn, t.HeadingHeight,
                               t.RowHeight};
  for (int i = 0; i < kCount; ++i) fields[i] = values[i];
  extentWidth = width;
  extentHeight = height;
}

// Covers the values ApplyTo assigns directly and that have a limited range. Row numbers and the
// offset are not tested here because they go through the table's setters.
HRESULT TableProperties::Check() const {
  for (int font : {kHeadingFontKind, kBodyFontKind})
    if (fields[font] < 0 || fields[font] > 3) return RecordError(kPlotwerkErrInvalidFormat);
  for (int height : {kHeadingFontHeight, kBodyFontHeight})
    if (fields[height] < 0 || fields[height] > 1000) return RecordError(kPlotwerkErrInvalidFormat);
  if (fields[kColumnArrangeMode] < 0 || fields[kColumnArrangeMode] > 2) return RecordError(kPlotwerkErrInvalidFormat);
  if (hasExtent && (extentWidth < 0 || extentHeight < 0 || extentWidth > kLargest || extentHeight > kLargest))
    return RecordError(kPlotwerkErrInvalidFormat);
  return S_OK;
}

HRESULT TableProperties::ApplyTo(CTable& t, LONG* width, LONG* height) const {
  t.SelectionColor = fields[kSelectionColor];
  t.GridColor = fields[kGridColor];
  t.FillColor = fields[kFillColor];
  t.TextColor = fields[kTextColor];
  t.HeadingFontKind = fields[kHeadingFontKind];
  t.BodyFontKind = fields[kBodyFontKind];
  t.HeadingFontHeight = fields[kHeadingFontHeight];
  t.BodyFontHeight = fields[kBodyFontHeight];
  t.ColumnArrangeMode = fields[kColumnArrangeMode];
  t.DragColumn = t.MovingColumn = -1;
  t.DragX = 0;
  // Same sizes: the row maps are rebuilt and the rows brought into range.
  if (HRESULT hr = t.SetSize(t.GetRowCount(), t.GetColumnCount()); FAILED(hr)) return hr;
  // Any negative row is reduced to -1 before it reaches the table.
  t.SetCurrentDataRow(fields[kCurrentRow] < 0 ? -1 : fields[kCurrentRow]);
  t.SetFirstVisibleRow(fields[kFirstVisibleRow]);
  t.SetHorizontalOffset(fields[kHorizontalOffset]);
  // Without an extent in the stream the caller's width and height keep their values.
  if (hasExtent) *width = extentWidth, *height = extentHeight;
  return S_OK;
}

HRESULT SaveTableProperties(IStream* stream, CTableView& view, LONG width, LONG height) {
  CExclusiveLockGuard hold(view.Lock());
  TableProperties properties;
  properties.CaptureFrom(view.Table(), width, height);
  return SaveArchiveToStream(stream, [&](CPropertyArchive& archive) { return properties.Serialize(archive); });
}

HRESULT LoadTableProperties(IStream* stream, CTableView& view, LONG* width, LONG* height) {
  CExclusiveLockGuard hold(view.Lock());
  TableProperties properties;
  // Starts from the table's present state and the caller's extent, which the stream then
  // overwrites.
  properties.CaptureFrom(view.Table(), *width, *height);
  if (HRESULT hr = LoadArchiveFromStream(stream, [&](CPropertyArchive& a) { return properties.Serialize(a); });
      FAILED(hr))
    return hr;
  if (HRESULT hr = properties.Check(); FAILED(hr)) return hr;
  return properties.ApplyTo(view.Table(), width, height);
}
