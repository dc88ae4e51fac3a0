// The main program.
#include "main/program/ProgramEntry.h"

int main() { return YrelEntry(); }
