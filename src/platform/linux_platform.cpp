// The Linux implementations of the platform services, owned in one place.
#include "platform/linux_platform.h"

namespace vorpin {

LinuxPlatform::LinuxPlatform() { services_.fonts = &fonts_; }
LinuxPlatform::~LinuxPlatform() = default;

}  // namespace vorpin
