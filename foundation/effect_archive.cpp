/*
 * Writes a photo effect and its sub-effect into a keyed archive as names, and reads them back.
 * Decoding collects whichever of the two keys hold a string and leaves the choice of effect and
 * sub-effect to effectFromNames.
 */
#include "foundation/effect_archive.h"

#include <optional>

#include "foundation/app_values.h"

namespace quilt {

void encodeEffect(core::KeyedArchiver& archiver, PhotoEffect effect, int subEffect,
                  const std::string& effectKey, const std::string& subEffectKey) {
  // A null name writes nothing under that key, so a reader finds the key missing rather than
  // empty.
  if (const char* name = effectName(effect)) archiver.encodeString(effectKey, name);
  if (const char* name = subEffectName(effect, subEffect)) archiver.encodeString(subEffectKey, name);
}

void decodeEffect(const core::KeyedUnarchiver& unarchiver, PhotoEffect& outEffect, int& outSubEffect,
                  const std::string& effectKey, const std::string& subEffectKey) {
  // Turns the archive's answer into a std::optional<std::string>, with a missing key as
  // std::nullopt, which is the form effectFromNames takes.
  auto read = [&](const std::string& key) -> std::optional<std::string> {
    auto value = unarchiver.decodeString(key);
    if (!value) return std::nullopt;
    return *value;
  };
  const std::optional<std::string> effect = read(effectKey), sub = read(subEffectKey);
  const EffectChoice choice = effectFromNames(effect, sub);
  outEffect = choice.effect;
  outSubEffect = choice.subEffect;
}

}  // namespace quilt
