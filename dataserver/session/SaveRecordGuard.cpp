#include "dataserver/session/SaveRecordGuard.h"

#include <cstdlib>

#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "platform/base/FileApi.h"

namespace {

// The file when it is there and holds nothing: the claim of a name that no
// write filled.
bool IsEmptyFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || !file) return false;
  LARGE_INTEGER size{};
  const bool empty = GetFileSizeEx(file, &size) && size.QuadPart == 0;
  CloseHandle(file);
  return empty;
}

}  // namespace

CSaveRecordGuard::~CSaveRecordGuard() {
  if (m_earlier) m_earlier->Release();
  std::free(m_earlierThumbnail);
}

BOOL CSaveRecordGuard::KeepEarlier(const char* database, long recordId) {
  if (!database || !*database || recordId <= 0) return FALSE;
  auto* earlier = new COleRecording;
  if (!earlier->LoadFromDatabase(database, recordId, TRUE)) {
    earlier->Release();
    return FALSE;
  }
  if (m_earlier) m_earlier->Release();
  m_earlier = earlier;
  std::free(m_earlierThumbnail);
  m_earlierThumbnail = ReadThumbnail(database, recordId);
  return TRUE;
}

void CSaveRecordGuard::Written(const char* database, long recordId, BOOL newRecord, const char* imageFile) {
  m_database = database ? database : "";
  m_recordId = recordId;
  m_imageFile = imageFile ? imageFile : "";
  m_newRecord = newRecord;
  m_written = TRUE;
}

BOOL CSaveRecordGuard::Undo() {
  if (!m_written) return FALSE;
  m_written = FALSE;
  BOOL deleted = FALSE;
  if (m_newRecord) {
    deleted = COleRecording::DeleteFromDatabase(m_database.c_str(), m_recordId);
    if (!m_imageFile.empty() && IsEmptyFile(m_imageFile.c_str())) DeleteFileA(m_imageFile.c_str());
  } else if (m_earlier) {
    // Written back over its own row: the row keeps its id. A record that
    // could not be kept first stays as the save wrote it.
    m_earlier->SaveToDatabase(m_database.c_str(), m_earlierThumbnail, TRUE);
  }
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current()) app->PostDatabaseChanged(m_database.c_str());
  return deleted;
}
