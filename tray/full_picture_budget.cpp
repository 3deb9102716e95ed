/*
 * Works as a counting semaphore: take blocks on the condition variable until free_ is positive and
 * returns a Share that owns one unit, and that Share's destructor or move-assignment gives the
 * unit back and wakes one waiter.
 */
#include "tray/full_picture_budget.h"

#include <algorithm>

namespace quilt {

// A budget of zero becomes one, so take can never wait forever.
FullPictureBudget::FullPictureBudget(size_t pictures) : free_(std::max<size_t>(pictures, 1)) {}

FullPictureBudget::Share& FullPictureBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    if (budget_) budget_->giveBack();
    budget_ = std::exchange(other.budget_, nullptr);
  }
  return *this;
}

FullPictureBudget::Share::~Share() {
  if (budget_) budget_->giveBack();
}

FullPictureBudget::Share FullPictureBudget::take() {
  std::unique_lock<std::mutex> lock(mutex_);
  returned_.wait(lock, [this] { return free_ > 0; });
  --free_;
  return Share(this);
}

size_t FullPictureBudget::available() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return free_;
}

void FullPictureBudget::giveBack() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++free_;
  }
  returned_.notify_one();
}

}  // namespace quilt
