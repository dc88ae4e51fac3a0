#pragma once
// The marching-cubes case tables of the isosurface: the cube table (256
// corner codes of a cube of eight samples) for the inside of the volume and
// the square table (16 codes) for the caps that close the surface at its
// faces. Each case names its handler and lists the cut edges (square slots)
// of the surface loop, counter-clockwise seen from the outside; case c and
// 255 - c cut the same edges in opposite directions. Loops of six and more
// vertices go to the ambiguous cell handlers (AmbiguousCells.h).
//
// Cube corner bit i: the sample at (x + (i & 1), y + ((i >> 1) & 1),
// z + (i >> 2)). Edges 0-3 along x at (y, z), (y+1, z), (y, z+1),
// (y+1, z+1); 4-7 along y at (x, z), (x+1, z), (x, z+1), (x+1, z+1); 8-11
// along z at (x, y), (x+1, y), (x, y+1), (x+1, y+1).
// Square slots around a square of a cap: 0 corner (u, v+1), 1 edge to
// (u+1, v+1), 2 corner (u+1, v+1), 3 edge to (u+1, v), 4 corner (u+1, v),
// 5 edge to (u, v), 6 corner (u, v), 7 edge back to (u, v+1); code bit 0
// (u, v+1), 1 (u+1, v+1), 2 (u, v), 3 (u+1, v).
//
// Constant data and free functions; no state.
#include "dataserver/render3d/isosurface/SurfaceMeshBuilder.h"
#include "platform/base/WinTypes.h"

enum CellHandler : BYTE {
  kEmitNothing,
  kEmitTriangle,
  kEmitQuad,
  kEmitPentagon,
  kEmitHexa0,
  kEmitHexa1,
  kEmitTwoTriangles,
  kEmitHepta1,
  kEmitOcta2a,
  kEmitOcta2b,
  kEmitNona3,
  kEmitDodeca6,
  kCellHandlerCount
};

struct CellCase {
  CellHandler handler;
  BYTE count;     // vertices in the loop
  BYTE list[12];  // edges (slots) in loop order, the rest 0
};

extern const CellCase CellCaseTable[256];
extern const CellCase CapCaseTable[16];

// Row table: rows[e][x] is the vertex of edge (slot) e of the cell at column x.
using CellRows = CSurfaceVertex* const* const*;
using CellHandlerFunction = void (*)(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor,
                                     CellRows rows, const BYTE* list);

CellHandlerFunction GetCellHandler(CellHandler handler);

// Every cell of the row whose code is neither 0 nor 255 (squares: not 0)
// through its case's handler.
void PolygonizeCubeRow(CSurfaceMeshBuilder& builder, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                       const BYTE* codes, int count);
void PolygonizeSquareRow(CSurfaceMeshBuilder& builder, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                         const BYTE* codes, int count);

void EmitNothing(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                 const BYTE* list);
void EmitTriangle(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                  const BYTE* list);
void EmitQuad(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
              const BYTE* list);
void EmitPentagon(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                  const BYTE* list);
