// How many decoded full-size pictures the photos loading at once may hold.
//
// Most photos reach the tray without one: a large JPEG file is streamed into its copy row by row
// (gfx::reduceJPEGToCopy). Every other photo (a PNG, one that also goes to the album, a download, a
// picture in memory) is decoded or drawn whole at the working edge, up to 32 MB each, and takes a share
// of the budget for as long as it does, waiting while the budget is spent; so do a progressive JPEG,
// whose decode keeps as much in coefficients, and a file whose bytes alone are a good part of a picture.
// So a batch loads one photo per processor and still never holds more full pictures than the budget
// allows.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>

namespace quilt {

class FullPictureBudget {
 public:
  explicit FullPictureBudget(size_t pictures);
  FullPictureBudget(const FullPictureBudget&) = delete;
  FullPictureBudget& operator=(const FullPictureBudget&) = delete;

  // One picture's share, given back when it ends.
  class Share {
   public:
    Share() = default;
    explicit Share(FullPictureBudget* budget) : budget_(budget) {}
    Share(Share&& other) noexcept : budget_(std::exchange(other.budget_, nullptr)) {}
    Share& operator=(Share&& other) noexcept;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share();
    bool held() const { return budget_ != nullptr; }

   private:
    FullPictureBudget* budget_ = nullptr;
  };

  // Waits until a share is free and takes it.
  [[nodiscard]] Share take();
  // Shares not taken now.
  size_t available() const;

 private:
  void giveBack();

  mutable std::mutex mutex_;
  std::condition_variable returned_;
  size_t free_;
};

}  // namespace quilt
