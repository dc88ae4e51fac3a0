#pragma once
// The handlers of the cube and square cases whose loop has six or more
// vertices: several separate pieces of surface, or faces whose corners
// alternate inside/outside. Every ambiguous face is decided by one test on
// its four crossing vertices (PreferFirstPairing), which the two cells that
// share the face (or a cube and the cap square on it) make alike, so the
// surface stays closed. The polygons go to the listed forms of the mesh
// builder, with the vertices' temporary lists open for the cell.
#include "dataserver/render3d/isosurface/AmbiguousCases.h"
#include "dataserver/render3d/isosurface/CaseTables.h"

// True when |ab| + |cd| is the shorter pairing than |cb| + |ad|; equal sums
// are decided by the records' order in memory, the same for the four
// vertices rotated by two places or reversed.
bool PreferFirstPairing(const CSurfaceVertex* a, const CSurfaceVertex* b, const CSurfaceVertex* c,
                        const CSurfaceVertex* d);

// Runs a case: opens the lists of the loop's `count` vertices, makes the
// tests, emits the outcome's polygons and closes the lists.
void EmitAmbiguous(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                   const BYTE* list, int count, const AmbiguousCase& cell);

void EmitHexa0(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
               const BYTE* list);
void EmitHexa1(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
               const BYTE* list);
void EmitTwoTriangles(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                      const BYTE* list);
void EmitHepta1(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                const BYTE* list);
void EmitOcta2a(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                const BYTE* list);
void EmitOcta2b(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                const BYTE* list);
void EmitNona3(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
               const BYTE* list);
void EmitDodeca6(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                 const BYTE* list);
