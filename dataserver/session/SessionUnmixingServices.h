#pragma once
// CSessionUnmixingServices: what the linear unmixing dialog asks of the
// session: its dye database (bound on first use and held until the session
// ends) and the predefined channel colours in their order. Owned by the
// session root; the main thread.
#include <vector>

#include "dataserver/toolbars/tools/LinearUnmixingDialog.h"

class CDarvoSessionRoot;

class CSessionUnmixingServices final : public IUnmixingServices {
 public:
  explicit CSessionUnmixingServices(CDarvoSessionRoot& root) : m_root(root) {}
  ~CSessionUnmixingServices() override;
  CSessionUnmixingServices(const CSessionUnmixingServices&) = delete;
  CSessionUnmixingServices& operator=(const CSessionUnmixingServices&) = delete;

  IUnknown* GetDyeDatabase() override;
  std::vector<COLORREF> GetPredefinedChannelColors() override;

 private:
  CDarvoSessionRoot& m_root;
  IUnknown* m_database = nullptr;  // counted
};
