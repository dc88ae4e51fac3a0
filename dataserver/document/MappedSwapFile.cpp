#include "dataserver/document/MappedSwapFile.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "dataserver/document/ImageMessages.h"
#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/TempFile.h"

namespace {
std::mutex g_factoryLock;
ImageSwapFileFactory& Factory() {
  static ImageSwapFileFactory factory;
  return factory;
}

// A new temporary file in the folder; INVALID_HANDLE_VALUE when none.
HANDLE CreateSwapFileIn(const char* folder) {
  char name[MAX_PATH];
  if (!GetTempFileNameA(folder, "kqv", 0, name)) return INVALID_HANDLE_VALUE;
  HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) DeleteFileA(name);
  return file;
}
}  // namespace

ImageSwapFileFactory SetImageSwapFileFactory(ImageSwapFileFactory factory) {
  std::lock_guard<std::mutex> hold(g_factoryLock);
  return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<CImageSwapFile> CreateImageSwapFile() {
  {
    std::lock_guard<std::mutex> hold(g_factoryLock);
    if (Factory()) return Factory()();
  }
  return std::make_unique<CMappedSwapFile>();
}

BOOL CMappedSwapFile::Create(ULONGLONG size, const char* preferredFolder) {
  Close();
  std::lock_guard<std::mutex> hold(m_lock);
  HANDLE file = INVALID_HANDLE_VALUE;
  if (preferredFolder && *preferredFolder) file = CreateSwapFileIn(preferredFolder);
  if (file == INVALID_HANDLE_VALUE) {
    char folder[MAX_PATH];
    if (GetTempPathA(sizeof folder, folder)) file = CreateSwapFileIn(folder);
  }
  if (file == INVALID_HANDLE_VALUE) {
    if (!m_silent) ReportImageMessage(image_messages::kNoDriveSpace);
    return FALSE;
  }
  const ULONGLONG mapped = std::max<ULONGLONG>(size, 1);
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, static_cast<DWORD>(mapped >> 32),
                                      static_cast<DWORD>(mapped), nullptr);
  if (!mapping) {
    CloseHandle(file);
    if (!m_silent) ReportImageMessage(image_messages::kNoDriveSpace);
    return FALSE;
  }
  m_file = file;
  m_mapping = mapping;
  m_size = mapped;
  return TRUE;
}

void CMappedSwapFile::Close() {
  std::lock_guard<std::mutex> hold(m_lock);
  for (View& view : m_views)
    if (view.base) UnmapViewOfFile(view.base);
  m_views.clear();
  if (m_mapping) CloseHandle(m_mapping);
  if (m_file) CloseHandle(m_file);
  m_mapping = m_file = nullptr;
  m_size = 0;
  m_created = 0;
}

UINT CMappedSwapFile::MapRange(ULONGLONG offset, size_t count, BOOL, BYTE** out) {
  if (!out) return 0;
  *out = nullptr;
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_mapping || count == 0 || offset + count > m_size) return 0;
  size_t idle = m_views.size(), empty = m_views.size();
  for (size_t i = 0; i < m_views.size(); ++i) {
    View& view = m_views[i];
    if (!view.base) {
      if (empty == m_views.size()) empty = i;
    } else if (offset >= view.offset && offset + count <= view.offset + view.length) {
      ++view.uses;
      *out = view.base + (offset - view.offset);
      return static_cast<UINT>(i + 1);
    } else if (view.uses == 0 && idle == m_views.size()) {
      idle = i;
    }
  }
  const ULONGLONG start = offset / kGranularity * kGranularity;
  const ULONGLONG end = std::min(m_size, (offset + count - 1) / kGranularity * kGranularity + kGranularity);
  size_t slot;
  if (idle < m_views.size() && (m_created > kRecycleThreshold || empty == m_views.size())) {
    slot = idle;
    UnmapViewOfFile(m_views[slot].base);
    m_views[slot] = View{};
  } else {
    if (empty == m_views.size()) {
      try {
        m_views.resize(m_views.size() + kRecycleThreshold);
      } catch (const std::bad_alloc&) {
        return 0;
      }
    }
    slot = empty;
    ++m_created;
  }
  void* base = MapViewOfFile(m_mapping, FILE_MAP_WRITE, static_cast<DWORD>(start >> 32), static_cast<DWORD>(start),
                             static_cast<SIZE_T>(end - start));
  if (!base) return 0;
  View& view = m_views[slot];
  view.base = static_cast<BYTE*>(base);
  view.offset = start;
  view.length = static_cast<size_t>(end - start);
  view.uses = 1;
  *out = view.base + (offset - start);
  return static_cast<UINT>(slot + 1);
}

void CMappedSwapFile::ReleaseRange(UINT number) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (number == 0 || number > m_views.size()) return;
  View& view = m_views[number - 1];
  if (view.base && view.uses > 0) --view.uses;
}

size_t CMappedSwapFile::MappedBytes() const {
  std::lock_guard<std::mutex> hold(m_lock);
  size_t bytes = 0;
  for (const View& view : m_views)
    if (view.base) bytes += view.length;
  return bytes;
}
