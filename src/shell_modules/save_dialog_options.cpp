// The save dialog's options.
#include "shell_modules/save_dialog_options.h"

#include <cctype>
#include <filesystem>

namespace vorpin {

namespace {

// Turns the page's JSON options into a checked structure, and works out from its values where a
// dialog opens, which name it proposes and which file patterns it matches. The member readers
// return an error text, or nullopt when the member was read or may be left out, and write their
// value through the out parameter. Reading stops nothing on its own; read_save_dialog_options
// collects the outcomes and wraps a failure as an argument error.
constexpr std::string_view kCommand = "save";

// An optional text member of the options.
std::optional<std::string> read_text(const json& options, const char* key, std::optional<std::string>& out) {
  const auto it = options.find(key);
  // A null member counts as absent, so `out` keeps its empty default.
  if (it == options.end() || it->is_null()) return std::nullopt;
  auto text = read_string(*it);
  if (!text) return text.error() + " at `" + key + "`";
  out = text.value();
  return std::nullopt;
}

// The optional list of named extension filters.
std::optional<std::string> read_filters(const json& options, std::vector<DialogFilter>& out) {
  const auto it = options.find("filters");
  if (it == options.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) return invalid_type(*it, "a sequence") + " at `filters`";
  for (const json& f : *it) {
    if (!f.is_object()) return invalid_type(f, "struct DialogFilter") + " at `filters`";
    DialogFilter filter;
    const auto name = f.find("name");
    if (name == f.end()) return std::string("missing field `name` at `filters`");
    auto name_text = read_string(*name);
    if (!name_text) return name_text.error() + " at `filters`";
    filter.name = name_text.value();
    const auto extensions = f.find("extensions");
    if (extensions == f.end()) return std::string("missing field `extensions` at `filters`");
    if (!extensions->is_array()) return invalid_type(*extensions, "a sequence") + " at `filters`";
    for (const json& e : *extensions) {
      auto ext = read_string(e);
      if (!ext) return ext.error() + " at `filters`";
      filter.extensions.push_back(ext.value());
    }
    // Filters before a bad one are already in `out` when an error returns; the caller then drops
    // the whole structure.
    out.push_back(std::move(filter));
  }
  return std::nullopt;
}

}  // namespace

Result<SaveDialogOptions> read_save_dialog_options(const CallBody& body) {
  SaveDialogOptions options;
  auto member = lookup_arg(body, kCommand, "options", true);
  if (!member) return Error{arg_error(kCommand, "options", member.error())};
  // Without an options argument the dialog gets all defaults.
  if (member.value() == nullptr) return options;
  const json& o = *member.value();
  if (!o.is_object()) return Error{arg_error(kCommand, "options", invalid_type(o, "struct SaveDialogOptions"))};
  // The braced list runs all three readers, left to right, before the loop starts, so with several
  // bad members the title's error is reported before the others.
  for (auto failure : {read_text(o, "title", options.title), read_text(o, "defaultPath", options.default_path),
                       read_filters(o, options.filters)}) {
    if (failure) return Error{arg_error(kCommand, "options", *failure)};
  }
  return options;
}

SaveDialogStart save_dialog_start(const std::optional<std::string>& default_path) {
  namespace fs = std::filesystem;
  SaveDialogStart start;
  if (!default_path || default_path->empty()) return start;
  const fs::path path(*default_path);
  std::error_code ec;
  // The error_code overload makes a failed lookup count as "not a folder" instead of throwing.
  if (path.is_absolute() && fs::is_directory(path, ec)) {
    start.folder = path.string();
    return start;
  }
  // The dialog opens in folders named in full only.
  if (path.is_absolute() && path.has_parent_path()) start.folder = path.parent_path().string();
  // "/home/a/x.pdf" gives folder "/home/a" and name "x.pdf"; the relative "sub/x.pdf" gives the
  // name alone. A path ending in a slash has no filename.
  if (path.has_filename()) start.name = path.filename().string();
  return start;
}

std::string extension_pattern(std::string_view extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (char c : extension) {
    // std::isalpha is undefined for negative values, which a plain char can hold for bytes above
    // 127.
    const auto u = static_cast<unsigned char>(c);
    // Letters become a two-case set and digits stay bare: "mp3" gives "*.[mM][pP]3".
    if (std::isalpha(u)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(u));
      pattern += static_cast<char>(std::toupper(u));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // Characters that patterns treat specially stand for themselves.
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

}  // namespace vorpin
