/*
 * Holds the process-wide engine pointer in an atomic; installing swaps it and returns the previous
 * one, deleting neither.
 */
#include "dataserver/display/DisplayRenderingEngine.h"

#include <atomic>

namespace {
std::atomic<IDisplayRenderingEngine*> g_engine{nullptr};
}  // namespace

IDisplayRenderingEngine* SetDisplayRenderingEngine(IDisplayRenderingEngine* engine) { return g_engine.exchange(engine); }

IDisplayRenderingEngine* GetDisplayRenderingEngine() { return g_engine.load(); }
