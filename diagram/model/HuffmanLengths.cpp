#include "diagram/model/HuffmanLengths.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <vector>

namespace huffman_lengths {

void Build(const uint32_t* frequencies, int count, int limit, uint8_t* lengths) {
  std::memset(lengths, 0, static_cast<size_t>(count));
  std::vector<int> used;
  std::vector<uint32_t> weight(frequencies, frequencies + count);
  for (int s = 0; s < count; ++s)
    if (weight[s] > 0) used.push_back(s);
  for (int s = 0; used.size() < 2 && s < count; ++s) {
    if (weight[s] == 0) {
      weight[s] = 1;
      used.push_back(s);
    }
  }
  std::sort(used.begin(), used.end());

  // Join the two least frequent nodes until one is left; a leaf's depth is
  // its number of joins.
  struct Node {
    uint64_t weight;
    int index;
  };
  auto heavier = [](const Node& a, const Node& b) {
    return a.weight != b.weight ? a.weight > b.weight : a.index > b.index;
  };
  std::priority_queue<Node, std::vector<Node>, decltype(heavier)> heap(heavier);
  std::vector<int> parent(used.size() * 2, -1);
  int nodes = 0;
  for (int s : used) heap.push(Node{weight[s], nodes++});
  while (heap.size() > 1) {
    Node a = heap.top();
    heap.pop();
    Node b = heap.top();
    heap.pop();
    parent[a.index] = parent[b.index] = nodes;
    heap.push(Node{a.weight + b.weight, nodes++});
  }
  std::vector<int> perLength(64, 0);
  int longest = 0;
  for (size_t leaf = 0; leaf < used.size(); ++leaf) {
    int depth = 0;
    for (int n = static_cast<int>(leaf); parent[n] >= 0; n = parent[n]) ++depth;
    perLength[depth]++;
    longest = std::max(longest, depth);
  }

  // Too long: a code of the longest length k below the limit becomes two
  // codes of length k + 1, two codes of length d go and one of d - 1 comes.
  for (int d = longest; d > limit; --d) {
    while (perLength[d] > 1) {
      int k = limit - 1;
      while (k > 0 && perLength[k] == 0) --k;
      perLength[k]--;
      perLength[k + 1] += 2;
      perLength[d] -= 2;
      perLength[d - 1]++;
    }
  }

  // The most frequent symbols get the shortest lengths.
  std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return weight[a] > weight[b]; });
  size_t next = 0;
  for (int length = 1; length <= limit; ++length)
    for (int n = 0; n < perLength[length]; ++n) lengths[used[next++]] = static_cast<uint8_t>(length);
}

void Codes(const uint8_t* lengths, int count, uint16_t* codes) {
  uint16_t perLength[17] = {};
  for (int s = 0; s < count; ++s) perLength[lengths[s]]++;
  perLength[0] = 0;
  uint16_t next[17] = {};
  uint16_t code = 0;
  for (int length = 1; length <= 16; ++length) {
    code = static_cast<uint16_t>((code + perLength[length - 1]) << 1);
    next[length] = code;
  }
  for (int s = 0; s < count; ++s) codes[s] = lengths[s] ? next[lengths[s]]++ : 0;
}

}  // namespace huffman_lengths
