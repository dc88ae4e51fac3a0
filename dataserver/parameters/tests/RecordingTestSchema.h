#pragma once
// A recording database of the current version for the tests that store a
// whole tree; it also has the columns older versions read instead.
#include <string>

#include "dataserver/parameters/RecordingDatabaseSchema.h"

inline std::string RecordingTestSchema() {
  return std::string(RecordingDatabaseScript()) +
         ";ALTER TABLE [Recordings] ADD COLUMN [Type] TEXT(50);ALTER TABLE [Recordings] ADD COLUMN [SampleSize] LONG";
}
