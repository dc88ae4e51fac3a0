/*
 * Counts the copies that share one GDI bitmap and deletes the bitmap with the last one.
 */
#include "dataserver/formats/SharedBitmap.h"

#include <new>

#include "platform/win/gdi/WinGdi.h"

CSharedBitmap::Holder CSharedBitmap::s_empty{{0}, nullptr};

CSharedBitmap::CSharedBitmap() noexcept : m_holder(&s_empty) {}

CSharedBitmap::CSharedBitmap(HBITMAP bitmap) : m_holder(&s_empty) {
  if (!bitmap) return;
  Holder* holder = new (std::nothrow) Holder{{1}, bitmap};
  if (!holder) {
    DeleteObject(bitmap);
    return;
  }
  m_holder = holder;
}

CSharedBitmap::CSharedBitmap(const CSharedBitmap& other) noexcept : m_holder(other.m_holder) { AddUse(); }

CSharedBitmap& CSharedBitmap::operator=(const CSharedBitmap& other) noexcept {
  // Covers self-assignment as well as two empty copies, which both point at s_empty.
  if (m_holder == other.m_holder) return *this;
  // Counted first, so that letting go of the old one cannot end the new one.
  other.AddUse();
  Release();
  m_holder = other.m_holder;
  return *this;
}

CSharedBitmap::~CSharedBitmap() { Release(); }

void CSharedBitmap::AddUse() const noexcept {
  // Relaxed order is enough, since the copy being duplicated already holds a count and keeps the
  // holder alive.
  if (m_holder != &s_empty) m_holder->count.fetch_add(1, std::memory_order_relaxed);
}

void CSharedBitmap::Release() noexcept {
  Holder* holder = m_holder;
  m_holder = &s_empty;
  if (holder == &s_empty) return;
  // fetch_sub returns the count before the subtraction, so 1 means no other copy is left.
  if (holder->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    DeleteObject(holder->bitmap);
    delete holder;
  }
}

long CSharedBitmap::UseCount() const noexcept {
  return m_holder == &s_empty ? 0 : m_holder->count.load(std::memory_order_relaxed);
}
