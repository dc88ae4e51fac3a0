/*
 * Backs image data with a temporary file and hands out ranges of it as heap copies. Create picks
 * the first folder with enough room and sets the file's length; MapRange then reads a range into a
 * slot, and ReleaseRange writes it back once the last user is done. A view number is the slot's
 * index plus one, which leaves 0 to mean failure. One mutex guards the stream and the slots, since
 * each transfer is a seek followed by a read or write.
 */
#include "dataserver/document/StreamSwapFile.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <utility>

#include "dataserver/document/ImageMessages.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {
std::mutex g_factoryLock;
ImageSwapFileFactory& Factory() {
  static ImageSwapFileFactory factory;
  return factory;
}

// The low half of the seed advances with the counter and the high half stays fixed: seed
// 0x12345678 gives kqv56781234.tmp, then kqv56791234.tmp. The low half wraps after 65536 names, so
// Create still checks for an existing file.
std::string UniqueName() {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  char name[32];
  std::snprintf(name, sizeof name, "kqv%04X%04X.tmp", (seed + counter.fetch_add(1)) & 0xFFFF, seed >> 16);
  return name;
}

// Candidate folders: the preferred one, then "TEMP" in the program folder,
// then the system's temporary folder.
std::vector<fs::path> Folders(const char* preferred) {
  std::vector<fs::path> folders;
  std::string posix;
  if (preferred && *preferred && yrel::platform::ToPosixPath(preferred, posix)) folders.emplace_back(posix);
  folders.push_back(fs::path(yrel::platform::ProgramFolder()) / "TEMP");
  std::error_code error;
  fs::path system = fs::temp_directory_path(error);
  if (!error) folders.push_back(system);
  return folders;
}
}  // namespace

ImageSwapFileFactory SetImageSwapFileFactory(ImageSwapFileFactory factory) {
  std::lock_guard<std::mutex> hold(g_factoryLock);
  return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<CImageSwapFile> CreateImageSwapFile() {
  {
    std::lock_guard<std::mutex> hold(g_factoryLock);
    // The factory runs with g_factoryLock held, so it must not call back into this function or
    // SetImageSwapFileFactory: the mutex is not recursive.
    if (Factory()) return Factory()();
  }
  return std::make_unique<CStreamSwapFile>();
}

CStreamSwapFile::~CStreamSwapFile() = default;

BOOL CStreamSwapFile::Create(ULONGLONG size, const char* preferredFolder) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_views.clear();
  if (m_file.is_open()) m_file.close();
  for (const fs::path& folder : Folders(preferredFolder)) {
    std::error_code error;
    fs::create_directories(folder, error);
    // This call resets the error code, so a folder that could not be created shows up here as a
    // failed space query.
    const fs::space_info space = fs::space(folder, error);
    if (error || space.available < size + 1000) continue;
    for (int attempt = 0; attempt < 16; ++attempt) {
      const fs::path path = folder / UniqueName();
      if (fs::exists(path, error)) continue;
      m_file.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
      // Another name is tried only after a name clash; a folder that refuses the open is given up
      // for the next one.
      if (!m_file.is_open()) break;
      fs::remove(path, error);  // the open stream keeps the data
      m_size = size;
      if (size > 0) {
        // Sparse: only the last byte is written.
        m_file.seekp(static_cast<std::streamoff>(size - 1));
        m_file.put('\0');
        m_file.flush();
        if (!m_file) {
          m_file.close();
          return FALSE;
        }
      }
      return TRUE;
    }
  }
  ReportImageMessage(image_messages::kNoDriveSpace);
  return FALSE;
}

UINT CStreamSwapFile::MapRange(ULONGLONG offset, size_t count, BOOL write, BYTE** out) {
  if (!out) return 0;
  *out = nullptr;
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_file.is_open() || count == 0 || offset + count > m_size) return 0;
  // An index equal to the slot count means that no empty slot has been found. The search goes on
  // past an empty slot, because a later one may already hold the range.
  size_t free = m_views.size();
  for (size_t i = 0; i < m_views.size(); ++i) {
    View& view = m_views[i];
    if (view.uses == 0) {
      if (free == m_views.size()) free = i;
      continue;
    }
    if (offset >= view.offset && offset + count <= view.offset + view.bytes.size()) {
      // One writing user is enough to make the shared view be written back, even if the last to
      // release it only read.
      view.writable = view.writable || write;
      ++view.uses;
      *out = view.bytes.data() + (offset - view.offset);
      return static_cast<UINT>(i + 1);
    }
  }
  try {
    // Growing the vector moves the slots, but each byte buffer stays where it is on the heap, so
    // pointers handed out earlier remain valid.
    if (free == m_views.size()) m_views.emplace_back();
    View& view = m_views[free];
    view.bytes.resize(count);
    m_file.seekg(static_cast<std::streamoff>(offset));
    m_file.read(reinterpret_cast<char*>(view.bytes.data()), static_cast<std::streamsize>(count));
    if (!m_file) {
      // Without the clear, the failed state would make every later read and write on the stream
      // fail too.
      m_file.clear();
      view.bytes = {};
      return 0;
    }
    view.offset = offset;
    view.writable = write != FALSE;
    // Set last, so a failed allocation or read leaves the slot counted as empty and open for
    // reuse.
    view.uses = 1;
    *out = view.bytes.data();
    return static_cast<UINT>(free + 1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool CStreamSwapFile::WriteBack(const View& view) {
  m_file.seekp(static_cast<std::streamoff>(view.offset));
  m_file.write(reinterpret_cast<const char*>(view.bytes.data()), static_cast<std::streamsize>(view.bytes.size()));
  if (m_file) return true;
  m_file.clear();
  return false;
}

void CStreamSwapFile::ReleaseRange(UINT number) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (number == 0 || number > m_views.size()) return;
  View& view = m_views[number - 1];
  if (view.uses == 0 || --view.uses > 0) return;
  if (view.writable && !WriteBack(view))
    std::fprintf(stderr, "image swap file: writing back %zu bytes failed\n", view.bytes.size());
  // The emptied slot stays in the vector, so the numbers of the other views do not shift.
  view.bytes = {};
  view.writable = false;
}

size_t CStreamSwapFile::MappedBytes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  size_t bytes = 0;
  for (const View& view : m_views) bytes += view.bytes.size();
  return bytes;
}
