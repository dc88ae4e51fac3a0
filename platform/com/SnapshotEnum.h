#pragma once
// An enumerator (IEnumConnections, IEnumSTATSTG ...) over a snapshot of
// items taken when it is made; clones share the snapshot and keep their own
// position. Traits say how an item is handed out (Copy: a new reference or
// a new name) and how the snapshot's own copy is freed (Free).
#include <memory>
#include <vector>

#include "platform/com/UnknownImpl.h"

namespace yrel::com {

template <class Enum, class Item, class Traits>
class SnapshotEnum final : public UnknownImpl<Enum> {
 public:
  // Takes over the items (and what they own).
  explicit SnapshotEnum(std::vector<Item> items) : items_(std::make_shared<Snapshot>(std::move(items))) {}

  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && position_ < items_->items.size(); ++n, ++position_)
      out[n] = Traits::Copy(items_->items[position_]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    size_t left = items_->items.size() - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    position_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(Enum** copy) override {
    if (!copy) return E_POINTER;
    auto* clone = new SnapshotEnum(items_);
    clone->position_ = position_;
    *copy = clone;
    return S_OK;
  }

 private:
  struct Snapshot {
    explicit Snapshot(std::vector<Item> taken) : items(std::move(taken)) {}
    ~Snapshot() {
      for (Item& item : items) Traits::Free(item);
    }
    std::vector<Item> items;
  };
  explicit SnapshotEnum(std::shared_ptr<Snapshot> items) : items_(std::move(items)) {}
  std::shared_ptr<Snapshot> items_;
  size_t position_ = 0;
};

}  // namespace yrel::com
