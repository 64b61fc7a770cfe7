// Opening addresses and files through GIO and xdg-open, without a shell.
#pragma once

#include "platform/url_opener.h"

namespace vorpin {

class GioOpener final : public UrlOpener {
 public:
  Status open_with_desktop(const std::string& url) override;
  Status open_in_browser(const std::string& text) override;
  Result<std::string> file_uri(const std::string& path) override;
};

}  // namespace vorpin
