#pragma once
// CCameraElement (slot 16): whether a camera is connected, asked of the
// hardware server's camera collection on every call. A plain object, not a
// hub listener.
//
// Owner: the element set. Apartment thread of the stand controller.
#include "interfaces/stand/Stativo.h"
#include "platform/com/Unknown.h"

namespace stativo {

class CMicroElementSet;

class CCameraElement {
 public:
  CCameraElement(CMicroElementSet* set, IDispatch* document) : document_(document), set_(set) {}
  CCameraElement(const CCameraElement&) = delete;
  CCameraElement& operator=(const CCameraElement&) = delete;

  // 2 with at least one camera, else 4.
  HRESULT GetKind(LONG* kind);
  CMicroElementSet* Set() const { return set_; }

 private:
  IDispatch* document_;  // borrowed
  CMicroElementSet* set_;
  LONG enabled_ = 1;
  LONG kind_ = eMicroKindNotAvailable;
};

}  // namespace stativo
