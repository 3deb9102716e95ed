// Fuzz target for the page archive: the classes of a saved page (page, template, vertex, index list, cell,
// item) read from any bytes. Reading must refuse with an error or give an object that the application
// can save and open again: the object at the root is written back, read again and written once more, and
// the two writes must hold the same values. The corpus in page_archive_corpus/ is replayed by ctest in
// every build.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_check.h"
#include "model/page.h"
#include "platform/core/keyed_archive.h"

namespace {

const core::ArchiveClassRegistry& registry() {
  static core::ArchiveClassRegistry& r = *[] {
    auto* filled = new core::ArchiveClassRegistry();
    quilt::registerPageArchiveClasses(*filled);
    return filled;
  }();
  return r;
}

core::ArchiveResult<std::shared_ptr<core::Archivable>> readRoot(std::span<const uint8_t> bytes) {
  return core::KeyedUnarchiver::unarchiveRootObject<core::Archivable>(bytes, registry());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto object = readRoot({data, size});
  if (!object) return 0;
  auto saved = core::KeyedArchiver::archiveRootObject(**object);
  fuzzCheck(saved.has_value(), "an object that was read can be saved");
  auto reopened = readRoot(*saved);
  fuzzCheck(reopened.has_value(), "a saved object can be read again");
  auto savedAgain = core::KeyedArchiver::archiveRootObject(**reopened);
  fuzzCheck(savedAgain.has_value() && sameList(*savedAgain, *saved), "a saved object reads back equal");
  return 0;
}
