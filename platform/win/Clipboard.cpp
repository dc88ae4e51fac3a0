/*
 * Keeps a clipboard of its own in one locked store: an ordered list of formats with their handles,
 * the names of registered formats and the first window of the viewer chain. A thread opens it,
 * usually empties it, sets data and closes it; emptying, setting, reading and enumerating fail for
 * a thread that does not hold it open. Closing after a change offers a copy of the bitmap and text
 * to the desktop's clipboard and then notifies the first viewer. Messages to viewers go out after
 * the store's lock is released.
 */
#include "platform/win/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win/DesktopClipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;
constexpr DWORD kErrorClipboardNotOpen = 1418;

// Formats hold bytes; a metafile or bitmap is kept as its handle.
struct Entry {
  UINT format;
  HANDLE handle;
};

// The opener has meaning only while open is true. The handles in entries belong to the store,
// which frees them through Release.
struct Store {
  std::recursive_mutex lock;
  bool open = false;
  std::thread::id opener;
  HWND owner = nullptr;
  std::vector<Entry> entries;  // in the order they were set
  std::vector<std::string> names;  // registered formats from kFirstRegistered
  bool changed = false;  // since it was opened
  HWND viewer = nullptr;  // the first of the viewer chain
};

Store& TheStore() {
  // Allocated once and never deleted, so that calls made while the process exits still find it.
  static auto* store = new Store;
  return *store;
}

// The format decides how a handle is freed, so data must be stored under the format that fits its
// kind of handle. Formats without a case of their own are treated as global memory.
void Release(const Entry& e) {
  if (!e.handle) return;
  if (e.format == CF_ENHMETAFILE) {
    DeleteEnhMetaFile(static_cast<HENHMETAFILE>(e.handle));
    return;
  }
  if (e.format == CF_BITMAP) {
    DeleteObject(e.handle);
    return;
  }
  // A metafile picture owns the metafile it names.
  if (e.format == CF_METAFILEPICT && GlobalSize(e.handle) >= sizeof(METAFILEPICT)) {
    if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(e.handle))) {
      if (picture->hMF) DeleteMetaFile(picture->hMF);
      GlobalUnlock(e.handle);
    }
  }
  GlobalFree(e.handle);
}

// Open in this very thread. Callers hold the store's lock, since both fields can change under
// another thread.
bool Holding(Store& s) { return s.open && s.opener == std::this_thread::get_id(); }

// What other programs can take of the store: its bitmap and its text.
yrel::platform::win::DesktopClipboardContents DesktopContents(const Store& s) {
  yrel::platform::win::DesktopClipboardContents contents;
  for (const Entry& e : s.entries) {
    if (e.format == CF_BITMAP && e.handle) {
      BITMAP size{};
      if (!GetObjectA(e.handle, sizeof(size), &size) || size.bmWidth <= 0 || size.bmHeight <= 0) continue;
      // One 32-bit value a pixel, so rows need no padding: a 640 by 480 bitmap takes 307200
      // values.
      std::vector<uint32_t> pixels(static_cast<size_t>(size.bmWidth) * size.bmHeight);
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = size.bmWidth;
      // A negative height asks for the rows from top to bottom; a positive one would deliver them
      // bottom up.
      info.bmiHeader.biHeight = -size.bmHeight;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      HDC screen = GetDC(nullptr);
      const int rows = GetDIBits(screen, static_cast<HBITMAP>(e.handle), 0, size.bmHeight, pixels.data(), &info,
                                 DIB_RGB_COLORS);
      ReleaseDC(nullptr, screen);
      // A bitmap read only in part is left out altogether rather than offered with blank rows.
      if (rows != size.bmHeight) continue;
      // The top byte of a 32-bit RGB pixel carries no colour, so it is cleared to give uniform
      // values.
      for (uint32_t& p : pixels) p &= 0xFFFFFF;
      contents.width = size.bmWidth;
      contents.height = size.bmHeight;
      contents.pixels = std::move(pixels);
    } else if (e.format == CF_TEXT && e.handle) {
      const char* text = static_cast<const char*>(GlobalLock(e.handle));
      if (!text) continue;
      // The block's size bounds the search, because text set without a terminator would otherwise
      // be read past its end.
      contents.text.assign(text, strnlen(text, GlobalSize(e.handle)));
      contents.hasText = true;
      GlobalUnlock(e.handle);
    }
  }
  return contents;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  // Only another thread's hold is refused. The same thread may open again, and the owner it then
  // names replaces the earlier one.
  if (s.open && s.opener != std::this_thread::get_id()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  s.open = true;
  s.opener = std::this_thread::get_id();
  s.owner = owner;
  s.changed = false;
  return TRUE;
}

namespace {
// Tells the chain's first viewer that the contents changed; outside the lock,
// since viewers read the clipboard.
void NotifyViewer(HWND viewer, HWND owner) {
  if (viewer && IsWindow(viewer)) SendMessageA(viewer, WM_DRAWCLIPBOARD, reinterpret_cast<WPARAM>(owner), 0);
}
}  // namespace

BOOL CloseClipboard() {
  Store& s = TheStore();
  HWND viewer = nullptr, owner = nullptr;
  bool changed = false;
  yrel::platform::win::DesktopClipboardContents desktop;
  {
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!Holding(s)) {
      SetLastError(kErrorClipboardNotOpen);
      return FALSE;
    }
    s.open = false;
    changed = s.changed;
    // Copied while the lock is held, as another thread may open and empty the store as soon as it
    // is released. Without a change the viewer stays null and NotifyViewer does nothing.
    if (changed) viewer = s.viewer, owner = s.owner, desktop = DesktopContents(s);
    s.changed = false;
  }
  if (changed) yrel::platform::win::OfferToDesktopClipboard(std::move(desktop));
  NotifyViewer(viewer, owner);
  return TRUE;
}

