/*
 * Resets the process-wide simulated board and marks the buffer driver installed both before and
 * after a test, so that changes do not leak into the next, and writes program images to disk.
 */
#include "hardware/testing/BoardFixture.h"

#include <filesystem>
#include <fstream>

#include "platform/instrument/BufferDriverControl.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware::testing {

BoardFixture::BoardFixture() {
  board().Reset();
  yrel::instrument::SetBufferDriverInstalled(true);
}

BoardFixture::~BoardFixture() {
  board().Reset();
  yrel::instrument::SetBufferDriverInstalled(true);
}

std::string WriteProgramFile(const std::string& name, const yrel::instrument::ProgramImage& image) {
  std::filesystem::path folder = std::filesystem::path(yrel::testing::TestHome()) / "bin";
  std::filesystem::create_directories(folder);
  std::filesystem::path path = folder / name;
  auto bytes = image.Build();
  // Binary mode keeps the image's bytes unchanged on platforms that translate line ends.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace yrel::hardware::testing
