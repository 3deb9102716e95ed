// The text a new post starts with in every service's form, and the body of the mail the share screen
// writes: the application's name in a sentence of the run's language.
#pragma once

#include <string>

#include "foundation/localized_text.h"

namespace quilt {

inline std::string createdWithCaption() {
  return localizedText("Created with Quiltorama");
}

}  // namespace quilt
