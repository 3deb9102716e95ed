// Texts the application picks by photo type, editor tool or effect, and the language group that selects
// the regional share services.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/enum_names.h"

namespace quilt {

// The localized "too many photos" message of the photo type; empty for a value outside the enumeration.
std::string tooManyPhotosMessage(PhotoType photoType);
// The localized guide text of an editor tool tag; empty for a tag with no guide (no lookup is made).
std::string guideMessageForId(uint32_t tag);
// The localized "FX_SELECT_PHOTO_INFORM" when there is no effect (no photo selected for an effect) or the
// sub-effect is negative, else the fixed text "Test".
std::string effectGuideMessage(std::optional<PhotoEffect> effect, int subEffect);

// 1 for Korean, 2 for Chinese (simplified or traditional), 0 for any other language: the in-app language
// choice, else the system's first preferred language (logged as "language: <code>").
int preferredLanguageGroup();

}  // namespace quilt
