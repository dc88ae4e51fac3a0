#include "platform/com/Enumerators.h"

#include <atomic>
#include <memory>

namespace yrel::com {
namespace {

IUnknown* InterfaceOf(const CONNECTDATA& item) { return item.pUnk; }
IUnknown* InterfaceOf(IConnectionPoint* item) { return item; }

template <class Enum, class Item>
class SnapshotEnum final : public Enum {
 public:
  explicit SnapshotEnum(std::shared_ptr<std::vector<Item>> items) : items_(std::move(items)) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == __uuidof(Enum)) {
      *object = static_cast<Enum*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && position_ < items_->size(); ++n, ++position_) {
      out[n] = (*items_)[position_];
      InterfaceOf(out[n])->AddRef();
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    size_t left = items_->size() - position_;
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
  ~SnapshotEnum() {
    if (items_.use_count() == 1)
      for (Item& item : *items_) InterfaceOf(item)->Release();
  }
  std::atomic<ULONG> refs_{1};
  std::shared_ptr<std::vector<Item>> items_;  // shared with clones
  size_t position_ = 0;
};

template <class Enum, class Item>
HRESULT Create(std::vector<Item> items, Enum** out) {
  if (!out) {
    for (Item& item : items) InterfaceOf(item)->Release();
    return E_POINTER;
  }
  *out = new SnapshotEnum<Enum, Item>(std::make_shared<std::vector<Item>>(std::move(items)));
  return S_OK;
}

}  // namespace

HRESULT CreateConnectionEnum(std::vector<CONNECTDATA> items, IEnumConnections** out) {
  return Create<IEnumConnections>(std::move(items), out);
}

HRESULT CreateConnectionPointEnum(std::vector<IConnectionPoint*> items, IEnumConnectionPoints** out) {
  return Create<IEnumConnectionPoints>(std::move(items), out);
}

}  // namespace yrel::com
