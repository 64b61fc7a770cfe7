// The Linux implementations of the platform services, owned in one place.
#include "platform/linux_platform.h"

namespace vorpin {

LinuxPlatform::LinuxPlatform() = default;
LinuxPlatform::~LinuxPlatform() = default;

}  // namespace vorpin
