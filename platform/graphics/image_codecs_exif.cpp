// Reading the orientation tag from a JPEG file's EXIF segment.
#include <libexif/exif-data.h>

#include "platform/core/log.h"
#include "platform/graphics/image_codecs_internal.h"

namespace gfx::codecs {

Orientation orientationFromExif(const uint8_t* exif, size_t size) {
  if (!exif || size == 0) return Orientation::Up;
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

}  // namespace gfx::codecs
