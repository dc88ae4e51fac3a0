/*
 * Keeps two process-wide hooks, installed by setters that return the previous one; while a hook is
 * not installed, the matching create or look-up call gives null.
 */
#include "dataserver/overlay/DisplayOverlay.h"

#include <atomic>

namespace {
std::atomic<DisplayOverlayFactory> g_factory{nullptr};
std::atomic<StoreOverlayLookup> g_lookup{nullptr};
}  // namespace

DisplayOverlayFactory SetDisplayOverlayFactory(DisplayOverlayFactory factory) { return g_factory.exchange(factory); }

IDisplayOverlay* CreateDisplayOverlay() {
  // One load serves both the test and the call, so clearing the hook in between cannot lead to a
  // null call.
  DisplayOverlayFactory factory = g_factory.load();
  return factory ? factory() : nullptr;
}

StoreOverlayLookup SetStoreOverlayLookup(StoreOverlayLookup lookup) { return g_lookup.exchange(lookup); }

IDisplayOverlay* LookupStoreOverlay(CImageDataStore* store, int n) {
  StoreOverlayLookup lookup = g_lookup.load();
  return store && lookup ? lookup(store, n) : nullptr;
}
