// The multi-channel render property files (".rnd") of the shading models.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dataserver/render3d/RenderC3dParameters.h"
#include "dataserver/render3d/RenderFileIo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CParameterArchive archive;
  if (!SetArchiveFileBytes(archive, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  CRenderC3dParameters set;
  set.Serialize(archive);
  return 0;
}
