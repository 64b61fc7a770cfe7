// Opening addresses and files outside the application: the desktop's opener
// for an address, and the user's default web browser.
#pragma once

#include <string>

#include "base/result.h"

namespace vorpin {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Starts the program the desktop associates with the address, handing it
  // over as one argument; does not wait for it. Error: the system's text.
  virtual Status open_with_desktop(const std::string& url) = 0;

  // Starts the user's default web browser (the handler of https addresses)
  // with the text, unchanged. Error: the opener's text.
  virtual Status open_in_browser(const std::string& text) = 0;

  // The file:// address of an absolute path, its bytes percent-encoded where
  // an address needs it (so '#', '?', '%' and blanks stay part of the name).
  virtual Result<std::string> file_uri(const std::string& path) = 0;
};

}  // namespace vorpin
