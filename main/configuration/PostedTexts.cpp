#include "main/configuration/PostedTexts.h"

#include <cstring>
#include <new>

bool CPostedTexts::Post(UINT message, const char* text) {
  if (!text) return false;
  const size_t length = std::strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  if (!copy) return false;
  std::memcpy(copy.get(), text, length + 1);
  const LPARAM lParam = reinterpret_cast<LPARAM>(copy.get());
  try {
    m_pending.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (PostMessage(nullptr, message, 0, lParam)) return true;
  m_pending.pop_back();
  return false;
}

std::unique_ptr<char[]> CPostedTexts::Take(LPARAM lParam) {
  for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
    if (reinterpret_cast<LPARAM>(it->get()) != lParam) continue;
    std::unique_ptr<char[]> copy = std::move(*it);
    m_pending.erase(it);
    return copy;
  }
  return nullptr;
}
