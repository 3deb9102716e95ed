// Effects in archives: stored by name, so they survive a change of the numbering.
#pragma once

#include <string>

#include "foundation/enum_names.h"

#include "platform/core/keyed_archive.h"

namespace quilt {

// Writes the effect's name under effectKey and the sub-effect's name (from that effect's list) under
// subEffectKey; a value without a name writes nothing for its key.
void encodeEffect(core::KeyedArchiver& archiver, PhotoEffect effect, int subEffect,
                  const std::string& effectKey, const std::string& subEffectKey);

// Reads them back. Both are none (effect "None", sub-effect 0) when the sub-effect name is missing, and
// when the effect name is unknown (one log line); an unknown sub-effect name leaves the sub-effect 0.
void decodeEffect(const core::KeyedUnarchiver& unarchiver, PhotoEffect& outEffect, int& outSubEffect,
                  const std::string& effectKey, const std::string& subEffectKey);

}  // namespace quilt
