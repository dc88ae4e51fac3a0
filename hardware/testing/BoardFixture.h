#pragma once
// A fresh simulated electronics unit per test: the board at power-on with
// the given identity, the buffer driver installed, errors recorded.
#include <gtest/gtest.h>

#include "hardware/testing/ErrorRecorder.h"
#include "platform/instrument/SimulatedBoard.h"

namespace yrel::hardware::testing {

class BoardFixture : public ::testing::Test {
 protected:
  BoardFixture();
  ~BoardFixture() override;
  yrel::instrument::SimulatedBoard& board() { return yrel::instrument::SimulatedBoard::Instance(); }
  ErrorRecorder errors;
};

// Writes a program image the simulated board accepts to a file of the test
// home's "bin" folder; answers its POSIX path.
std::string WriteProgramFile(const std::string& name, const yrel::instrument::ProgramImage& image = {});

}  // namespace yrel::hardware::testing
