/*
 * Recognises, loads and saves FCS measurement files, and grows an auto-save file point by point
 * during a run. Detection yields a file kind, which loading takes as given; the content itself is
 * exchanged between a parameter archive and the data container, in text or binary form. The byte
 * right after the header tells the two forms apart: zero means binary. A full save builds the
 * archive in memory and replaces the target only once a neighbouring file is complete. Auto-save
 * instead appends to the target itself and carries the archive's block depth from call to call in
 * m_depth, so the points have to come in order through one object.
 */
#include "fcs/display/files/FcsDataFile.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/TempFileMapping.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsExchangeProgress.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/data/FolderPaths.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"

namespace {

// Pairs with the malloc in the two read functions; a plain unique_ptr would use delete on these
// blocks.
struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};
using FileText = std::unique_ptr<char, FreeBlock>;

// Passes its variable arguments on as a va_list. The save and load functions take a FALSE from
// here as lack of memory.
BOOL MessageText(CSafeString& out, DWORD code, ...) {
  va_list args;
  va_start(args, code);
  const BOOL built = FormatMessageText(out, code, args);
  va_end(args);
  return built;
}

// Appends one detection message as its own line.
void AppendLine(CSafeString& messages, DWORD code, const char* path) {
  CSafeString line;
  // A line that cannot be built is dropped; the caller still learns of the failure from the return
  // value of the detection.
  if (!MessageText(line, code, path)) return;
  if (!messages.IsEmpty()) messages.Append("\n");
  messages.Append(line);
}

// Closes its handle on every way out of a scope. An explicit Close is there for writers, which
// need to know whether closing succeeded.
class CFileHandle {
 public:
  explicit CFileHandle(HANDLE handle) : m_handle(handle) {}
  ~CFileHandle() { Close(); }
  bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return m_handle; }
  BOOL Close() {
    if (!IsValid()) return TRUE;
    const BOOL closed = CloseHandle(m_handle);
    // Marks the handle as gone, so the destructor or a second Close does not close it again.
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE m_handle;
};

// WriteFile may succeed with fewer bytes than asked for, so a short count is a failure too.
BOOL WriteAll(HANDLE file, const void* bytes, DWORD length) {
  DWORD written = 0;
  return WriteFile(file, bytes, length, &written, nullptr) && written == length;
}

}  // namespace

// Returns a malloc block that the caller has to free, with one NUL behind the file's bytes so that
// string functions can run on it. An empty file gives a block holding just that NUL and a length
// of 0; null means the file could not be opened, sized, held or read completely.
char* CFcsDataFile::ReadWholeFile(const char* path, DWORD* length) {
  CFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
  if (!file.IsValid()) return nullptr;
  LARGE_INTEGER size{};
  // The limit lies just under 2 GB, so the size fits the DWORD below without being cut, and the
  // extra byte cannot overflow.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFF0ll) return nullptr;
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  FileText copy(static_cast<char*>(std::malloc(static_cast<size_t>(bytes) + 1)));
  if (!copy) return nullptr;
  DWORD read = 0;
  if (bytes > 0 && (!ReadFile(file.Get(), copy.get(), bytes, &read, nullptr) || read != bytes)) return nullptr;
  copy.get()[bytes] = 0;
  if (length) *length = bytes;
  return copy.release();
}

// Reads just the first count bytes, so a large file can be recognised without loading it. A
// shorter file gives null: with count 20 and a file of 12 bytes, 12 are read and the comparison
// fails.
char* CFcsDataFile::ReadFileStart(const char* path, DWORD count) {
  CFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
  if (!file.IsValid()) return nullptr;
  FileText start(static_cast<char*>(std::malloc(static_cast<size_t>(count) + 1)));
  if (!start) return nullptr;
  DWORD read = 0;
  if (!ReadFile(file.Get(), start.get(), count, &read, nullptr) || read != count) return nullptr;
  start.get()[count] = 0;
  return start.release();
}

