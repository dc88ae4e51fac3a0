// The mesh store: slot rings, free-list reuse, registration and pointer
// correction when a pool moves.
#include <gtest/gtest.h>

#include <cstddef>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/isosurface/MeshStore.h"

// The three sizes are kept apart here: what is asked for, what the pool hands out and what is
// committed. Asking for 1 slot takes 1 + 1000 = 1001 records, while the committed row holds a
// single entry.
TEST(MeshStore, SlotArraysGrowByWhatIsAskedPlusAThousand) {
  CMeshStore store;
  ASSERT_EQ(store.SetVertexRing(2), S_OK);
  EXPECT_EQ(store.ReserveVertexSlots(0), nullptr);
  EXPECT_EQ(store.GetVertexCount(), 0u);
  CSurfaceVertex** slots = store.ReserveVertexSlots(1);
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(store.GetVertexCount(), 1001u);
  // The commit takes an end pointer, one past the last slot used, so slots + 1 commits one entry
  // and the other 1000 records stay uncommitted.
  store.CommitVertexSlots(slots + 1);
  size_t count = 0;
  EXPECT_EQ(store.GetVertexSlots(0, &count), slots);
  EXPECT_EQ(count, 1u);
  // Advancing turns the committed row into offset -1. The same address comes back, so the row is
  // reached through the ring and has not been copied.
  ASSERT_EQ(store.AdvanceVertexRing(), S_OK);
  EXPECT_EQ(store.GetVertexSlots(-1, &count), slots);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(store.GetVertexSlots(1, &count), slots) << "a ring of two: +1 is -1";
}

