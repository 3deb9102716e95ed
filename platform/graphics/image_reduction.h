// Reducing a picture with a box filter row by row, as it is decoded, and turning the result upright.
//
// Each output pixel is the mean of the source area it covers, every source pixel counted by the part of
// it that lies inside, so a large photo shrunk to a thumbnail keeps its detail without aliasing. Only the
// current source row is needed, and each output pixel is written once, straight to its place in the
// upright picture: neither a full-size nor a turned copy is ever made. Pixels are 4 bytes (premultiplied
// B, G, R, A, or any four channels treated alike).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/image.h"

namespace gfx {

// Where each output pixel of one axis takes its source pixels from, with 14-bit weights summing to 1.
// Every output pixel has the same even number of weight slots, the unused ones 0, as the reduction
// across a row takes two source pixels at a time.
struct BoxTaps {
  std::vector<int> first;         // first source pixel of each output pixel
  std::vector<int> count;         // how many source pixels it takes
  int slots = 2;                  // weights per output pixel
  std::vector<uint16_t> weights;  // `slots` per output pixel; 16384 = the whole output pixel

  BoxTaps(int sourceLength, int reducedLength);
};

class BoxReducer {
 public:
  // Reduces sourceWidth x sourceHeight stored pixels to reducedWidth x reducedHeight (each from 1 up to
  // the source's size) and writes them turned by `orientation` into `out`, which holds the upright
  // picture: reducedHeight x reducedWidth pixels when the orientation swaps the axes.
  BoxReducer(int sourceWidth, int sourceHeight, int reducedWidth, int reducedHeight, Orientation orientation,
             uint8_t* out, int outStride);
  // Hands each reduced row (reducedWidth pixels, as stored, top first) to `take` as soon as it is
  // finished instead, so that a picture can be reduced into a stream (an encoder, a second reduction)
  // without the reduced picture ever being held whole.
  using RowTaker = std::function<void(const uint8_t* row)>;
  BoxReducer(int sourceWidth, int sourceHeight, int reducedWidth, int reducedHeight, RowTaker take);

  // The next source row (sourceWidth pixels), top first. Rows after the last are ignored.
  void addRow(const uint8_t* row);

 private:
  void reduceAcross(const uint8_t* row);
  void finishRow();
  void place(const uint8_t* row);
  void placeBlock();

  int sourceWidth_, sourceHeight_, reducedWidth_, reducedHeight_;
  Orientation orientation_;
  uint8_t* out_;
  int outStride_;
  RowTaker take_;  // set: rows go there instead of into out_
  BoxTaps across_, down_;
  int sourceRow_ = 0;                     // rows received
  int outputRow_ = 0;                     // the reduced row being gathered
  int placedRows_ = 0;                    // reduced rows written out or waiting in the block
  std::vector<uint16_t> reducedAcross_;   // the current source row reduced across, 8 fractional bits
  std::vector<uint32_t> current_, next_;  // sums for the reduced row being gathered and the one after
  std::vector<uint8_t> finished_;         // a finished reduced row
  // Turned pictures: finished rows wait here and are written as columns several at a time, so each
  // output cache line is filled at once instead of one pixel per row.
  std::vector<uint8_t> block_;
  int blockRows_ = 0;
};

}  // namespace gfx
