// Handing a message with attachments to the user's mail program, where the user finishes and sends it.
// The real mailer runs `xdg-email` with an argument vector (never through a shell); tests install a
// recorder with Mailer::setShared.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

struct MailMessage {
  std::string subject;
  std::string body;
  std::vector<std::string> attachmentPaths;  // files that must stay in place until the mail program read them
};

// Nothing when the mail program took the message, else why not.
using MailReply = std::function<void(std::optional<std::string> error)>;

class Mailer {
 public:
  virtual ~Mailer();
  // Whether a mail program is set up to take a message.
  virtual bool canSendMail() = 0;
  // Opens a new message in the mail program; `done` runs on the main thread, never inside this call.
  virtual void compose(const MailMessage& message, MailReply done) = 0;

  // The user's mail program unless a mailer was installed.
  static std::shared_ptr<Mailer> shared();
  // Installs a mailer in place of the real one (null brings the real one back).
  static void setShared(std::shared_ptr<Mailer> mailer);
};

// The arguments the real mailer passes to xdg-email for the message (the program name first).
std::vector<std::string> xdgEmailArguments(const MailMessage& message);

// The mail program behind xdg-email: it can send when xdg-email is installed and the desktop names a
// handler for mailto addresses.
class XdgEmailMailer : public Mailer {
 public:
  bool canSendMail() override;
  void compose(const MailMessage& message, MailReply done) override;
};

}  // namespace media
