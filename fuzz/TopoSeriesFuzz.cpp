// The topography series files (".t3d") of the topography series tool window.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dataserver/render3d/RenderFileIo.h"
#include "dataserver/render3d/TopoSeriesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CParameterArchive archive;
  if (!SetArchiveFileBytes(archive, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  CTopoSeriesSetup setup;
  setup.mode = CTopoSeriesSetup::kPositionList;
  CTopoSeriesFile::Serialize(archive, setup);
  return 0;
}
