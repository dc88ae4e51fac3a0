#pragma once
// The help files by instrument kind.
#define IDS_HELP_KQV 130
#define IDS_HELP_KQV_FCS 131
#define IDS_HELP_KALTOR 132
#define IDS_HELP_FCS 133
