#pragma once
// CApcLegacyEvents: the host's answers to the macro engine's questions while
// a project file of the older layout is read or written: whether the older
// layout is written, the document's item name and the host's type library.
//
// Owner: its references (the document keeps one, the engine holds its own
// while connected). Threads: the host's main thread (not interlocked).
#include "platform/vba/Apc.h"

class CKqvVbaDoc;

class CApcLegacyEvents final : public IApcLegacyEvents {
 public:
  explicit CApcLegacyEvents(CKqvVbaDoc* document) : document_(document) {}
  // The document goes first: later answers about it are neutral.
  void Detach() { document_ = nullptr; }

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return ++refs_; }
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetLayoutVersion)(LONG* version) override;
  STDMETHOD(GetSaveInOlderLayout)(VARIANT_BOOL* older) override;
  STDMETHOD(GetItemName)(LONG item, BSTR* name) override;
  STDMETHOD(GetItemKind)(LONG item, LONG* kind) override;
  STDMETHOD(GetItemFlags)(LONG item, LONG* flags) override;
  STDMETHOD(CreateItem)(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ItemLoaded)(LONG, LONG) override { return S_OK; }
  STDMETHOD(GetTypeLibrary)(LONG item, BSTR* library, SHORT* major, SHORT* minor, LONG* locale) override;
  STDMETHOD(GetLibraryFlags)(LONG item, LONG kind, SHORT* flags) override;
  STDMETHOD(ConvertItem)(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ConvertModule)(LONG, LONG, LONG) override { return E_NOTIMPL; }
  STDMETHOD(ConvertReference)(LONG, LONG, LONG) override { return E_NOTIMPL; }

 private:
  ~CApcLegacyEvents() = default;
  ULONG refs_ = 0;
  CKqvVbaDoc* document_;  // borrowed
};
