#pragma once
// A test program still running after $YREL_STACKS_AFTER seconds prints the
// stacks of all its threads to stderr (through gdb), once, and runs on: a
// test that then runs into its time-out shows where it hung.

namespace yrel::testing {

// Called by the test main; does nothing when the variable is unset or 0.
void PrintStacksWhenStillRunning();

// Whether the stacks have been printed to their end.
bool StacksPrinted();

}  // namespace yrel::testing
