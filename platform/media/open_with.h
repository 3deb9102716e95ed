// Handing a file to another application: the applications the desktop lists for the file's type, and
// starting one of them with the file. Tests install a list with OpenWithService::setShared.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace media {

struct Application {
  std::string id;    // the desktop entry's id ("viewer.desktop")
  std::string name;  // what the user sees
};

class OpenWithService {
 public:
  virtual ~OpenWithService();
  // The applications that open files of the MIME types (each listed once, in the desktop's order).
  virtual std::vector<Application> applicationsForTypes(const std::vector<std::string>& mimeTypes) = 0;
  // Starts the application with the file; false (logged) when it could not be started.
  virtual bool openFile(const std::string& applicationId, const std::string& path) = 0;

  // The desktop's applications unless a service was installed.
  static std::shared_ptr<OpenWithService> shared();
  // Installs a service in place of the real one (null brings the real one back).
  static void setShared(std::shared_ptr<OpenWithService> service);
};

// The desktop's applications through GIO.
class GioOpenWithService : public OpenWithService {
 public:
  std::vector<Application> applicationsForTypes(const std::vector<std::string>& mimeTypes) override;
  bool openFile(const std::string& applicationId, const std::string& path) override;
};

}  // namespace media
