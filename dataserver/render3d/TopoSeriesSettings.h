#pragma once
// CTopoSeriesSettings: one topography series parameter set: a list of
// surface positions (render properties with first angle, second angle and
// height) and what the series interpolates along it.
// Owner: the topography series set-up (CTopoSeriesSetup); its thread only.
#include <vector>

#include "dataserver/foundation/Render3dProperties.h"

class CTopoSeriesSettings {
 public:
  int GetSize() const { return static_cast<int>(m_entries.size()); }
  // FALSE when out of memory; new entries are default positions.
  bool SetSize(int size);
  // Out-of-range indices give the template entry (a default position).
  CRender3dPropertiesEx& ElementAt(int index);
  const CRender3dPropertiesEx& ElementAt(int index) const;
  bool InsertAt(int index, const CRender3dPropertiesEx& entry);
  void RemoveAt(int index);
  bool Add(const CRender3dPropertiesEx& entry) { return InsertAt(GetSize(), entry); }
  bool CopyFrom(const CTopoSeriesSettings& other);

  LONG further = 1;
  LONG interpolateViewAngle = 0;
  LONG interpolateLight = 0;
  LONG interpolateMaterial = 0;

 private:
  std::vector<CRender3dPropertiesEx> m_entries;
  mutable CRender3dPropertiesEx m_template;
};
