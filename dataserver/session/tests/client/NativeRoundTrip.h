#pragma once
// A scanned document saved as a native file through its automation
// (SaveToDatabase into a new image database), reopened through the
// session (OpenRecording) and compared with the original as a client sees
// them both: dimensions, every channel's samples, voxel sizes, time stamps
// and the scan information of the recording (with the data channels'
// colours); the file read by tiffinfo.
#include <gtest/gtest.h>

#include <string>

#include "platform/atl/AtlBase.h"

namespace yrel::session::testing {

class ClientPump;

// Saves `document` under `name` into a new database in a folder of its own,
// reopens it and compares the two; the reopened document, null on failure.
CComPtr<IDispatch> SaveAndReopen(IDispatch* session, IDispatch* document, const std::string& name, ClientPump& pump,
                                 std::string* file = nullptr);

// What a client reads of two documents agrees.
::testing::AssertionResult SameDocument(IDispatch* a, IDispatch* b);

// tiffinfo reads the file without an error.
::testing::AssertionResult TiffinfoReads(const std::string& file);

}  // namespace yrel::session::testing
