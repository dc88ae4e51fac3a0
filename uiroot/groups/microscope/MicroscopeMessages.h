#pragma once
// The microscope group's questions and messages in the root's string table.
#define IDS_CONFIGURATION_DELETE 134
#define IDS_CONFIGURATION_OVERWRITE 135
#define IDS_CONFIGURATION_MISSING 136
