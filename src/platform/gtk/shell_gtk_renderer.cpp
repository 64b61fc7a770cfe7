// Which of WebKit's renderers draws the pages.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gtk/shell_gtk_internal.h"

namespace vorpin::shell {

namespace {

constexpr const char* kDisableDmabufVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";
constexpr const char* kForceDmabufVariable = "WEBKIT_FORCE_DMABUF_RENDERER";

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

}  // namespace

void choose_page_renderer() {
  // Without a GPU, WebKit's DMA-buffer renderer gets a page's frames to the
  // window at a few a second on a busy machine (a splash could stay blank for
  // all its three seconds); its shared-memory renderer keeps up. What the
  // user chose in the environment stands.
  if (std::getenv(kDisableDmabufVariable) != nullptr || std::getenv(kForceDmabufVariable) != nullptr) return;
  if (has_render_node()) return;
  setenv(kDisableDmabufVariable, "1", 0);
}

}  // namespace vorpin::shell
