#pragma once
// CFastViewInformation: the description of one stored recording that the
// database views show (dates, scan mode, sizes, per-track tables and their
// summaries), made once when the recording is saved and kept as a blob in
// the row's "FastViewInformation" column, so that showing a row reads one
// column instead of loading the recording.
// Owner: the database document (one for the current row) or the saver of a
// recording; not guarded, one thread at a time.
#include <memory>
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/SafeString.h"

class COleRecording;
class CDaoDatabaseAccess;

class CFastViewInformation {
 public:
  // The texts, in slot order.
  enum Text {
    kImagePath,        // the image file, expanded
    kName,
    kDescription,
    kNotes,
    kStoredImagePath,  // "SampleData" as stored
    kObjective,
    kDate,
    kDateLong,
    kDateShort,
    kScanMode,
    kDataDepth,
    kPixelTime,
    kProcessingSummary,
    kPosition1,
    kPosition2,
    kPosition3,
    kPixelDistance1,
    kPixelDistance2,
    kPixelDistance3,
    kStackSize1,
    kStackSize2,
    kStackSizeWithMicrons,
    kStackSizeMicrons,
    kProcessedSize,
    kGalleryFormat,
    kShortSize,
    kBeamSplitterSummary,
    kLaserSummary,
    kFilterSummary,
    kPinholeSummary,
    kTextCount
  };
  enum Table { kBeamSplitters, kLaserLines, kFilters, kPinholes, kTableCount };
  enum Number { kWidth, kHeight, kPlanes, kStacks, kChannels, kNumberCount };
  enum Value { kRotation, kNutation, kPrecession, kExtentX, kExtentY, kExtentZ, kValueCount };

  CFastViewInformation();
  ~CFastViewInformation();
  CFastViewInformation(const CFastViewInformation&) = delete;
  CFastViewInformation& operator=(const CFastViewInformation&) = delete;

  // Every text, table and number from the recording, then the blob; TRUE
  // when the blob was made.
  BOOL FillFromRecording(COleRecording* recording);
  // From the row the access is positioned on: the blob of `column` for
  // databases after version 1.4, else (or when the blob does not parse) the
  // recording loaded from the database.
  BOOL LoadFromRow(const char* databasePath, CDaoDatabaseAccess* access, long version, const char* column);
  // Parses a blob; FALSE (and cleared texts) when it is not a whole one.
  BOOL ParseBlob(const BYTE* blob, size_t length, const char* databasePath);
  // Rebuilds the blob from the texts, tables and numbers.
  BOOL Serialize();
  const std::vector<BYTE>& Blob() const { return m_blob; }
  // A copy of the blob (free with free()); null when there is none.
  BYTE* CopyBlob(long& length) const;

  const char* GetText(Text slot) const { return m_texts[slot]; }
  BOOL SetText(Text slot, const char* text) { return m_texts[slot].Assign(text ? text : ""); }
  long GetNumber(Number n) const { return m_numbers[n]; }
  void SetNumber(Number n, long value) { m_numbers[n] = value; }
  double GetValue(Value v) const { return m_values[v]; }
  void SetValue(Value v, double value) { m_values[v] = value; }

  // The table, made on first use.
  CTextTable* GetTable(Table table);
  // A cell (column = track column, row = entry); null outside the table.
  const char* GetCell(Table table, int column, int row) const;
  const char* GetBeamSplitterCell(int column, int row) const { return GetCell(kBeamSplitters, column, row); }
  const char* GetLaserCell(int column, int row) const { return GetCell(kLaserLines, column, row); }
  const char* GetFilterCell(int column, int row) const { return GetCell(kFilters, column, row); }
  const char* GetPinholeCell(int column, int row) const { return GetCell(kPinholes, column, row); }
  // Columns of a table and rows of one of its columns (cells up to the first empty one).
  int GetColumnCount(Table table) const;
  int GetRowCount(Table table, int column) const;

  // Empties the texts and drops the tables.
  void Clear();

 private:
  BOOL FillTexts(COleRecording* recording);

  CSafeString m_texts[kTextCount];
  std::unique_ptr<CTextTable> m_tables[kTableCount];
  long m_numbers[kNumberCount];
  double m_values[kValueCount];
  std::vector<BYTE> m_blob;
};

// Puts the description builder behind the recording's database save
// (COleRecording::SetFastViewBuilder); the session root calls it.
void InstallFastViewBuilder();
