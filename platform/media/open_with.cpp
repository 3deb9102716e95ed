/*
 * Lists and launches desktop applications through GIO, behind a process-wide service that can be
 * replaced. shared() and setShared() go through the InstalledService holder, and shared() names
 * GioOpenWithService as the type it asks for. applicationsForTypes turns each MIME type into a GIO
 * content type, gathers the applications registered for it and keeps one entry per id. openFile
 * loads a desktop entry by its id and launches it with a single file.
 */
#include "platform/media/open_with.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/media/installed_service.h"

namespace media {

namespace {

InstalledService<OpenWithService> installed;

}  // namespace

OpenWithService::~OpenWithService() = default;

std::shared_ptr<OpenWithService> OpenWithService::shared() {
  return installed.get<GioOpenWithService>();
}

void OpenWithService::setShared(std::shared_ptr<OpenWithService> service) {
  installed.set(std::move(service));
}

std::vector<Application> GioOpenWithService::applicationsForTypes(const std::vector<std::string>& mimeTypes) {
  std::vector<Application> found;
  for (const auto& type : mimeTypes) {
    // This may return null; the MIME string itself is then used as the content type. The returned
    // string is ours to free.
    gchar* contentType = g_content_type_from_mime_type(type.c_str());
    GList* list = g_app_info_get_all_for_type(contentType ? contentType : type.c_str());
    g_free(contentType);
    for (GList* item = list; item; item = item->next) {
      auto* info = static_cast<GAppInfo*>(item->data);
      const char* id = g_app_info_get_id(info);
      // Entries with no id, or that GIO says should not be shown, are skipped.
      if (!id || !g_app_info_should_show(info)) continue;
      // An application registered for several of the types, such as image/png and image/jpeg,
      // stays once, at its first place.
      if (std::any_of(found.begin(), found.end(), [&](const Application& app) { return app.id == id; }))
        continue;
      const char* name = g_app_info_get_display_name(info);
      found.push_back({id, name ? name : id});
    }
    // Frees the list and drops each GAppInfo; the id and name were already copied into found.
    g_list_free_full(list, g_object_unref);
  }
  return found;
}

bool GioOpenWithService::openFile(const std::string& applicationId, const std::string& path) {
  // Returns null when no desktop entry has this id.
  GDesktopAppInfo* info = g_desktop_app_info_new(applicationId.c_str());
  if (!info) {
    core::log("open with: no application %s", applicationId.c_str());
    return false;
  }
  GFile* file = g_file_new_for_path(path.c_str());
  // The list does not own file, so the list and the file are freed separately below.
  GList* files = g_list_append(nullptr, file);
  GError* error = nullptr;
  const bool ok = g_app_info_launch(G_APP_INFO(info), files, nullptr, &error);
  if (!ok) {
    core::log("open with: cannot start %s: %s", applicationId.c_str(),
              error ? error->message : "unknown reason");
    g_clear_error(&error);
  }
  g_list_free(files);
  g_object_unref(file);
  g_object_unref(info);
  return ok;
}

}  // namespace media