// Tries the cheap test on the first bytes before loading the whole file for the others. The kind
// stays unknown unless a test matches, and each failure past the null check adds a line to the
// messages.
BOOL CFcsDataFile::DetectFileType(const char* path, CSafeString& messages, int& kind) {
  kind = kFcsFileUnknown;
  if (!path) return FALSE;
  {
    // Opening once up front separates a file that cannot be opened from one that is merely too
    // short for the raw header. The scope closes the probe before the file is opened again.
    CFileHandle probe(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!probe.IsValid()) {
      AppendLine(messages, IDS_FCS_DETECT_CANNOT_OPEN, path);
      return FALSE;
    }
  }
  constexpr DWORD rawLength = sizeof(kFcsRawDataHeader) - 1;
  // Null here is no error: a file shorter than the raw header may still be one of the other kinds,
  // so control falls through.
  if (FileText start{ReadFileStart(path, rawLength)}; start && std::memcmp(start.get(), kFcsRawDataHeader, rawLength) == 0) {
    kind = kFcsFileRawData;
    return TRUE;
  }
  FileText whole(ReadWholeFile(path));
  if (!whole) {
    AppendLine(messages, IDS_FCS_DETECT_CANNOT_OPEN, path);
    return FALSE;
  }
  // The string functions below stop at the first NUL, which ReadWholeFile guarantees. The two
  // version headers have to stand at the very start, while the data type line may stand anywhere
  // before that NUL.
  const char* text = whole.get();
  if (std::strlen(text) >= kFcsHeaderLength && std::strncmp(text, kFcsHeader20, kFcsHeaderLength) == 0) {
    kind = kFcsFileVersion20;
  } else if (std::strncmp(text, kFcsHeader21, kFcsHeaderLength) == 0) {
    kind = kFcsFileVersion21;
  } else if (std::strstr(text, "##DATA TYPE=FCS Correlogram")) {
    kind = kFcsFileJcamp;
  } else {
    AppendLine(messages, IDS_FCS_DETECT_NOT_VALID, path);
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsDataFile::Write(IFcsData& data, const char* path, BOOL textForm, IFcsExchangeProgress* progress) {
  CSafeString context;
  if (!path || !MessageText(context, IDS_FCS_UNABLE_TO_WRITE_FILE, path)) return ReportOutOfMemory(), FALSE;
  CParameterArchive archive;
  archive.SetTextForm(textForm);
  archive.StartWriting();
  // The whole content is gathered in memory before any file is touched, so a failure or stop here
  // leaves the disk as it was.
  if (!data.ExchangeData(archive, TRUE, TRUE, TRUE, TRUE, progress, context)) return FALSE;
  DWORD length = 0;
  const BYTE* bytes = archive.GetWrittenBytes(&length);
  if (!bytes) return ReportOutOfMemory(), FALSE;
  // The binary form ends with one NUL after its last item.
  const BYTE separator[2] = {static_cast<BYTE>(textForm ? '\r' : 0), '\n'};
  const BYTE end = 0;

  // The new file stands beside the target until it is complete.
  CSafeString part;
  // For "a.fcs" this is "a.fcs.part" in the same folder, so the final move is a rename and not a
  // copy between volumes.
  if (!part.Assign(path) || !part.Append(".part")) return ReportOutOfMemory(), FALSE;
  BOOL written = FALSE;
  {
    CFileHandle file(CreateFileA(part, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
      ReportMessage(kCategorySystemResources | kMessageAppendSystemText | IDS_FCS_CANNOT_OPEN_FILE_PATH, path);
      return FALSE;
    }
    // The chain stops at the first failure. The flush comes last, so the bytes are handed to the
    // disk before the new file takes the target's place.
    written = WriteAll(file.Get(), kFcsHeader21, kFcsHeaderLength) &&
              WriteAll(file.Get(), separator, textForm ? 2 : 1) && WriteAll(file.Get(), bytes, length) &&
              (textForm || WriteAll(file.Get(), &end, 1)) && FlushFileBuffers(file.Get());
    // Closed before the move below, since the handle does not share delete access and would block
    // the rename. A failed close counts as a failed write.
    if (!file.Close()) written = FALSE;
  }
  // A stop asked for during the writing is still honoured: the finished part file is discarded,
  // the target keeps its old content, and no message is shown.
  if (progress && progress->IsExchangeStopRequested()) {
    DeleteFileA(part);
    return FALSE;
  }
  if (!written || !MoveFileExA(part, path, MOVEFILE_REPLACE_EXISTING)) {
    // DeleteFileA can change the thread's last error, so the value is kept across it for the
    // report.
    const DWORD error = GetLastError();
    DeleteFileA(part);
    SetLastError(error);
    ReportMessage(kCategoryUserInput | kMessageAppendSystemText | IDS_FCS_UNABLE_TO_WRITE_FILE, path);
    return FALSE;
  }
  return TRUE;
}

namespace {

// Reads the archive that follows the header.
BOOL ReadArchive(IFcsData& data, const char* bytes, DWORD length, bool text, int kind,
                 IFcsExchangeProgress* progress, const char* context) {
  CParameterArchive archive;
  archive.SetTextForm(text);
  // The archive works on the caller's bytes without a copy, so the view or block in Read has to
  // live until the exchange is over.
  if (!archive.SetBufferInPlace(bytes, length)) return ReportOutOfMemory(), FALSE;
  archive.StartReading();
  // Has to come before the exchange. Other kinds leave the container's setting as it is, and
  // nothing here sets it back afterwards.
  if (kind == kFcsFileVersion20) data.SetSkipEndAbsolute(FALSE);
  return data.ExchangeData(archive, TRUE, TRUE, TRUE, TRUE, progress, context);
}

}  // namespace

BOOL CFcsDataFile::Read(IFcsData& data, const char* path, int kind, IFcsExchangeProgress* progress) {
  CSafeString context;
  if (!path || !MessageText(context, IDS_FCS_UNABLE_TO_READ_FILE, path)) return ReportOutOfMemory(), FALSE;
  // The binary form is read in place from a read-only view of the file,
  // which neither copies the file nor needs fresh memory for it (the reader
  // stays within the length it is given). Anything else, and a file that
  // cannot be mapped, is read whole, which also reports what went wrong.
  {
    CTempFileMapping view;
    const auto* bytes = static_cast<const char*>(view.Open(path, TRUE, FALSE, FALSE, FALSE, 0, 0, TRUE));
    const uint64_t length = bytes ? view.GetLength() : 0;
    // The length is tested first so that the byte behind the header exists. A failed mapping has
    // length 0 and falls through to the whole read, as does the text form, whose byte there is not
    // zero.
    if (length > kFcsHeaderLength && length <= 0x7FFFFFF0ull && bytes[kFcsHeaderLength] == 0) {
      // Skips the header and its zero: were the header 10 bytes and the file 100, the archive
      // would be the 89 bytes from offset 11.
      return ReadArchive(data, bytes + kFcsHeaderLength + 1, static_cast<DWORD>(length) - kFcsHeaderLength - 1,
                         false, kind, progress, context);
    }
  }
  DWORD length = 0;
  FileText whole(ReadWholeFile(path, &length));
  if (!whole) {
    ReportMessage(kCategorySystemResources | kMessageAppendSystemText | IDS_FCS_CANNOT_OPEN_FILE_PATH, path);
    return FALSE;
  }
  // A header with nothing behind it fails without a message.
  if (length <= kFcsHeaderLength) return FALSE;
  const bool text = whole.get()[kFcsHeaderLength] != 0;
  // Text form starts right at the line end behind the header, which the archive is given too;
  // binary form starts after the zero.
  const DWORD start = text ? kFcsHeaderLength : kFcsHeaderLength + 1;
  // Read in place: ReadWholeFile leaves a NUL behind the bytes.
  return ReadArchive(data, whole.get() + start, length - start, text, kind, progress, context);
}

// The leading colons choose the free function; without them the call would find this member and
// recurse without end.
CSafeString CFcsDataFile::PlainFileName(const char* task) { return ::PlainFileName(task); }

BOOL CFcsDataFile::ComposeAutoSaveName(const char* directory, const char* task, CSafeString& name) {
  if (!name.Assign(directory ? directory : "")) return FALSE;
  const int length = name.GetLength();
  const char last = length > 0 ? static_cast<const char*>(name)[length - 1] : 0;
  // A separator is added only where none stands: "C:\data" gains a backslash, while "C:\data\" and
  // "D:" are used as they are.
  if (last != '\\' && last != ':' && !name.Append("\\")) return FALSE;
  return name.Append(PlainFileName(task)) && name.Append(".fcs");
}

// The folder and task come from the first data set's parameters whatever point is being saved, so
// the points of a run reach the same file.
BOOL CFcsDataFile::MakeAutoSaveFileName(IFcsData& data, CSafeString& name) {
  IFcsRunParameters* parameters = data.GetMeasureParameters(0);
  if (!parameters) {
    ReportInternalError(IDS_FCS_INVALID_AUTO_SAVE);
    return FALSE;
  }
  CSafeString directory, task;
  if (!parameters->GetAutoSaveDirectory(directory) || !parameters->GetMeasureTask(task) ||
      !ComposeAutoSaveName(directory, task, name)) {
    return ReportOutOfMemory(), FALSE;
  }
  return TRUE;
}

// Opens, writes and closes the file on each call, sharing it with nobody meanwhile. Since each
// append overwrites the last byte of the file, the bytes passed in have to end with one that may
// be lost.
BOOL CFcsDataFile::AppendArchive(const char* path, const BYTE* bytes, DWORD length, bool create) {
  CFileHandle file(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, create ? CREATE_ALWAYS : OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    ReportMessage(kCategorySystemResources | kMessageAppendSystemText | IDS_FCS_CANNOT_OPEN_FILE_PATH, path);
    return FALSE;
  }
  BOOL ok = TRUE;
  if (create) {
    const char lineEnd[2] = {'\r', '\n'};
    ok = WriteAll(file.Get(), kFcsHeader21, kFcsHeaderLength) && WriteAll(file.Get(), lineEnd, 2);
  } else {
    // Over the NUL that ends the file so far.
    LARGE_INTEGER back{};
    // One byte back from the end: in a file of 500 bytes, writing starts at offset 499.
    back.QuadPart = -1;
    ok = SetFilePointerEx(file.Get(), back, nullptr, FILE_END);
  }
  ok = ok && WriteAll(file.Get(), bytes, length);
  if (!file.Close()) ok = FALSE;
  if (!ok) ReportMessage(kCategoryUserInput | kMessageAppendSystemText | IDS_FCS_UNABLE_TO_WRITE_FILE, path);
  return ok;
}

// Saves one measured point. The call for position, kinetic and repeat 0 has to come first, because
// it creates the file and sets the depth the later points build on; the call for the last point
// closes the structure.
BOOL CFcsDataFile::AppendAutoSavePoint(IFcsData& data, int position, int kinetic, int repeat, int dataSet,
                                       IFcsExchangeProgress* progress) {
  int g = -1;
  IFcsRunParameters* parameters = nullptr;
  if (!data.GetGlobalIndex(g, dataSet, position, kinetic, 0) || !(parameters = data.GetMeasureParameters(g))) {
    ReportInternalError(IDS_FCS_INVALID_AUTO_SAVE);
    return FALSE;
  }
  FcsSaveContent content;
  // When the parameters give no auto-save content, this returns FALSE without a report.
  if (!parameters->GetAutoSave(content)) return FALSE;
  CSafeString path, context;
  if (!MakeAutoSaveFileName(data, path)) return FALSE;
  if (!MessageText(context, IDS_FCS_UNABLE_TO_WRITE_FILE, static_cast<const char*>(path))) {
    return ReportOutOfMemory(), FALSE;
  }
  int channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
  if (!data.GetDataSetDimensions(dataSet, channels, correlations, repeats, kinetics, positions)) {
    ReportInternalError(IDS_FCS_INVALID_AUTO_SAVE);
    return FALSE;
  }
  auto append = [&](CParameterArchive& archive, bool create) {
    DWORD length = 0;
    const BYTE* bytes = archive.GetWrittenBytes(&length);
    if (!bytes) return ReportOutOfMemory(), FALSE;
    return AppendArchive(path, bytes, length, create);
  };
  // The file is created anew here, so an earlier file of the same name is replaced.
  if (position == 0 && kinetic == 0 && repeat == 0) {
    CParameterArchive head;
    head.SetTextForm(TRUE);
    head.StartWriting();
    LONG sets = 1;
    // The file holds the one data set being measured.
    if (!data.ExchangeDataHead(head, nullptr, sets, context)) return FALSE;
    // Each piece is written by a fresh archive, so the nesting reached so far is kept here and
    // given to the next one.
    m_depth = head.GetBlockDepth();
    if (!append(head, true)) return FALSE;
  }
  CParameterArchive point;
  point.SetTextForm(TRUE);
  point.StartWriting();
  if (!point.SetBlockDepth(m_depth)) return ReportOutOfMemory(), FALSE;
  if (!data.ExchangeDataSet(point, content.countRate, content.pulseDensityHistogram, content.countRateHistogram,
                            content.correlation, dataSet, position, repeat, kinetic, progress, context)) {
    return FALSE;
  }
  m_depth = point.GetBlockDepth();
  if (!append(point, false)) return FALSE;
  // All three indices have to be at their last value: with 2 positions, 1 kinetic and 3 repeats,
  // the end is written after position 1, kinetic 0, repeat 2. That point has to be saved last, or
  // later ones would land behind the end.
  if (position >= positions - 1 && kinetic >= kinetics - 1 && repeat >= repeats - 1) {
    CParameterArchive end;
    end.SetTextForm(TRUE);
    end.StartWriting();
    if (!end.SetBlockDepth(m_depth) || !data.ExchangeDataEnd(end, context)) return FALSE;
    m_depth = end.GetBlockDepth();
    if (!append(end, false)) return FALSE;
  }
  return TRUE;
}
