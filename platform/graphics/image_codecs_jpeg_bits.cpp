#include "platform/graphics/image_codecs_jpeg_bits.h"

#include <algorithm>

#include "platform/graphics/image_codecs_jpeg_layout.h"

namespace gfx::codecs {

JpegCodedData::JpegCodedData(const uint8_t* data, size_t size)
    : next_(data), end_(data + size), buffer_(new uint8_t[kCapacity + kJpegBitPadding]) {}

const uint8_t* JpegCodedData::startSegment() {
  filled_ = dropped_ = 0;
  ended_ = false;
  marker_ = -1;
  gather();
  return buffer_.get();
}

void JpegCodedData::moveAndGather(JpegBitReader& bits) {
  const auto at = static_cast<size_t>(bits.next() - buffer_.get());
  std::memmove(buffer_.get(), buffer_.get() + at, filled_ - at);
  bits.moveBack(at);
  dropped_ += at;
  filled_ -= at;
  gather();
}

void JpegCodedData::gather() {
  uint8_t* out = buffer_.get() + filled_;
  uint8_t* const limit = buffer_.get() + kCapacity;
  while (out < limit && !ended_) {
    if (next_ == end_) {
      ended_ = true;
      break;
    }
    const size_t span = std::min(static_cast<size_t>(limit - out), static_cast<size_t>(end_ - next_));
    const auto* ff = static_cast<const uint8_t*>(std::memchr(next_, 0xFF, span));
    const uint8_t* stop = ff ? ff : next_ + span;
    std::memcpy(out, next_, static_cast<size_t>(stop - next_));
    out += stop - next_;
    next_ = stop;
    if (!ff) continue;
    // A 0xFF byte: stuffed or the start of a marker. The copy stopped short of the limit, so there is
    // room for it.
    const JpegAfterFF after = readAfterFF(ff, end_);
    next_ = after.next;
    if (after.code == 0x00) {
      *out++ = 0xFF;
      continue;
    }
    marker_ = after.code;  // -1 when the data ends first
    ended_ = true;
  }
  filled_ = static_cast<size_t>(out - buffer_.get());
  if (ended_) std::memset(out, 0, kJpegBitPadding);  // as the library reads past the end
}

int JpegCodedData::finishSegment() {
  while (!ended_) {
    filled_ = 0;  // nothing more is read from this segment; only its end is looked for
    gather();
  }
  return marker_;
}

}  // namespace gfx::codecs
