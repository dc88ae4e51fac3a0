#include "dataserver/render3d/com/LibraryObject.h"

#include "dataserver/foundation/ErrorRegistry.h"

namespace yrel::render3d {

HRESULT RecordCreationFailure(HRESULT result) {
  // A failure the construction recorded itself keeps its text.
  if (GetRecordedError() != result) RecordError(result);
  return result;
}

}  // namespace yrel::render3d
