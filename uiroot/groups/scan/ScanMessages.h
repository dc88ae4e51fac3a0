#pragma once
// The scan group's message texts in the root's string table.
#define IDS_SCAN_NO_AUTOBC 150
#define IDS_SCAN_RANGE_OBJECTIVE 151
#define IDS_SCAN_RANGE_SLICES 152
#define IDS_SCAN_RANGE_MICRONS 153
