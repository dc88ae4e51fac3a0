#pragma once
// Turns the electronics unit's 16-bit photon words into photon intervals per
// hardware channel. Word: low byte T (ticks from the previous word's last slot
// to this word's first slot), high byte four slots one tick apart, channel 1
// on the even bits, channel 2 on the odd bits. One decoder per correlator;
// used from the feeding thread, except that the two channels may be decoded
// on two threads at once. The running remainders carry the time since each
// channel's last photon across blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace correlix {

class PhotonWordDecoder {
 public:
  PhotonWordDecoder();
  // Clears both remainders (start of a measurement).
  void Reset();
  // Decodes `words` for hardware channel 1 or 2; the result stays valid until
  // the next Decode of that channel. The element after the last interval
  // holds the channel's remainder.
  const uint32_t* Decode(const uint16_t* words, size_t count, int channel, uint32_t* intervals);
  // The same for words as bytes on the wire (T first, then the pattern).
  const uint32_t* DecodeBytes(const uint8_t* bytes, size_t words, int channel, uint32_t* intervals);
  // Both channels in one pass over the bytes: the same as DecodeBytes for
  // channel 1, then for channel 2.
  void DecodeBytesBoth(const uint8_t* bytes, size_t words, const uint32_t* out[2], uint32_t intervals[2]);
  // The word-by-word loop that carries the remainder from word to word; the
  // members above give the same intervals and remainders.
  const uint32_t* DecodeBytesPlain(const uint8_t* bytes, size_t words, int channel, uint32_t* intervals);
  uint32_t Remainder(int channel) const { return remainder_[channel - 1]; }

  // Both channels of one block decoded in parts on several threads, with the
  // result of DecodeBytesBoth: Split cuts the block into `parts` runs of
  // words (at most kMaxParts), CountPart(k) and then DecodePart(k) run once
  // for every part on any thread, Place between them, in one thread, gives
  // every part its place in the arrays, and Join carries the remainders
  // across the parts. Place may throw std::bad_alloc.
  static constexpr size_t kMaxParts = 16;
  void Split(const uint8_t* bytes, size_t words, size_t parts);
  size_t Parts() const { return parts_; }
  void CountPart(size_t k);
  void Place();
  void DecodePart(size_t k);
  void Join(const uint32_t* out[2], uint32_t intervals[2]);

 private:
  struct Part {
    size_t first = 0, end = 0;       // words
    size_t at[2] = {0, 0};           // first interval in the arrays
    uint32_t count[2] = {0, 0};      // photons
    uint32_t last[2] = {0, 0};       // time of the last photon from the part's start
    uint32_t length = 0;             // ticks from the part's start to its end
  };
  template <bool First, bool Second, class Word>
  void DecodeWords(const Word& word, size_t count, uint32_t intervals[2]);
  // Photon times from the block's start, then their differences.
  uint32_t Finish(int ch, uint32_t* last, uint32_t end);
  uint32_t remainder_[2] = {0, 0};
  std::vector<uint32_t> out_[2];
  const uint8_t* bytes_ = nullptr;
  size_t parts_ = 0;
  Part part_[kMaxParts];
};

}  // namespace correlix
