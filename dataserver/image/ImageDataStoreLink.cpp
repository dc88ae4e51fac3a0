// The image data store's part of the image-data link chain.
#include "dataserver/image/ImageDataStore.h"

// The word carries the address of the caller's pointer variable; the cast cannot check its type.
// The use added by the store passes on to the caller.
LinkResult CImageDataStore::CImageDataPart::GetLookupTables(LinkWord out) {
  return m_store.GetLookupTables(reinterpret_cast<CChannelLookupTables**>(out));
}

LinkResult CImageDataStore::CImageDataPart::GetPaletteTables(LinkWord out) {
  return m_store.GetPaletteTables(reinterpret_cast<CChannelLookupTables**>(out));
}

LinkResult CImageDataStore::CImageDataPart::GetChannelColorTable(LinkWord out) {
  return m_store.GetChannelColorTable(reinterpret_cast<CChannelColorTable**>(out));
}

LinkResult CImageDataStore::CImageDataPart::Overlay(int n, LinkWord out) {
  return m_store.GetOverlay(n, reinterpret_cast<CVectorOverlay**>(out));
}

// Here the word is the overlay pointer itself, not the address of one. The store checks the range
// of n.
LinkResult CImageDataStore::CImageDataPart::Replace(int n, LinkWord overlay) {
  return m_store.SetOverlay(n, reinterpret_cast<CVectorOverlay*>(overlay));
}
