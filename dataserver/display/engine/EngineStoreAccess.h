#pragma once
// Scoped access of an entry point to a store: its lock and line table, and
// its two lookup-table sets (each holding a use until the scope ends).
#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/image/ImageDataStore.h"

class CEngineStoreAccess {
 public:
  explicit CEngineStoreAccess(CImageDataStore* store) : m_store(store) {
    if (store) m_root = store->LockData(&m_geometry);
  }
  ~CEngineStoreAccess() {
    if (m_lookup) m_lookup->DropUse();
    if (m_palette) m_palette->DropUse();
    if (m_root) m_store->UnlockData();
  }
  CEngineStoreAccess(const CEngineStoreAccess&) = delete;
  CEngineStoreAccess& operator=(const CEngineStoreAccess&) = delete;

  bool Locked() const { return m_root != nullptr; }
  ImageWord* Root() const { return m_root; }
  const CImageGeometry& Geometry() const { return *m_geometry; }
  // Fetches both sets; false when either cannot be had.
  bool FetchTables() {
    return m_store->GetLookupTables(&m_lookup) && m_lookup && m_store->GetPaletteTables(&m_palette) && m_palette;
  }
  CChannelLookupTables* Lookup() const { return m_lookup; }
  // Time, plane, line and sample of the hot spot lie inside the image.
  bool HotSpotInside(const CRenderParameters& p) const {
    using namespace RenderParams;
    return HotSpotTime(p) < m_geometry->m_nTimePoints && HotSpotZ(p) < m_geometry->m_nPlanes &&
           HotSpotY(p) < m_geometry->m_nLines && HotSpotX(p) < m_geometry->m_nSamples;
  }
  CChannelLookupTables* Palette() const { return m_palette; }

 private:
  CImageDataStore* m_store;
  ImageWord* m_root = nullptr;
  const CImageGeometry* m_geometry = nullptr;
  CChannelLookupTables* m_lookup = nullptr;
  CChannelLookupTables* m_palette = nullptr;
};
