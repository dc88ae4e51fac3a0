#pragma once
// Image data of a recording: the store's lookup tables, colour table, recording parameters and
// overlays, and the document's image stores (slot 8 the main store, created when absent).
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct IImageDataLink {
  static constexpr int kSlotCount = 26;

  virtual IImageDataLink* GetLinkA() { return m_linkA; }
  virtual IImageDataLink* GetLinkB() { return m_linkB; }
  virtual IImageDataLink* GetPrimaryDelegate() { return GetLinkA(); }
  virtual IImageDataLink* GetSecondaryDelegate() { return GetLinkB(); }
  virtual LinkResult GetLookupTables(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetLookupTables(a1) : 0;
  }
  virtual LinkResult GetPaletteTables(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetPaletteTables(a1) : 0;
  }
  virtual LinkResult GetChannelColorTable(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetChannelColorTable(a1) : 0;
  }
  virtual LinkResult GetRecording(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetRecording(a1) : 0;
  }
  virtual LinkResult GetMainImageStore(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetMainImageStore(a1) : 0;
  }
  virtual LinkResult GetImageStore1(LinkWord a1, LinkWord a2) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetImageStore1(a1, a2) : 0;
  }
  virtual LinkResult GetImageStore2(LinkWord a1, LinkWord a2) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetImageStore2(a1, a2) : 0;
  }
  virtual LinkResult GetImageStore3(LinkWord a1, LinkWord a2) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetImageStore3(a1, a2) : 0;
  }
  virtual LinkResult GetImageStore4(LinkWord a1, LinkWord a2) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetImageStore4(a1, a2) : 0;
  }
  virtual LinkResult GetImageStore5(LinkWord a1, LinkWord a2) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetImageStore5(a1, a2) : 0;
  }
  virtual LinkResult GetOverlay1(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetOverlay1(a1) : 0;
  }
  virtual LinkResult GetOverlay2(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetOverlay2(a1) : 0;
  }
  virtual LinkResult GetOverlay3(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetOverlay3(a1) : 0;
  }
  virtual LinkResult GetOverlay4(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetOverlay4(a1) : 0;
  }
  virtual LinkResult GetOverlay5(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->GetOverlay5(a1) : 0;
  }
  virtual LinkResult ReplaceOverlay1(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->ReplaceOverlay1(a1) : 0;
  }
  virtual LinkResult ReplaceOverlay2(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->ReplaceOverlay2(a1) : 0;
  }
  virtual LinkResult ReplaceOverlay3(LinkWord a1) {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->ReplaceOverlay3(a1) : 0;
  }
  virtual LinkResult Op22() {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->Op22() : 0;
  }
  virtual LinkResult Op23() {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->Op23() : 0;
  }
  virtual LinkResult Op24() {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->Op24() : 0;
  }
  virtual LinkResult Op25() {
    IImageDataLink* d = GetPrimaryDelegate();
    return d ? d->Op25() : 0;
  }

  IImageDataLink* m_linkA = nullptr;
  IImageDataLink* m_linkB = nullptr;

 protected:
  ~IImageDataLink() = default;
};
