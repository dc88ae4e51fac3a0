#pragma once
// CAOMColl: the blanking kind's base (table "Ketra AOMs"): the modulators
// whose blanking lines the electronics unit switches per track. Its
// operations report the missing override and answer a neutral value; CAOM
// supplies them. The devices live in Devices(), by name.
#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/NamedDevices.h"

namespace yrel::hardware {

class CAOMColl : public CKqvObject {
 public:
  explicit CAOMColl(std::string className = "CAOMColl") : CKqvObject(std::move(className)) {}

  virtual bool Blank(int track, bool on);
  virtual int GetAOMNo();
  virtual int GetBlankingState(int track);

  static NamedDevices<CAOMColl>& Devices();
  // The device at a 1-based number of the collection, or null.
  static CAOMColl* ByNumber(long number);
};

}  // namespace yrel::hardware
