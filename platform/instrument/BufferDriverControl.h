#pragma once
// Test and setup controls of the simulated buffer driver.
namespace yrel::instrument {
// Whether OpenDeviceDriver finds the driver, and how many buffers it grants
// at once over all handles (the real driver grants two).
void SetBufferDriverInstalled(bool installed, int grantLimit = 2);
int BufferDriverGrantedCount();
}  // namespace yrel::instrument
