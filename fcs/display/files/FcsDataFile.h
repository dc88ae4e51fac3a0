#pragma once
// CFcsDataFile: the FCS data file (".fcs"): a 56-character header naming the
// format and its version, then the document's parameter archive in text
// form (CR LF, the text, one NUL) or binary form (one NUL, the items, one
// NUL). Version 2.1 is written, 2.0 and 2.1 are read. It also tells the four
// kinds of file the display server opens apart, and writes the auto-save
// file of a running measurement point by point.
//
// A whole save goes to a new file beside the target that is renamed over it
// only when every byte is written, so a failed or stopped save keeps the
// previous file. Failures are reported once (message box through the UI
// service) and answered FALSE.
//
// Owner: the job that reads or writes (file job, fit job); one object per
// auto-save file, since it remembers the text archive's block depth between
// points. Threads: the job's own.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class IFcsData;
class IFcsExchangeProgress;

// The kinds DetectFileType tells apart.
enum FcsFileKind : int {
  kFcsFileUnknown = 0,
  kFcsFileJcamp = 1,
  kFcsFileVersion20 = 2,
  kFcsFileRawData = 3,
  kFcsFileVersion21 = 4,
};

inline constexpr const char kFcsHeader20[] = "Gorm Kvist Cirvexon2 - measurement data file Version 2.0";
inline constexpr const char kFcsHeader21[] = "Gorm Kvist Cirvexon2 - measurement data file Version 2.1";
inline constexpr DWORD kFcsHeaderLength = sizeof(kFcsHeader21) - 1;  // 56
inline constexpr const char kFcsRawDataHeader[] = "Cirvexon 2 - Raw data file 1.0";

class CFcsDataFile {
 public:
  // The kind of the file at path; FALSE with a line appended to messages
  // (a line feed before it when messages is not empty).
  static BOOL DetectFileType(const char* path, CSafeString& messages, int& kind);

  // Saves the whole document (every curve kind) in text or binary form.
  static BOOL Write(IFcsData& data, const char* path, BOOL textForm, IFcsExchangeProgress* progress);
  // Loads a file of kind 2 or 4 into an empty container.
  static BOOL Read(IFcsData& data, const char* path, int kind, IFcsExchangeProgress* progress);

  // A new copy of the whole file with a NUL behind it (length without the
  // NUL), or null when it cannot be opened, sized or read; free with free().
  static char* ReadWholeFile(const char* path, DWORD* length = nullptr);
  // The first count bytes and a NUL, or null when the file is shorter.
  static char* ReadFileStart(const char* path, DWORD count);

  // The auto-save name of the document: AutoSaveDirectory, "\" unless it
  // ends in "\" or ":", MeasureTask made a plain file name, ".fcs".
  static BOOL MakeAutoSaveFileName(IFcsData& data, CSafeString& name);
  // MeasureTask as a file name (PlainFileName of the folder paths).
  static CSafeString PlainFileName(const char* task);
  static BOOL ComposeAutoSaveName(const char* directory, const char* task, CSafeString& name);

  // Appends one measured point to the auto-save file (text form): the first
  // point (0, 0, 0) creates it with the header and the head of "FcsData",
  // every point adds its cell over the closing NUL, the last point of the
  // data set ends the blocks. FALSE without a message when the data set's
  // AutoSave is off.
  BOOL AppendAutoSavePoint(IFcsData& data, int position, int kinetic, int repeat, int dataSet,
                           IFcsExchangeProgress* progress);
  int GetBlockDepth() const { return m_depth; }

 private:
  // Writes the archive bytes over the file's last byte (or at its end when
  // the file is new); FALSE after a report.
  static BOOL AppendArchive(const char* path, const BYTE* bytes, DWORD length, bool create);

  int m_depth = 0;
};
