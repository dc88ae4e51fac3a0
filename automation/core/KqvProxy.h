#pragma once
// The host's proxies are the framework's typed dispatch drivers.
#include "platform/afx/DispatchProxy.h"
