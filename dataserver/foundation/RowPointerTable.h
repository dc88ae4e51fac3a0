#pragma once
// The row-pointer tables of the N-dimensional arrays: for dimensions d0..dn-1
// (outermost first) the table holds d0 + d0*d1 + ... + d0*...*dn-2 pointers,
// level by level. An entry of every level but the last points at its group of
// entries in the next level; the last level points at the rows of the element
// block, dn-1 elements apart. Indexing the table once per dimension reaches an
// element without multiplications.
#include <cstddef>

namespace darvo {

// The number of pointers the table needs (0 for fewer than two dimensions);
// SIZE_MAX where the count would not fit.
size_t RowPointerCount(const int* dims, int dimensionCount);

// Fills a table of RowPointerCount entries.
void FillRowPointers(void** table, const int* dims, int dimensionCount, void* block, size_t elementSize);

// The number of elements (product of the dimensions; 0 for no dimensions);
// SIZE_MAX where the product would not fit.
size_t ElementCount(const int* dims, int dimensionCount);

// count * elementSize bytes; SIZE_MAX where the product would not fit.
size_t BlockBytes(size_t count, size_t elementSize);

}  // namespace darvo
