// The two routines that bracket the life of the process: initializeApplication() measures the device,
// loads the process-wide resources, writes every missing setting, applies the language choice, prepares
// the working folders and the account store, loads the sound effects, keeps the launch counters and
// builds the template catalogue; finalizeApplication() releases what it built. Both run on the main
// thread, the first before any window exists and before any other thread of ours.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/sound_service.h"

namespace quilt {

// What the start-up routine could not do and the user has to be told once the first screen shows.
struct StartupProblems {
  bool accountStoreMissing = false;  // the account store could not be put into Documents
};

// The sound effects are loaded into the sound service (none: every effect is silent).
StartupProblems initializeApplication(const std::shared_ptr<media::SoundService>& sound);
void finalizeApplication();

// The device memory level 0-3 for the machine's memory and processor count (comparisons are strict):
// above 1,000,000,000 bytes 3; above 500,000,000 bytes 3 with more than one processor, else 2; above
// 250,000,000 bytes 1; else 0.
int memoryLevelFor(uint64_t physicalMemory, int processorCount);
// The level of this machine, logged with its figures.
int measureDeviceMemoryLevel();

// Applies the "LanguageSetting" choice: one of the languages after the first ("As Device Setting") makes
// its strings folder the source of every later text. Answers the choice's index in the language table;
// -1 for an absent or unknown name, which (like index 0) leaves the system's language.
int applyLanguageSetting();

// Empties Documents/dn and the temporary "images" folder and makes sure Documents/local/current and
// Documents/local/gallery exist (their contents stay). Failures are logged.
void createWorkingDirectories();

}  // namespace quilt
