// The platform services command bodies reach through the command
// environment. The program and the invoker fill them with the Linux
// implementations; tests fill them with fakes.
#pragma once

namespace vorpin {

class FontCatalog;
class UrlOpener;
class Spooler;
class DeviceContextFactory;
class WmiConnector;

struct PlatformServices {
  FontCatalog* fonts = nullptr;
  UrlOpener* opener = nullptr;
  Spooler* spooler = nullptr;
  DeviceContextFactory* gdi = nullptr;
  WmiConnector* wmi = nullptr;
};

}  // namespace vorpin
