// Which of WebKit's renderers draws the pages.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "shell/internal.h"

namespace vorpin::shell {

namespace {

constexpr const char* kDisableDmabufVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";
constexpr const char* kForceDmabufVariable = "WEBKIT_FORCE_DMABUF_RENDERER";
constexpr const char* kGdkGlVariable = "GDK_GL";

// Whether this process may open a GPU render node.
bool has_render_node() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0) {
      return true;
    }
  }
  return false;
}

// Whether GDK_GL was set here rather than by the user.
bool gtk_gl_disabled_here = false;

}  // namespace

void choose_page_renderer() {
  // Without a GPU, WebKit's DMA-buffer renderer gets a page's frames to the
  // window at a few a second on a busy machine (a splash could stay blank for
  // all its three seconds); its shared-memory renderer keeps up. What the
  // user chose in the environment stands.
  if (has_render_node()) return;
  if (std::getenv(kDisableDmabufVariable) == nullptr && std::getenv(kForceDmabufVariable) == nullptr) {
    setenv(kDisableDmabufVariable, "1", 0);
  }
  // No window of GTK's own draws with OpenGL, yet GTK would load the
  // software GL driver while it opens the display (a tenth of a second or
  // more before the first window can be shown).
  if (std::getenv(kGdkGlVariable) == nullptr) {
    setenv(kGdkGlVariable, "disable", 0);
    gtk_gl_disabled_here = true;
  }
}

void clear_gtk_gl_choice() {
  // GTK has read it at its start; programs started from here are not told.
  if (gtk_gl_disabled_here) unsetenv(kGdkGlVariable);
}

}  // namespace vorpin::shell
