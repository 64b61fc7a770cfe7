// The Linux implementations of the platform services, owned in one place.
#include "platform/linux_platform.h"

namespace vorpin {

LinuxPlatform::LinuxPlatform() : spooler_(FormRegistry(FormRegistry::default_path())) {
  services_.fonts = &fonts_;
  services_.opener = &opener_;
  services_.spooler = &spooler_;
  services_.device_contexts = &device_contexts_;
  services_.raw_jobs = &raw_jobs_;
  services_.driver_printer = &driver_printer_;
  services_.queues = &queues_;
  services_.queue_names = &queue_names_;
}

LinuxPlatform::~LinuxPlatform() = default;

}  // namespace vorpin
