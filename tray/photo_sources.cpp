#include "tray/photo_sources.h"

#include <utility>

namespace quilt {

void PhotoSourceRegistry::add(PhotoSourceType type, PhotoSourceOpener opener) {
  openers_[type] = std::move(opener);
}

void PhotoSourceRegistry::remove(PhotoSourceType type) {
  openers_.erase(type);
}

bool PhotoSourceRegistry::has(PhotoSourceType type) const {
  return openers_.count(type) > 0;
}

bool PhotoSourceRegistry::open(PhotoSourceType type, BrowseViewController& tray) const {
  const auto it = openers_.find(type);
  if (it == openers_.end()) return false;
  // A copy: the opener may change the registry.
  const PhotoSourceOpener opener = it->second;
  opener(tray);
  return true;
}

bool PhotoSourceRegistry::openDirectCamera(BrowseViewController& tray) const {
  if (!directCamera_) return false;
  const PhotoSourceOpener opener = directCamera_;
  opener(tray);
  return true;
}

void PhotoSourceRegistry::clear() {
  // Moved out first: a source that ends may look at the registry on its way.
  auto openers = std::move(openers_);
  auto directCamera = std::move(directCamera_);
  openers_.clear();
  directCamera_ = nullptr;
}

}  // namespace quilt
