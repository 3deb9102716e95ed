// The one instance of an outside service that the application uses: the real one, made on first use,
// unless a stand-in was installed (tests install recorders and fakes). Safe from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace media {

template <class Service>
class InstalledService {
 public:
  template <class Real>
  std::shared_ptr<Service> get() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!service_) service_ = std::make_shared<Real>();
    return service_;
  }
  // Null brings the real one back at the next get().
  void set(std::shared_ptr<Service> service) {
    std::lock_guard<std::mutex> lock(mutex_);
    service_ = std::move(service);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Service> service_;
};

}  // namespace media
