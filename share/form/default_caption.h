// The text a new post starts with in every service's form, as the services have always sent it.
#pragma once

namespace quilt {

inline constexpr const char* kCreatedWithCaption = "Created with Quiltorama for iPhone.";

}  // namespace quilt
