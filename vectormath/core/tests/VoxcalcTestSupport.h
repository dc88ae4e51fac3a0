#pragma once
// A Voxcalc object made through its class's creator, released at the end.
#include "vectormath/core/Voxcalc.h"

class VoxcalcObject {
 public:
  VoxcalcObject() { CVoxcalc::CreateInstance(nullptr, IID_IVoxcalc, reinterpret_cast<void**>(&m_object)); }
  ~VoxcalcObject() {
    if (m_object) m_object->Release();
  }
  IVoxcalc* operator->() const { return m_object; }
  IVoxcalc* Get() const { return m_object; }

 private:
  IVoxcalc* m_object = nullptr;
};
