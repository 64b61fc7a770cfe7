// The Linux implementations of the platform services, owned in one place.
#pragma once

#include "platform/font_catalog_fc.h"
#include "platform/open_gio.h"
#include "platform/services.h"

namespace vorpin {

class LinuxPlatform {
 public:
  LinuxPlatform();
  ~LinuxPlatform();
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  PlatformServices& services() { return services_; }

 private:
  FontconfigCatalog fonts_;
  GioOpener opener_;
  PlatformServices services_;
};

}  // namespace vorpin
