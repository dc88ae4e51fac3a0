/*
 * Maps handles to shared objects in one locked, process-wide table. InsertObject issues the handle
 * and FindObject returns a shared_ptr, so an object removed meanwhile lives on until its last user
 * lets go.
 */
#include "platform/win/gdi/GdiObjects.h"

#include <map>
#include <mutex>

#include "platform/base/LastError.h"

namespace yrel::platform::gdi {

namespace {

struct Table {
  std::mutex lock;
  std::map<uintptr_t, std::shared_ptr<GdiObject>> objects;
  uintptr_t next = 0x10000;
};

Table& TheTable() {
  static Table* table = new Table;  // outlives static destructors that still delete objects
  return *table;
}

}  // namespace

HGDIOBJ InsertObject(std::shared_ptr<GdiObject> object) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  uintptr_t id = table.next;
  // Ids come from a counter that only rises, so a stale handle finds nothing instead of a newer
  // object.
  table.next += 4;
  object->handle = reinterpret_cast<HGDIOBJ>(id);
  table.objects[id] = std::move(object);
  return reinterpret_cast<HGDIOBJ>(id);
}

void RemoveObject(HGDIOBJ handle) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  // An unknown handle is ignored, and the last error is left as it was.
  table.objects.erase(reinterpret_cast<uintptr_t>(handle));
}

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<PixelSurface> ScreenSurface(int width, int height) {
  // Sizes below 1 are raised to 1, so a 0 by 0 request yields one pixel.
  return std::make_shared<PixelSurface>(width < 1 ? 1 : width, height < 1 ? 1 : height, 32, true);
}

}  // namespace yrel::platform::gdi
