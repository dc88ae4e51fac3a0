#pragma once
// Resource identifiers of the user-interface root library.
#define IDS_VERSION 101
#define IDS_TRACK 119
#define IDS_NONE 120
