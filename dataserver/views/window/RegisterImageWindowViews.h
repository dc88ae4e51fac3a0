#pragma once
// Installs the image window code for every recording's view manager: from
// now on managers show their views in image windows. Called at start-up and
// by tests; calling it again changes nothing.
void RegisterImageWindowViews();
