// The light devices of the default database booted on the simulated
// instrument: what connects, and a laser line switched on in a track.
#include <gtest/gtest.h>

#include "hardware/light/AOM.h"
#include "hardware/light/AOMDriver.h"
#include "hardware/light/AttenuatorChannel.h"
#include "hardware/light/LaserOle.h"
#include "hardware/light/tests/LightBoot.h"
#include "hardware/link/DspCommand.h"
#include "interfaces/hardware/ILaserLines.h"

namespace yrel::hardware {
namespace {

class LightBootTest : public testing::LightBootFixture {};

TEST_F(LightBootTest, EveryLightDeviceOfTheDefaultInstrumentConnects) {
  std::vector<CKqvObject*> devices;
  for (auto* d : CLaserOle::Devices().All()) devices.push_back(d);
  for (auto* d : CAOMColl::Devices().All()) devices.push_back(d);
  for (auto* d : CAttenuatorChannelOle::Devices().All()) devices.push_back(d);
  for (auto* d : CAOMDriverOle::Devices().All()) devices.push_back(d);
  EXPECT_EQ(devices.size(), 3u + 1u + 3u + 1u);
  for (CKqvObject* d : devices) EXPECT_EQ(d->StatusText(), "connected") << d->Name();
  EXPECT_EQ(errors.Texts(), std::vector<std::string>{});
  CComQIPtr<ILaserLines> lines(CollectionDispatch("Laserlines"));
  ASSERT_TRUE(lines);
  LONG count = 0;
  ASSERT_EQ(lines->lCount(&count), S_OK);
  EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace yrel::hardware