BOOL EmptyClipboard() {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (!Holding(s)) {
    SetLastError(kErrorClipboardNotOpen);
    return FALSE;
  }
  // Frees the handles, so those obtained earlier from GetClipboardData must not be used
  // afterwards.
  for (const Entry& e : s.entries) Release(e);
  s.entries.clear();
  s.changed = true;
  return TRUE;
}

// On success the store takes over the handle and the caller must not free it. A null handle is
// stored as well: the format then counts as available, while GetClipboardData returns null for it.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (!Holding(s) || format == 0) {
    SetLastError(kErrorClipboardNotOpen);
    return nullptr;
  }
  s.changed = true;
  auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.format == format; });
  if (it != s.entries.end()) {
    // The old data is freed, but the entry keeps its place, so replacing a format does not change
    // the enumeration order.
    Release(*it);
    it->handle = data;
  } else {
    s.entries.push_back(Entry{format, data});
  }
  return data;
}

// The returned handle still belongs to the store: the caller must not free it, and it lasts until
// its format is set again or the clipboard is emptied.
HANDLE GetClipboardData(UINT format) {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (!Holding(s)) {
    SetLastError(kErrorClipboardNotOpen);
    return nullptr;
  }
  for (const Entry& e : s.entries)
    if (e.format == format) return e.handle;
  return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  return std::any_of(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.format == format; });
}

// Each call passes the format returned before it, starting with 0. With text (1) set before a
// bitmap (2), the calls give 1, 2 and then 0. A format that is not in the list ends the
// enumeration too.
UINT EnumClipboardFormats(UINT format) {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (!Holding(s)) return 0;
  if (format == 0) return s.entries.empty() ? 0 : s.entries.front().format;
  for (size_t i = 0; i + 1 < s.entries.size(); ++i)
    if (s.entries[i].format == format) return s.entries[i + 1].format;
  return 0;
}

int CountClipboardFormats() {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  return static_cast<int>(s.entries.size());
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  // Names are compared without case; one name has one number for the session.
  std::string wanted = name;
  // A name's position is its number: the first gets 0xC000, the third 0xC002. Names must therefore
  // never be removed or reordered. The lengths are compared first, because std::equal reads as
  // many characters from the stored name as the wanted one has.
  for (size_t i = 0; i < s.names.size(); ++i)
    if (s.names[i].size() == wanted.size() &&
        std::equal(wanted.begin(), wanted.end(), s.names[i].begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
      return kFirstRegistered + static_cast<UINT>(i);
  s.names.push_back(wanted);
  return kFirstRegistered + static_cast<UINT>(s.names.size() - 1);
}

int GetClipboardFormatNameA(UINT format, LPSTR name, int maxCount) {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  if (format < kFirstRegistered || format - kFirstRegistered >= s.names.size() || !name || maxCount <= 0) return 0;
  const std::string& n = s.names[format - kFirstRegistered];
  // Leaves room for the terminator: with maxCount 5, a name of 16 characters is cut to 4, and 4 is
  // returned.
  size_t count = std::min(n.size(), static_cast<size_t>(maxCount - 1));
  std::memcpy(name, n.data(), count);
  name[count] = 0;
  return static_cast<int>(count);
}

HWND GetClipboardOwner() {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  // An emptied clipboard reports no owner until data is set again, although the window that opened
  // it is still remembered.
  return s.entries.empty() ? nullptr : s.owner;
}

HWND SetClipboardViewer(HWND newViewer) {
  Store& s = TheStore();
  HWND previous = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // The new viewer needs the one before it to pass messages on; a destroyed window is reported
    // as none.
    previous = s.viewer && IsWindow(s.viewer) ? s.viewer : nullptr;
    s.viewer = newViewer;
  }
  // Sent at once, without waiting for a change, so that the new viewer can show the present
  // contents.
  NotifyViewer(newViewer, GetClipboardOwner());
  return previous;
}

BOOL ChangeClipboardChain(HWND remove, HWND next) {
  Store& s = TheStore();
  HWND first = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // The store knows only the first viewer, so only a removal at the head can be done here; the
    // rest of the chain lives in the viewers themselves.
    if (s.viewer == remove) {
      s.viewer = next;
      return TRUE;
    }
    if (!s.viewer || !IsWindow(s.viewer)) {
      s.viewer = nullptr;  // a destroyed first viewer broke the chain
      return TRUE;
    }
    first = s.viewer;
  }
  // The viewers pass it on until the one before `remove` takes `next`.
  SendMessageA(first, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(remove), reinterpret_cast<LPARAM>(next));
  return TRUE;
}

HWND GetClipboardViewer() {
  Store& s = TheStore();
  std::lock_guard<std::recursive_mutex> guard(s.lock);
  return s.viewer && IsWindow(s.viewer) ? s.viewer : nullptr;
}
