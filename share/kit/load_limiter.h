// At most a few loads at once: a grid of twenty thumbnails asks for all of them together, and each
// would otherwise open its own connection (and thread) at the same moment. A load waits in line until
// a place is free; the places are taken in the order asked. Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

namespace quilt {

class LoadLimiter : public std::enable_shared_from_this<LoadLimiter> {
 public:
  static constexpr size_t kDefaultLoadsAtOnce = 4;

  // The limiter the thumbnail views share unless given their own.
  static const std::shared_ptr<LoadLimiter>& shared();
  static std::shared_ptr<LoadLimiter> create(size_t loadsAtOnce);

  // A load's place: waiting, then running. Dropping it gives the place up (a waiting load leaves the
  // line without starting), so the next load can start.
  class Place {
   public:
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    bool isRunning() const;

   private:
    friend class LoadLimiter;
    struct Entry;
    Place(std::weak_ptr<LoadLimiter> limiter, std::shared_ptr<Entry> entry);
    std::weak_ptr<LoadLimiter> limiter_;
    std::shared_ptr<Entry> entry_;
  };

  // Calls start at once when a place is free, else when one frees; the caller keeps the place for as
  // long as its load runs.
  std::unique_ptr<Place> enqueue(std::function<void()> start);

  size_t loadsAtOnce() const { return loadsAtOnce_; }
  size_t running() const { return running_; }
  size_t waiting() const { return waiting_.size(); }

 private:
  explicit LoadLimiter(size_t loadsAtOnce) : loadsAtOnce_(loadsAtOnce == 0 ? 1 : loadsAtOnce) {}
  void release(const std::shared_ptr<Place::Entry>& entry);
  void startWaiting();

  const size_t loadsAtOnce_;
  size_t running_ = 0;
  std::deque<std::shared_ptr<Place::Entry>> waiting_;
  bool starting_ = false;
};

}  // namespace quilt
