#pragma once
// The maintain group's messages of the objective checks in the root's string table.
#define IDS_OBJECTIVE_NAME_INVALID 160
#define IDS_OBJECTIVE_NAME_TAKEN 161
#define IDS_OBJECTIVE_ID_INVALID 162
#define IDS_OBJECTIVE_ID_TAKEN 163
#define IDS_OBJECTIVE_PRODUCER_INVALID 164
