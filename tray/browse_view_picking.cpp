// The picking run: the worker thread that loads the pick queue, and the main-thread steps that show each
// photo as it arrives and end the run.
#include <utility>

#include "foundation/app_values.h"
#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "platform/core/ordered_parts.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/ui/animations.h"
#include "tray/browse_view.h"
#include "tray/browse_view_picking.h"
#include "tray/photo_loading.h"
#include "tray/thumb_view.h"
#include "tray/tray_grid.h"

namespace quilt {

namespace {

constexpr double kAlbumWaitSeconds = 0.5;
constexpr double kThumbnailFadeSeconds = 0.3;

}  // namespace

void BrowseView::doPickingThreadForPhotoTypeSinglePicking(PhotoType photoType, bool singlePicking) {
  singlePicking_ = singlePicking;
  contents_->setPhotoType(photoType);
  threadRunning_ = true;
  // One picking thread at a time: while one works on the queue it also takes the entries added now.
  if (picking_->queue.claimWorker()) startPickingThread();
}

void BrowseView::startPickingThread() {
  auto shared = picking_;
  std::weak_ptr<BrowseView> weak = std::static_pointer_cast<BrowseView>(sharedView());
  auto album = album_ ? album_ : media::PhotoAlbum::shared();

  PhotoLoading loading;
  loading.photoType = contents_->photoType().value_or(PhotoType::Multi);
  loading.retina = isRetinaDisplay();
  loading.saveToAlbum = [shared, weak, album](gfx::ImagePtr image) {
    // Saves run on while the thread goes on, but only so many at once; photos loading at once each wait
    // for a place of their own (the count is looked at and raised in one step).
    for (int count = shared->saveCount.load();;) {
      if (shared->abandoned) {
        ++shared->saveCount;
        break;
      }
      if (count <= maxPendingAlbumSaves()) {
        if (shared->saveCount.compare_exchange_weak(count, count + 1)) break;
        continue;
      }
      core::log("wait");
      sleepSeconds(kAlbumWaitSeconds);
      count = shared->saveCount.load();
    }
    album->saveImage(std::move(image), [shared, weak](std::optional<std::string> error) {
      --shared->saveCount;
      if (auto view = weak.lock()) view->imageDidFinishSavingWithError(error);
    });
  };

  loading.fullPictures = std::make_shared<FullPictureBudget>(fullPicturesAtOnce(loading));
  const size_t lanes = photosLoadingAtOnce(core::processorsAvailable());
  core::detachThread("tray-picking", [shared, weak, lanes, loading = std::move(loading)] {
    // Photos are read, copied and scaled several at once (one per processor; those that hold a whole
    // decoded picture within the batch's budget of full pictures), and handed to the tray from this thread
    // alone, one at a time, in queue order.
    std::optional<PickQueue::Taken> carried;
    auto take = [&]() -> std::optional<PickQueue::Taken> {
      if (carried) return std::exchange(carried, std::nullopt);
      if (shared->abandoned) return std::nullopt;
      return shared->queue.takeWaiting();
    };
    auto load = [&](const PickQueue::Taken& taken) {
      core::CleanupScope entryScope;
      return loadPickEntry(taken.entry, loading);
    };
    auto handOver = [&](PickQueue::Taken&& taken, tl::expected<LoadedPhoto, PhotoLoadFailure>&& loaded) {
      if (!loaded) {
        shared->queue.finish(taken.id, false);
        core::RunLoop::main().post([weak, failure = loaded.error()]() mutable {
          if (auto view = weak.lock()) view->pickingFailed(std::move(failure));
        });
        return;
      }
      auto photo = std::make_shared<PhotoNode>(loaded->image, loaded->thumb, loaded->fileName);
      bool shown = false;
      // The entry leaves the queue as its photo joins the tray, so that the counts never hold it twice.
      core::RunLoop::main().postAndWait([&] {
        shared->queue.finish(taken.id, true);
        if (auto view = weak.lock()) {
          view->refreshPicking(photo);
          shown = true;
        }
      });
      if (!shown) photo->removeCopy();
    };
    // The thread stops counting as working only once everything it took has been handed over; an entry
    // added meanwhile starts another round.
    do {
      core::makeInOrder(lanes, take, load, handOver);
    } while (!shared->abandoned && (carried = shared->queue.takeNext()));
    core::RunLoop::main().post([weak] {
      if (auto view = weak.lock()) view->endPickingThread();
    });
  });
}

void BrowseView::refreshPicking(const std::shared_ptr<PhotoNode>& photo) {
  contents_->addPhoto(photo);
  const int count = contents_->getPhotoCount();
  auto thumb = thumbAt(count - 1);  // added as the contents told of the photo
  // A single photo replaces the one shown: the new one fades in over it.
  if (singlePicking_) thumb->setFrame(thumbnailCellFrame(0));
  thumb->setAlpha(0);
  auto first = thumbAt(0);
  const bool replacing = singlePicking_ && count > 1;
  ui::animate(kThumbnailFadeSeconds, 0, ui::AnimationOptionCurveEaseOut, [&] {
    thumb->setAlpha(1);
    if (replacing && first) first->setAlpha(0);
  });
  layOutTray(true);
}

void BrowseView::pickingFailed(PhotoLoadFailure failure) {
  runFailures_.push_back(std::move(failure));
}

void BrowseView::endPickingThread() {
  // A newer thread took over entries added as this one finished: the run goes on with it.
  if (picking_->queue.workerActive()) return;
  picking_->queue.removeFailed();
  if (singlePicking_ && contents_->getPhotoCount() > 1) {
    contents_->removePhotoAt(0);
    for (int i = 0; i < contents_->getPhotoCount(); ++i)
      if (auto thumb = thumbAt(i)) thumb->setFrame(thumbnailCellFrame(i));
    layOutTray(false);
  }
  threadRunning_ = false;
  if (auto d = delegate()) d->pickingThreadFinished();
  if (!runFailures_.empty()) {
    showLoadFailedAlert(runFailures_);
    runFailures_.clear();
  }
}

void BrowseView::showLoadFailedAlert(const std::vector<PhotoLoadFailure>& failures) {
  std::string message = localizedText("PHOTO_NOT_LOADED");
  for (const PhotoLoadFailure& failure : failures)
    message.append("\n").append(describePhotoLoadFailure(failure));
  showAlert(kLoadFailedAlertTag, localizedText("PHOTO_NOT_LOADED_TITLE"), message, nullptr, std::nullopt);
}

void BrowseView::imageDidFinishSavingWithError(const std::optional<std::string>& error) {
  if (!error) return;
  core::log("error %s", error->c_str());
  if (albumAlertShowing_) return;
  albumAlertShowing_ = true;
  showAlert(kAlbumFailedAlertTag, localizedText("SAVE_TO_ALBUM_FAILED_TITLE"),
            localizedText("SAVE_TO_ALBUM_FAILED") + "\n" + *error,
            std::static_pointer_cast<BrowseView>(sharedView()), std::nullopt);
}

}  // namespace quilt