// Reserving slots already takes records from the pool, so the size of the first block has to be
// chosen before that. The tests with moving pools below call their Reserve method first for this
// reason.
TEST(MeshStore, ReservingAPoolThatHoldsRecordsIsRefused) {
  CMeshStore store;
  ASSERT_EQ(store.SetVertexRing(1), S_OK);
  ASSERT_NE(store.ReserveVertexSlots(4), nullptr);
  // The record is emptied first so that the error read back can only come from the refused call.
  ClearRecordedError();
  EXPECT_EQ(store.ReserveVertices(100), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  ClearRecordedError();
  EXPECT_EQ(store.SetTriangleRing(0), E_INVALIDARG);
  ClearRecordedError();
}

TEST(MeshStore, AFreedRecordIsReusedBeforeThePoolGrows) {
  CMeshStore store;
  ASSERT_EQ(store.SetVertexRing(1), S_OK);
  CSurfaceVertex** slots = store.ReserveVertexSlots(1001);
  ASSERT_NE(slots, nullptr);
  CSurfaceVertex* kept = slots[5];
  // The reservation handed out 1001 + 1000 = 2001 records and this commits the whole row, which
  // puts the row's cursor at its end. Freeing one then leaves 2000.
  store.CommitVertexSlots(slots + 2001);
  store.FreeVertex(kept);
  EXPECT_EQ(store.GetVertexCount(), 2000u);
  CSurfaceVertex** more = store.ReserveVertexSlots(2002);
  ASSERT_NE(more, nullptr);
  // The new reservation starts at the cursor, and its first slot holds the record just freed,
  // ahead of fresh ones.
  EXPECT_EQ(more[0], kept);
  // Walking the records in use visits each once.
  size_t walked = 0;
  for (CSurfaceVertex* v = store.NextVertex(nullptr); v; v = store.NextVertex(v)) ++walked;
  EXPECT_EQ(walked, store.GetVertexCount());
  // The fresh records beyond the cursor go back to the pool.
  store.ReleaseVertexRing();
  // The reused record lay beyond the cursor, so it goes back with the fresh ones. The 2000
  // committed records stay in use after the ring is released.
  EXPECT_EQ(store.GetVertexCount(), 2000u);
}

TEST(MeshStore, AMovedVertexPoolHasEveryPointerCorrected) {
  CMeshStore store;
  // A small first block, set while the pool is still empty, is what lets the large reservation
  // further down force a move.
  ASSERT_EQ(store.ReserveVertices(1), S_OK);
  ASSERT_EQ(store.SetVertexRing(2), S_OK);
  ASSERT_EQ(store.SetTriangleRing(1), S_OK);
  CRingRowArray list;
  ASSERT_TRUE(list.Create(2, 4, sizeof(CSurfaceVertex*), 2, 0));
  // The list and the heap are registered before the move, as the store has to know them to correct
  // the vertex pointers they hold.
  ASSERT_EQ(store.AddVertexList(&list), S_OK);
  CIndexedHeap heap(offsetof(CSurfaceVertex, index));
  ASSERT_EQ(store.AddVertexHeap(&heap), S_OK);

  CSurfaceVertex** slots = store.ReserveVertexSlots(3);
  ASSERT_NE(slots, nullptr);
  CSurfaceVertex* v[3] = {slots[0], slots[1], slots[2]};
  for (int i = 0; i < 3; ++i) v[i]->x = static_cast<float>(i + 1), v[i]->link = nullptr;
  store.CommitVertexSlots(slots + 3);
  CSurfaceTriangle** tri = store.ReserveTriangleSlots(1);
  ASSERT_NE(tri, nullptr);
  CSurfaceTriangle* t = tri[0];
  *t = {v[0], v[1], v[2], nullptr, nullptr, nullptr};
  store.CommitTriangleSlots(tri + 1);
  static_cast<CSurfaceVertex**>(list.RowAt(1))[3] = v[2];
  ASSERT_TRUE(heap.Push(v[1], 0.5f));

  // An index outlives a move, whereas v[0] becomes a stale address. After the move v[] may be
  // compared but not dereferenced; t stays usable because the triangles live in another pool.
  const size_t before = store.VertexIndex(v[0]);
  const int moves = store.GetVertexPoolMoves();
  // Far more records than the first block holds: the pool moves.
  ASSERT_NE(store.ReserveVertexSlots(200000), nullptr);
  ASSERT_GT(store.GetVertexPoolMoves(), moves);
  CSurfaceVertex* moved = store.VertexAt(before);
  EXPECT_NE(moved, v[0]);
  EXPECT_EQ(t->p0, moved);
  EXPECT_EQ(t->p0->x, 1.0f);
  EXPECT_EQ(t->p1->x, 2.0f);
  EXPECT_EQ(t->p2->x, 3.0f);
  EXPECT_EQ(static_cast<CSurfaceVertex**>(list.RowAt(1))[3], t->p2);
  EXPECT_EQ(heap.GetItems()[0].record, t->p1);
  size_t count = 0;
  CSurfaceVertex** now = store.GetVertexSlots(0, &count);
  // The 200000 slots were reserved but not committed, so the row still counts the three from
  // before, now with corrected pointers.
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(now[0], t->p0);
  EXPECT_EQ(now[2], t->p2);
}

TEST(MeshStore, AMovedTrianglePoolHasLinksNeighboursAndSlotsCorrected) {
  CMeshStore store;
  ASSERT_EQ(store.ReserveTriangles(1), S_OK);
  ASSERT_EQ(store.SetVertexRing(1), S_OK);
  ASSERT_EQ(store.SetTriangleRing(1), S_OK);
  CSurfaceVertex** vs = store.ReserveVertexSlots(3);
  ASSERT_NE(vs, nullptr);
  CSurfaceTriangle** slots = store.ReserveTriangleSlots(2);
  ASSERT_NE(slots, nullptr);
  CSurfaceTriangle* a = slots[0];
  // The two triangles share the edge between vs[0] and vs[1] in opposite directions, so each names
  // the other in e01.
  CSurfaceTriangle* b = slots[1];
  *a = {vs[0], vs[1], vs[2], b, nullptr, nullptr};
  *b = {vs[1], vs[0], vs[2], a, nullptr, nullptr};
  vs[0]->link = a;
  vs[1]->link = b;
  vs[2]->link = nullptr;
  store.CommitTriangleSlots(slots + 2);
  const int moves = store.GetTrianglePoolMoves();
  ASSERT_NE(store.ReserveTriangleSlots(100000), nullptr);
  ASSERT_GT(store.GetTrianglePoolMoves(), moves);
  // a and b are stale now, so the walk supplies the new address of the first record. The vertices
  // did not move and can still be read through vs, although their slots were never committed.
  CSurfaceTriangle* first = store.NextTriangle(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(vs[0]->link, first);
  // Going across the shared edge and back must end at the start, which needs both neighbour links
  // corrected. The null link two lines on must stay null and not be shifted like an address.
  EXPECT_EQ(first->e01->e01, first);
  EXPECT_EQ(vs[1]->link, first->e01);
  EXPECT_EQ(vs[2]->link, nullptr);
  size_t count = 0;
  CSurfaceTriangle** now = store.GetTriangleSlots(0, &count);
  EXPECT_EQ(now[0], first);
  EXPECT_EQ(now[1], first->e01);
}
