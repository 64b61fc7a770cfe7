// The user's paper forms. CUPS has no forms of its own, so the spooler keeps
// a small per-user registry of names and sizes; as with a print server's
// forms, the first registration of a name wins and later ones change nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/spooler.h"

namespace vorpin {

class FormRegistry {
 public:
  explicit FormRegistry(std::filesystem::path file) : file_(std::move(file)) {}

  // $XDG_CONFIG_HOME/vorpin/paper-forms, else $HOME/.config/vorpin/paper-forms.
  static std::filesystem::path default_path();

  // Registers the form: true when registered, false when the name is
  // taken; kUnsupported for a name the registry cannot hold, kDenied when
  // it cannot be written.
  [[nodiscard]] PrintResult<bool> add(const PaperForm& form) const;

  // The registered form of that name.
  std::optional<PaperForm> find(std::string_view name) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace vorpin
