/*
 * Stands in for a display overlay by keeping its elements as two parallel lists, kinds and texts,
 * which must change together so that an index means the same element in both. The last element is
 * the current one. FakeOverlayScope swaps in a factory and a store look-up, both plain functions
 * that reach the scope through one file-level pointer, so two scopes must not overlap.
 */
#include "dataserver/display/testing/FakeDisplayOverlay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int FakeDisplayOverlay::AddElement(int type, const DisplayOverlayPoint*, int count) {
  if (type <= 1 || count <= 0) return -1;
  kinds.push_back(type);
  texts.emplace_back();
  return GetElementCount() - 1;
}

int FakeDisplayOverlay::AddText(const DisplayOverlayPoint& at, int, const char* text) {
  // Kind 12 with a count of 1 passes both checks in AddElement, so texts.back() is sure to be the
  // new element's.
  const int index = AddElement(12, &at, 1);
  texts.back() = text;
  return index;
}

BOOL FakeDisplayOverlay::RemoveElement(int index) {
  // With no elements, -1 stays -1 here and the range check refuses it.
  if (index == -1) index = GetElementCount() - 1;
  if (index < 0 || index >= GetElementCount()) return FALSE;
  kinds.erase(kinds.begin() + index);
  texts.erase(texts.begin() + index);
  return TRUE;
}

int FakeDisplayOverlay::GetElementKind(int index) {
  return index >= 0 && index < GetElementCount() ? kinds[static_cast<size_t>(index)] : 0;
}

BOOL FakeDisplayOverlay::SetCurrentElementText(const char* text) {
  if (kinds.empty() || !text) return FALSE;
  texts.back() = text;
  return TRUE;
}

int FakeDisplayOverlay::GetCurrentElementText(char* text, int size) {
  if (kinds.empty() || size <= 0) return 0;
  // Keeps a byte for the terminator: "hello" with a size of 4 gives "hel" and returns 3.
  const size_t n = std::min(texts.back().size(), static_cast<size_t>(size - 1));
  std::memcpy(text, texts.back().data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

void FakeDisplayOverlay::ReplaceZoomElement(const DisplayOverlayPoint* corners) {
  hasZoom = corners != nullptr;
  if (corners) zoom[0] = corners[0], zoom[1] = corners[1];
}

BOOL FakeDisplayOverlay::GetZoomElementOrigin(DisplayOverlayPoint* first) {
  if (!hasZoom) return FALSE;
  *first = zoom[0];
  return TRUE;
}

BYTE* FakeDisplayOverlay::SaveToBuffer(int& size) const {
  size = -1;
  if (kinds.empty()) return nullptr;
  size = static_cast<int>(kinds.size());
  // The caller owns the block and must release it with free, as CopyOverlay does.
  BYTE* block = static_cast<BYTE*>(std::malloc(kinds.size()));
  for (size_t i = 0; i < kinds.size(); ++i) block[i] = static_cast<BYTE>(kinds[i]);
  return block;
}

BOOL FakeDisplayOverlay::LoadFromSaved(const BYTE* block, int size, double, double) {
  std::vector<int> loaded(block, block + size);
  // Checked on a local copy, so a refused block leaves the present elements as they were.
  if (std::find(loaded.begin(), loaded.end(), 0xFF) != loaded.end()) return FALSE;
  kinds = loaded;
  // Texts aren't in the block, so a loaded element starts with an empty one.
  texts.assign(kinds.size(), std::string());
  return TRUE;
}

BOOL FakeDisplayOverlay::CopyOverlay(IDisplayOverlay* other) {
  if (!other) return RemoveAllElements(), TRUE;
  int size = -1;
  BYTE* block = other->SaveToBuffer(size);
  if (!block) return RemoveAllElements(), TRUE;
  const BOOL ok = LoadFromSaved(block, size, 1.0, 1.0);
  std::free(block);
  return ok;
}

namespace {
FakeOverlayScope* g_scope = nullptr;

IDisplayOverlay* NewFake() {
  ++g_scope->created;
  return new FakeDisplayOverlay;
}

IDisplayOverlay* FakeStoreOverlay(CImageDataStore*, int n) {
  FakeDisplayOverlay* o = n >= 1 && n <= 5 ? g_scope->storeOverlays[n] : nullptr;
  // This use belongs to the caller; the scope keeps its own until its destructor.
  if (o) o->AddRef();
  return o;
}
}  // namespace

FakeOverlayScope::FakeOverlayScope()
    : m_previousFactory(SetDisplayOverlayFactory(&NewFake)), m_previousLookup(SetStoreOverlayLookup(&FakeStoreOverlay)) {
  g_scope = this;
  for (int n = 1; n <= 5; ++n) storeOverlays[n] = new FakeDisplayOverlay;
}

FakeOverlayScope::~FakeOverlayScope() {
  SetDisplayOverlayFactory(m_previousFactory);
  SetStoreOverlayLookup(m_previousLookup);
  for (int n = 1; n <= 5; ++n) storeOverlays[n]->Release();
  g_scope = nullptr;
}
