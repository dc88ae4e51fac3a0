#pragma once
// Fills the back-end table's two rows with the Direct3D 8 and Direct3D 7
// back-ends. Called once by the module that offers them, before windows are
// made; each row's back-end finds its library at Initialize.
void RegisterDirect3dBackEnds();
