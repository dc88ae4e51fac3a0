#pragma once
// Enters this library's panes into the view manager's tables (the pane
// creators of the correlation view) and its report builder into the
// preview's report link, so that the views of a document are
// these classes while the window layer never links them. Called once when
// the display server starts.
void RegisterFcsViews();
