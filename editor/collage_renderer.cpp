/*
 * Renders the collage for saving or sharing from a copy of the canvas page, so the worker never
 * touches the page the main thread uses. renderSaveImage and renderShareImage choose the edge size
 * and pass a closure to renderCopy. renderCopy dirties the original page, copies it, runs the
 * closure under the busy overlay and returns null when there is no page or nothing was rendered.
 * trayPhotoPaths supplies the full-size files by photo index.
 */
#include "editor/collage_renderer.h"

#include <functional>

#include "editor/overlay_work.h"
#include "foundation/app_settings.h"
#include "platform/core/log.h"
#include "tray/tray_contents.h"

namespace quilt {

namespace {

// The copy is made on the main thread (the canvas page belongs to it); the worker renders the copy, which
// nothing else holds.
gfx::ImagePtr renderCopy(const RenderSource& source, const std::shared_ptr<MBProgressHUD>& overlay,
                         const std::function<gfx::ImagePtr(Page&, const PhotoPaths&)>& render) {
  // With no page, nothing is copied and the overlay never shows.
  if (!source.page) {
    core::log("Nothing to render: the canvas has no page");
    return nullptr;
  }
  // The canvas rebuilds its textures and filtered photos when it next draws.
  source.page->setDirtyTexture();
  source.page->setDirtyFXImage();
  std::shared_ptr<Page> copy = Page::pageWithPage(*source.page);
  gfx::ImagePtr image;
  // A false result from runShowingOverlay leaves the image null without a log entry; only a run
  // that produced no image is logged.
  const bool ran = runShowingOverlay(overlay, [&] { image = render(*copy, source.photos); });
  if (ran && !image) core::log("The collage could not be rendered");
  return image;
}

}  // namespace

PhotoPaths trayPhotoPaths(const TrayContents& tray) {
  PhotoPaths paths;
  paths.reserve(tray.photos().size());
  // A photo without a copy path still gets an empty entry, so each path stays at its photo's
  // index.
  for (const auto& photo : tray.photos()) paths.push_back(photo->copyPath().value_or(std::string()));
  return paths;
}

gfx::ImagePtr renderSaveImage(const RenderSource& source, bool png,
                              const std::shared_ptr<MBProgressHUD>& overlay) {
  const int edge = saveImageEdge(source.photoType, source.paperSubType);
  return renderCopy(source, overlay, [edge, png](Page& copy, const PhotoPaths& photos) {
    // The png flag is passed through to the page's rendering unchanged.
    return copy.makeImageWithEdgeSize(edge, &photos, png);
  });
}

gfx::ImagePtr renderShareImage(const RenderSource& source, int shareTarget,
                               const std::shared_ptr<MBProgressHUD>& overlay) {
  // This share target always gets the 612-point square, whatever edge the settings give.
  if (shareTarget == kShareTargetInstagram) {
    return renderCopy(source, overlay, [](Page& copy, const PhotoPaths& photos) {
      return copy.makeInstagramWithSize({kInstagramEdge, kInstagramEdge}, &photos);
    });
  }
  const int edge = uploadImageEdge(source.photoType, source.paperSubType, shareTarget);
  return renderCopy(source, overlay, [edge](Page& copy, const PhotoPaths& photos) {
    return copy.makeImageWithEdgeSize(edge, &photos, false);
  });
}

}  // namespace quilt
