// Reading the orientation tag from a JPEG file's EXIF segment.
#include <libexif/exif-data.h>

#include <cstring>

#include "platform/core/log.h"
#include "platform/graphics/image_codecs_internal.h"

namespace gfx::codecs {

namespace {

Orientation orientationFromExif(const uint8_t* exif, size_t size) {
  ExifData* data = exif_data_new();
  if (!data) return Orientation::Up;
  // Read the tags as stored: "fixing" the data to the standard would invent or drop entries.
  exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data, exif, static_cast<unsigned int>(size));
  Orientation result = Orientation::Up;
  ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data &&
      entry->size >= 2) {
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
    if (value >= 1 && value <= 8) {
      result = static_cast<Orientation>(value);
    } else {
      core::log("image orientation %d is not one of the eight known values; showing the image as stored",
                value);
    }
  } else if (entry) {
    core::log("image orientation tag is malformed; showing the image as stored");
  }
  exif_data_unref(data);
  return result;
}

}  // namespace

Orientation readJPEGOrientation(const uint8_t* bytes, size_t size) {
  // Walk the marker segments before the image data, looking for an APP1 segment holding EXIF.
  size_t pos = 2;  // after the start-of-image marker
  while (pos + 4 <= size) {
    if (bytes[pos] != 0xFF) return Orientation::Up;
    const uint8_t marker = bytes[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return Orientation::Up;  // image data or end: no EXIF
    const size_t length = (static_cast<size_t>(bytes[pos + 2]) << 8) | bytes[pos + 3];
    if (length < 2 || pos + 2 + length > size) return Orientation::Up;
    const uint8_t* payload = bytes + pos + 4;
    const size_t payloadSize = length - 2;
    if (marker == 0xE1 && payloadSize >= 6 && std::memcmp(payload, "Exif\0\0", 6) == 0)
      return orientationFromExif(payload, payloadSize);
    pos += 2 + length;
  }
  return Orientation::Up;
}

}  // namespace gfx::codecs
