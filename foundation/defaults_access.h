// The application's settings (user defaults), read and written through these wrappers. None of them
// writes to disk; the settings are saved when something synchronizes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/keyed_archive.h"
#include "platform/core/value.h"
#include "platform/graphics/color.h"

namespace quilt {

bool boolDefault(const std::string& key);  // false when absent
void setBoolDefault(const std::string& key, bool value);
int64_t intDefault(const std::string& key);  // 0 when absent
void setIntDefault(const std::string& key, int64_t value);
std::optional<core::Value> objectDefault(const std::string& key);
// Nothing removes the key.
void setObjectDefault(const std::string& key, const std::optional<core::Value>& value);
// A string setting; nothing when absent or not a string.
std::optional<std::string> stringDefault(const std::string& key);

// Colours are kept in the settings as keyed archives ("BackgroundColor", "FrameBorderColor", the custom
// colour slots). The archive holds the colour under the key "root".
[[nodiscard]] core::ArchiveResult<core::Data> archivedColorData(gfx::Color color);
[[nodiscard]] core::ArchiveResult<gfx::Color> colorFromArchivedData(const core::Data& data);
// The colour stored under the key; nothing when the key is absent or its archive cannot be read (logged).
std::optional<gfx::Color> archivedObjectDefault(const std::string& key);

// The application's version as built ("1.0.0").
std::string bundleVersion();

}  // namespace quilt
