#include "dataserver/calc/ImageCalculation.h"

#include <atomic>

#include "dataserver/foundation/MessageReporter.h"

namespace {
std::atomic<IImageCalculationEngine*> g_engine{nullptr};
}  // namespace

IImageCalculationEngine* SetImageCalculationEngine(IImageCalculationEngine* engine) { return g_engine.exchange(engine); }
IImageCalculationEngine* GetImageCalculationEngine() { return g_engine.load(); }

BOOL CImageCalculation::Prepare(const CalculationStores& stores) {
  m_engine = GetImageCalculationEngine();
  if (!m_engine) {
    ReportNotSupportedError(kMsgCalculationUnavailable);
    return FALSE;
  }
  m_stores = stores;
  return m_engine->Prepare(*this, m_stores);
}

DWORD CImageCalculation::Run() { return m_engine ? m_engine->Run(*this) : 0; }
