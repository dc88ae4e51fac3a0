#pragma once
// CObjRevOle: the objective revolver kind with its automation face IObjRev;
// as an object of its own, the collection's. The revolvers live in
// Devices(), the process-wide map by name.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/microscope/ObjRevColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class ObjRevDispatch;

class CObjRevOle : public CObjRevColl {
 public:
  explicit CObjRevOle(std::string className = "CObjRevColl");
  ~CObjRevOle() override;
  CObjRevOle(const CObjRevOle&) = delete;
  CObjRevOle& operator=(const CObjRevOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CObjRevOle>& Devices();

 private:
  ObjRevDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
