// The application configuration compiled into the program.
#include "config/config.h"

#include <charconv>
#include <stdexcept>

#include "config/assets.h"

namespace vorpin {

namespace {

// The default window icon: a blue square with softened corners and a light
// upward chevron, built once from a small drawing rule.
constexpr std::array<uint8_t, 16 * 16 * 4> make_icon() {
  std::array<uint8_t, 16 * 16 * 4> px{};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = &px[static_cast<size_t>((y * 16 + x) * 4)];
      const int dx = x < 8 ? 7 - x : x - 8;  // distance from the centre columns
      const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
      const bool near_corner = ((x <= 1 || x >= 14) && (y <= 1 || y >= 14)) && !corner;
      // The chevron: two strokes rising to the middle, two pixels thick.
      const int apex = 4;
      const bool chevron = dx <= 5 && (y - apex == dx || y - apex == dx + 1);
      p[0] = chevron ? 0xe6 : 0x25;
      p[1] = chevron ? 0xf0 : 0x63;
      p[2] = chevron ? 0xff : 0xeb;
      p[3] = corner ? 0x00 : (near_corner ? 0x99 : 0xff);
    }
  }
  return px;
}

constexpr std::array<uint8_t, 16 * 16 * 4> kDefaultIcon = make_icon();

WindowSettings main_window() {
  WindowSettings w;
  w.label = "main";
  w.url = "index.html";
  w.title = "Vorpin";
  w.width = 1200;
  w.height = 800;
  w.min_width = 1200;
  w.min_height = 800;
  w.center = true;
  w.resizable = true;
  w.decorations = true;
  w.visible = false;
  w.always_on_top = false;
  return w;
}

WindowSettings splash_window() {
  WindowSettings w;
  w.label = "splashscreen";
  w.url = "/splashscreen.html";
  w.title = "Vorpin";
  w.width = 540;
  w.height = 360;
  w.center = true;
  w.resizable = false;
  w.decorations = false;
  w.visible = true;
  w.always_on_top = true;
  return w;
}

}  // namespace

std::optional<SemVer> parse_version(std::string_view text) {
  SemVer v;
  uint64_t* parts[] = {&v.major, &v.minor, &v.patch};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, *parts[i]);
    if (ec != std::errc() || next == p) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return v;
}

const WindowSettings* AppContext::window(std::string_view label) const {
  for (const WindowSettings& w : config.windows) {
    if (w.label == label) return &w;
  }
  return nullptr;
}

AppContext build_app_context() {
  AppContext ctx;

  // 1. The configuration.
  ctx.config.identifier = "com.kembu.vorpin";
  ctx.config.windows = {main_window(), splash_window()};
  // Scripts from the program's own origin or by their hashes (no inline
  // handler, no eval); styles, fonts and images from the own origin, data:
  // and blob:; no connection to any other origin. The shell completes it
  // with each page's hashes.
  ctx.config.content_security_policy =
      "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; "
      "font-src 'self' data: blob:; connect-src 'self' vorpin://localhost; media-src 'self' data: blob:; "
      "object-src 'none'; base-uri 'self'; form-action 'self'";

  // 2. The embedded web files.
  ctx.assets = &embedded_asset_table();

  // 3. The package information.
  ctx.package_info.name = "Vorpin";
  auto version = parse_version(VORPIN_VERSION);
  if (!version) throw std::runtime_error("invalid package version");
  ctx.package_info.version = *version;

  // 4. The permissions; 5. the icon.
  ctx.permissions = build_permission_authority();
  ctx.default_window_icon = WindowIcon{std::span<const uint8_t>(kDefaultIcon)};
  return ctx;
}

}  // namespace vorpin
