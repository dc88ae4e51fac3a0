// The test framework on top of the standard headers, precompiled for the
// test programs and their doubles.
#pragma once

#include "cmake/pch/StandardHeaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
