#include "dataserver/session/SaveJournal.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/PathLayer.h"

namespace fs = std::filesystem;

namespace {

// "%s\nThe program ended while the image of the record \"%s\" was being saved: its file is empty or missing.\nRemove the record?"
constexpr DWORD kMsgUnfinishedSave = (kBoxKindYesNo << 28) | kCategoryUserInput | 5462;
constexpr char kEndLine[] = "end";
std::atomic<unsigned> g_notes{0};

// This run's mark in its notes' names (its process id and start), which
// tells the notes of saves still running from those a run left behind.
const std::string& RunMark() {
  static const std::string mark =
      std::to_string(::getpid()) + "-" +
      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count()) +
      "-";
  return mark;
}

std::string Posix(const std::string& path) {
  std::string out;
  return yrel::platform::ToPosixPath(path.c_str(), out) ? out : path;
}

// The note's lines as key=value; empty for a note cut short (no end line).
std::map<std::string, std::string> ReadNote(const fs::path& note) {
  std::map<std::string, std::string> values;
  std::ifstream in(note);
  std::string line;
  bool ended = false;
  while (std::getline(in, line)) {
    if (line == kEndLine) {
      ended = true;
      break;
    }
    const size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  if (!ended) values.clear();
  return values;
}

bool EmptyOrMissing(const std::string& file) {
  std::error_code error;
  const auto size = fs::file_size(Posix(file), error);
  return error || size == 0;
}

// The save's temporary files: those of the image's folder that its file
// sink names ("kqv….tmp") and that were made after the note.
void RemoveTemporaries(const std::string& imageFile, fs::file_time_type since) {
  const fs::path folder = fs::path(Posix(imageFile)).parent_path();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 8 || name.compare(0, 3, "kqv") != 0 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    std::error_code timeError;
    if (entry.last_write_time(timeError) >= since && !timeError) fs::remove(entry.path(), timeError);
  }
}

}  // namespace

std::string CSaveJournal::NoteFolder(const char* database) { return Posix(database ? database : "") + ".saves"; }

BOOL CSaveJournal::Begin(const char* database, const char* imageFile, const char* storedPath) {
  if (!database || !*database || !imageFile || !*imageFile) return FALSE;
  const fs::path folder = NoteFolder(database);
  std::error_code error;
  fs::create_directories(folder, error);
  const std::string name = RunMark() + std::to_string(g_notes.fetch_add(1)) + ".note";
  const fs::path note = folder / name, partial = folder / (name + ".part");
  {
    std::ofstream out(partial, std::ios::trunc);
    out << "database=" << database << "\nimage=" << imageFile << "\nstored=" << (storedPath ? storedPath : "")
        << "\n" << kEndLine << "\n";
    out.flush();
    if (!out) return FALSE;
  }
  // The note is there whole, on the disk, before the record goes in.
  if (FILE* f = std::fopen(partial.c_str(), "r")) {
    ::fsync(fileno(f));
    std::fclose(f);
  }
  fs::rename(partial, note, error);
  if (error) {
    fs::remove(partial, error);
    return FALSE;
  }
  m_note = note.string();
  return TRUE;
}

void CSaveJournal::End() {
  if (m_note.empty()) return;
  std::error_code error;
  fs::remove(m_note, error);
  m_note.clear();
}

int CSaveJournal::Recover(const char* database) {
  if (!database || !*database) return 0;
  const fs::path folder = NoteFolder(database);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return 0;
  std::vector<fs::path> notes;
  for (const auto& entry : fs::directory_iterator(folder, error)) notes.push_back(entry.path());
  int found = 0;
  for (const fs::path& note : notes) {
    // A note of a save still running in this process is not one that did not end.
    const std::string name = note.filename().string();
    if (name.rfind(RunMark(), 0) == 0) continue;
    ++found;
    const auto values = ReadNote(note);
    std::error_code timeError;
    const auto written = fs::last_write_time(note, timeError);
    const auto it = values.find("image");
    if (it != values.end() && !it->second.empty()) {
      if (!timeError) RemoveTemporaries(it->second, written - std::chrono::seconds(2));
      const std::string stored = values.count("stored") ? values.at("stored") : std::string();
      if (EmptyOrMissing(it->second) && !stored.empty()) {
        std::vector<std::pair<long, std::string>> records;
        {
          CDaoDatabaseAccess access;
          if (access.Open(database, TRUE) &&
              access.OpenRecordset("SELECT * FROM [Recordings] WHERE [SampleData] = ?;", {COleVariant(stored.c_str())})) {
            while (!access.IsEOF()) {
              long id = 0;
              CSafeString recordName;
              access.GetFieldLong(id, "IDRecording", 0, 0, 0x7FFFFFFF);
              access.GetFieldString(recordName, "RecordingName", "");
              records.emplace_back(id, static_cast<const char*>(recordName));
              if (!access.MoveNext(TRUE)) break;
            }
          }
        }
        for (const auto& [id, recordName] : records) {
          if (ReportMessage(kMsgUnfinishedSave, it->second.c_str(), recordName.c_str()) != IDYES) continue;
          COleRecording::DeleteFromDatabase(database, id);
          if (!EmptyOrMissing(it->second) || !fs::exists(Posix(it->second), error)) continue;
          fs::remove(Posix(it->second), error);
        }
      }
    }
    fs::remove(note, error);
  }
  fs::remove(folder, error);  // only when empty
  return found;
}
