/*
 * Walks rows of corner codes and sends each cell that holds surface to the handler its case names.
 * The code selects a table entry, whose edge list the handler resolves to vertices through the row
 * table at column x. Simple loops are emitted here as one polygon; longer ones go to the ambiguous
 * cell handlers.
 */
#include "dataserver/render3d/isosurface/CaseTables.h"

#include <cstdint>
#include <cstring>

#include "dataserver/render3d/isosurface/AmbiguousCells.h"

namespace {

// Indexed by CellHandler, so the order must follow that enum exactly.
const CellHandlerFunction kHandlers[kCellHandlerCount] = {
    EmitNothing, EmitTriangle, EmitQuad,   EmitPentagon, EmitHexa0, EmitHexa1,
    EmitTwoTriangles, EmitHepta1, EmitOcta2a, EmitOcta2b, EmitNona3, EmitDodeca6,
};

}  // namespace

CellHandlerFunction GetCellHandler(CellHandler handler) {
  return handler < kCellHandlerCount ? kHandlers[handler] : EmitNothing;
}

void PolygonizeCubeRow(CSurfaceMeshBuilder& builder, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                       const BYTE* codes, int count) {
  for (int x = 0; x < count; ++x) {
    // Eight cells at a time where all are empty or all full.
    while (x + 8 <= count) {
      uint64_t w;
      std::memcpy(&w, codes + x, 8);
      // A mix of 0 and 255 bytes also stops the skip and is sorted out cell by cell below.
      if (w != 0 && w != ~uint64_t{0}) break;
      x += 8;
    }
    // With 16 empty cells the skip ends at x = 16, so without this exit codes[16] would be read
    // past the row.
    if (x >= count) break;
    const BYTE code = codes[x];
    if (code == 0 || code == 255) continue;
    const CellCase& c = CellCaseTable[code];
    kHandlers[c.handler](builder, x, cursor, rows, c.list);
  }
}

void PolygonizeSquareRow(CSurfaceMeshBuilder& builder, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                         const BYTE* codes, int count) {
  for (int x = 0; x < count; ++x) {
    // Only the low four bits select a case. Code 15, a square fully inside, is not skipped as 255
    // is for cubes, since the cap must cover it.
    const BYTE code = codes[x] & 15;
    if (code == 0) continue;
    const CellCase& c = CapCaseTable[code];
    kHandlers[c.handler](builder, x, cursor, rows, c.list);
  }
}

void EmitNothing(CSurfaceMeshBuilder&, int, CSurfaceMeshBuilder::Cursor&, CellRows, const BYTE*) {}

void EmitTriangle(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                  const BYTE* list) {
  builder.AddTriangle(cursor, rows[list[0]][x], rows[list[1]][x], rows[list[2]][x]);
}

void EmitQuad(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
              const BYTE* list) {
  builder.AddQuad(cursor, rows[list[0]][x], rows[list[1]][x], rows[list[2]][x], rows[list[3]][x]);
}

void EmitPentagon(CSurfaceMeshBuilder& builder, int x, CSurfaceMeshBuilder::Cursor& cursor, CellRows rows,
                  const BYTE* list) {
  builder.AddPentagon(cursor, rows[list[0]][x], rows[list[1]][x], rows[list[2]][x], rows[list[3]][x],
                      rows[list[4]][x]);
}
