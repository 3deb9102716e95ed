#include "platform/media/mailer.h"

#include <gio/gio.h>

#include <utility>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"
#include "platform/media/installed_service.h"

namespace media {

namespace {

InstalledService<Mailer> installed;

constexpr const char* kProgram = "xdg-email";

}  // namespace

Mailer::~Mailer() = default;

std::shared_ptr<Mailer> Mailer::shared() {
  return installed.get<XdgEmailMailer>();
}

void Mailer::setShared(std::shared_ptr<Mailer> mailer) {
  installed.set(std::move(mailer));
}

std::vector<std::string> xdgEmailArguments(const MailMessage& message) {
  std::vector<std::string> args = {kProgram, "--utf8", "--subject", message.subject, "--body", message.body};
  for (const auto& path : message.attachmentPaths) {
    args.push_back("--attach");
    args.push_back(path);
  }
  return args;
}

bool XdgEmailMailer::canSendMail() {
  gchar* program = g_find_program_in_path(kProgram);
  const bool onPath = program != nullptr;
  g_free(program);
  if (!onPath) return false;
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme("mailto");
  if (!handler) return false;
  g_object_unref(handler);
  return true;
}

void XdgEmailMailer::compose(const MailMessage& message, MailReply done) {
  // xdg-email waits for some mail programs to take the message: it runs on a worker so that the window
  // keeps drawing.
  core::detachThread("mail", [args = xdgEmailArguments(message), done = std::move(done)]() mutable {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    int status = 0;
    std::optional<std::string> failure;
    if (!g_spawn_sync(nullptr, argv.data(), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                               G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, nullptr, nullptr, &status, &error)) {
      failure = error ? error->message : "cannot start xdg-email";
      g_clear_error(&error);
    } else if (!g_spawn_check_wait_status(status, &error)) {
      failure = error ? error->message : "xdg-email failed";
      g_clear_error(&error);
    }
    if (failure) core::log("mail: the mail program did not take the message: %s", failure->c_str());
    core::RunLoop::main().post(
        [done = std::move(done), failure = std::move(failure)]() mutable { done(std::move(failure)); });
  });
}

}  // namespace media
