// The application configuration compiled into the program: the identifier,
// the two windows, the package information and the context that
// holds them with the icon, permissions and embedded web files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/permissions.h"

namespace vorpin {

struct AssetTable;

// One window of the configuration. Unset keys are std::nullopt: the shell's
// default applies.
struct WindowSettings {
  std::string label;
  std::string url;
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width, min_height, max_width, max_height, x, y;
  bool center = false;
  bool resizable = true;
  bool decorations = true;
  bool visible = true;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool create = true;
  bool focus = true;
  bool focusable = true;
  bool closable = true;
  bool fullscreen = false, maximized = false;
  bool skip_taskbar = false;
  bool javascript_disabled = false;
};

struct AppConfig {
  std::string identifier;
  std::vector<WindowSettings> windows;  // main, splashscreen
  std::optional<std::string> content_security_policy;  // completed per page by the shell
};

struct SemVer {
  uint64_t major = 0, minor = 0, patch = 0;
};

struct AppPackageInfo {
  std::string name;
  SemVer version;
};

// 16 x 16 RGBA, rows from the top.
struct WindowIcon {
  static constexpr int kSize = 16;
  std::span<const uint8_t> rgba;  // kSize * kSize * 4 bytes
};

struct AppContext {
  AppConfig config;
  AppPackageInfo package_info;
  WindowIcon default_window_icon;
  PermissionAuthority permissions;
  const AssetTable* assets = nullptr;

  const WindowSettings* window(std::string_view label) const;
};

// Parses "MAJOR.MINOR.PATCH"; nullopt for anything else.
std::optional<SemVer> parse_version(std::string_view text);

// Builds the context. Throws only when the compiled-in texts fail to parse,
// which ends start-up on its fatal path.
AppContext build_app_context();

}  // namespace vorpin
