// The composition root: the Linux implementations of the platform services.
#include "app/linux_platform.h"

namespace vorpin {

LinuxPlatform::LinuxPlatform() : spooler_(FormRegistry(FormRegistry::default_path())) {
  services_.fonts = &fonts_;
  services_.opener = &opener_;
  services_.spooler = &spooler_;
  services_.page_printers = &page_printers_;
  services_.queues = &queues_;
  services_.queue_names = &queue_names_;
}

LinuxPlatform::~LinuxPlatform() = default;

}  // namespace vorpin
