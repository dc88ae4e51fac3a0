#pragma once
// The stack group's message texts in the root's string table.
#define IDS_STACK_WORKING_DISTANCE 139
