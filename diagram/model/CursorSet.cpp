/*
 * Hands out one shared cursor per type and takes it back by counting users. GetCursor fills the
 * type's slot, loads its picture, makes the cursor and counts last; ReleaseCursor destroys the
 * cursor first and the pictures only when nobody holds a type. The mutex is not recursive, so code
 * holding it must not call another locking method.
 */
#include "diagram/model/CursorSet.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/HResult.h"

CCursorSet::~CCursorSet() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_images.clear();
}

HRESULT CCursorSet::GetCursor(int type, HCURSOR* cursor) {
  if (!cursor) return RecordError(E_POINTER);
  *cursor = nullptr;
  if (type == -1) return S_OK;
  if (type < 0 || type >= kCursorTypes) return RecordError(E_INVALIDARG);
  std::lock_guard<std::mutex> hold(m_lock);
  try {
    while (static_cast<int>(m_images.size()) <= type) m_images.push_back(std::make_unique<CCursorImage>());
    if (static_cast<int>(m_counts.size()) <= type) m_counts.resize(static_cast<size_t>(type) + 1, 0);
  } catch (const std::bad_alloc&) {
    return RecordError(E_OUTOFMEMORY);
  }
  CCursorImage& image = *m_images[static_cast<size_t>(type)];
  // Width 0 marks a picture not loaded yet; after its cursor is destroyed the picture may stay, so
  // the next user skips this step.
  if (image.GetWidth() == 0) {
    std::vector<uint8_t> stored;
    if (FAILED(StoredCursorImage(type, &stored)) || FAILED(image.LoadFromBytes(stored.data(), stored.size())))
      return RecordError(E_OUTOFMEMORY);
  }
  if (HRESULT hr = image.MakeCursor(cursor); FAILED(hr)) return hr;
  // Counted only after success, so a failed call needs no ReleaseCursor.
  m_counts[static_cast<size_t>(type)]++;
  return S_OK;
}

void CCursorSet::ReleaseCursor(int type) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (type < 0 || type >= static_cast<int>(m_counts.size()) || m_counts[static_cast<size_t>(type)] <= 0) return;
  if (--m_counts[static_cast<size_t>(type)] > 0) return;
  m_images[static_cast<size_t>(type)]->DestroyCursor();
  // With counts {1, 0, 2}, releasing type 0 destroys its cursor but keeps the pictures for type 2.
  for (int count : m_counts)
    if (count > 0) return;
  m_images.clear();
  m_counts.clear();
}

int CCursorSet::UseCount(int type) const {
  std::lock_guard<std::mutex> hold(m_lock);
  return type >= 0 && type < static_cast<int>(m_counts.size()) ? m_counts[static_cast<size_t>(type)] : 0;
}

int CCursorSet::ImageCount() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return static_cast<int>(m_images.size());
}

CCursorSet& ProcessCursorSet() {
  // Destroyed with the module that holds it, when the library is unloaded.
  static CCursorSet set;
  return set;
}
