// Where the page process's module is: the build puts it in a folder beside
// the program, the installation under its library folder.
#include <filesystem>
#include <system_error>

#include "shell/internal.h"

namespace vorpin::shell {

std::string page_extensions_folder(const std::string& program_folder) {
  const std::filesystem::path program(program_folder);
  std::error_code ec;
  for (const auto& folder : {program / VORPIN_PAGE_EXTENSIONS_BUILT, program / ".." / VORPIN_PAGE_EXTENSIONS_INSTALLED}) {
    if (std::filesystem::is_directory(folder, ec)) return folder.lexically_normal().string();
  }
  return {};
}

}  // namespace vorpin::shell
