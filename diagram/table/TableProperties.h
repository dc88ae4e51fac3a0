#pragma once
// TableProperties: the saved properties of the table control: 23 fields of
// the table and the control's extent (0.01 mm). Columns, texts, cell
// colours, data and row flags are not saved.
//
// Loading applies only configuration: the colours, fonts and arrange mode,
// the extent, and the first visible row, current row and horizontal offset
// brought into the table's range. Counts, the client rectangle, measured
// sizes and the drag state are not taken from the stream: the drag state
// is reset and the row maps rebuilt, so no stream leaves the table
// inconsistent. Font kinds outside 0..3 or an arrange mode outside 0..2
// answer 0x80100006 and change nothing.
//
// Threads: Save and Load hold the view's object lock exclusive.
#include "diagram/module/PropertyArchive.h"
#include "diagram/table/Table.h"
#include "platform/com/Storage.h"

class CTableView;

struct TableProperties {
  static constexpr LONG kVersion = 0x00030200;
  static constexpr int kFieldCount = 23;

  LONG fields[kFieldCount] = {};
  LONG extentWidth = 5080, extentHeight = 5080;
  bool hasExtent = false;

  HRESULT Serialize(CPropertyArchive& archive);
  void CaptureFrom(const CTable& table, LONG width, LONG height);
  HRESULT Check() const;
  HRESULT ApplyTo(CTable& table, LONG* width, LONG* height) const;
};

HRESULT SaveTableProperties(IStream* stream, CTableView& view, LONG width, LONG height);
HRESULT LoadTableProperties(IStream* stream, CTableView& view, LONG* width, LONG* height);
