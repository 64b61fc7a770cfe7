// The Linux implementations of the platform services, owned in one place.
#include "platform/linux_platform.h"

namespace vorpin {

LinuxPlatform::LinuxPlatform() {
  services_.fonts = &fonts_;
  services_.opener = &opener_;
}
LinuxPlatform::~LinuxPlatform() = default;

}  // namespace vorpin
