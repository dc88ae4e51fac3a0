#pragma once
// The scan group's message texts in the root's string table.
#define IDS_SCAN_NO_AUTOBC 130
#define IDS_SCAN_RANGE_OBJECTIVE 131
#define IDS_SCAN_RANGE_SLICES 132
#define IDS_SCAN_RANGE_MICRONS 133
