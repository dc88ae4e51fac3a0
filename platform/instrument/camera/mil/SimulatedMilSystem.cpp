// The board system library of the simulated imaging library: it only
// carries the system descriptor that MsysAlloc is given.
extern "C" __attribute__((visibility("default"))) int MDMeteorIICommandDecoder(int command) { return command; }
