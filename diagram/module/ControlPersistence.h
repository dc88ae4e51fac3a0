#pragma once
// CControlPersistence<Owner>: the stream and storage persistence of a
// control class and its requires-save flag. The owner supplies its class
// id, SaveProperties (stream) and LoadProperties (stream); a storage keeps
// the same bytes in its stream "Contents".
//
// IsDirty answers S_OK while changes are unsaved; a Save with clearDirty
// (and every storage save) clears the flag when it succeeds; a Load leaves
// it alone. GetSizeMax is not known: E_NOTIMPL.
// Threads: any; the flag is atomic, the owner's properties take its lock.
#include <atomic>

#include "platform/com/Persist.h"

template <class Owner>
class CControlPersistence : public IPersistStreamInit, public IPersistStorage {
 public:
  void SetRequiresSave() { m_dirty = true; }
  bool RequiresSave() const { return m_dirty; }

  STDMETHODIMP GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = Owner::ClassId();
    return S_OK;
  }
  STDMETHODIMP IsDirty() override { return m_dirty ? S_OK : S_FALSE; }

  // IPersistStreamInit
  STDMETHODIMP Load(IStream* stream) override { return static_cast<Owner*>(this)->LoadProperties(stream); }
  STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override {
    HRESULT hr = static_cast<Owner*>(this)->SaveProperties(stream);
    if (SUCCEEDED(hr) && clearDirty) m_dirty = false;
    return hr;
  }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  STDMETHODIMP InitNew() override { return S_OK; }

  // IPersistStorage
  STDMETHODIMP InitNew(IStorage*) override { return S_OK; }
  STDMETHODIMP Load(IStorage* storage) override {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    HRESULT hr = storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr)) return hr;
    hr = Load(stream);
    stream->Release();
    return hr;
  }
  STDMETHODIMP Save(IStorage* storage, BOOL) override {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    HRESULT hr =
        storage->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    hr = Save(stream, TRUE);
    stream->Release();
    return hr;
  }
  STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
  STDMETHODIMP HandsOffStorage() override { return S_OK; }

 private:
  std::atomic<bool> m_dirty{false};
};
