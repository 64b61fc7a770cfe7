// The bodies of the 27 commands, as the dispatcher calls them once their
// arguments are read. Each returns its reply value or an error text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/app_handle.h"
#include "commands/json_args.h"
#include "label_store/records.h"
#include "platform/services.h"
#include "base/result.h"
#include "base/runtime.h"
#include "commands/setup_state.h"

namespace vorpin {

// Everything a command body may reach besides its arguments. The references
// outlive every task the dispatcher starts.
struct CommandEnv {
  AppHandle& app;
  SetupState& setup;
  Runtime& runtime;
  PlatformServices& platform;
};

// Window and application commands.
Status quit_app(CommandEnv& env);
Status close_window(CommandEnv& env, const std::string& window_label);
Status minimize_window(CommandEnv& env, const std::string& window_label);
Status toggle_maximize_window(CommandEnv& env, const std::string& window_label);
std::string get_platform_info();
Status show_about_window(CommandEnv& env);
Status show_preferences(CommandEnv& env);
Status debug_wmi(CommandEnv& env);

// System fonts.
Result<std::vector<std::string>> list_system_fonts(CommandEnv& env);

// URL and resource-file openers.
Status open_website_url(CommandEnv& env, const std::string& url);
Status open_external_url(CommandEnv& env, const std::string& url);
Status open_url_in_browser(CommandEnv& env, const std::string& url);
Status open_resource_file(CommandEnv& env, const std::string& filename);

// Start-up hand-over.
Status set_complete(CommandEnv& env, const std::string& task);

// Label commands: the reply value in the form the page reads.
Result<ordered_json> save_label(CommandEnv& env, const SaveLabelArgs& args);
Result<ordered_json> list_labels(CommandEnv& env, const ListLabelsArgs& args);
Result<ordered_json> get_label(CommandEnv& env, int64_t id);
Result<ordered_json> get_label_by_key(CommandEnv& env, const std::string& key);
Status update_label(CommandEnv& env, const UpdateLabelArgs& args);
Status delete_label(CommandEnv& env, int64_t id);

// Printer commands: the reply value.
Result<ordered_json> list_printers(CommandEnv& env);
Result<ordered_json> filter_printers(CommandEnv& env, const std::string& printer_type);
Result<ordered_json> get_printer_dpi(CommandEnv& env, const std::string& printer_name);
Result<ordered_json> get_printer_details_command(CommandEnv& env);

// Printing commands.
struct RawImagePrintArgs {
  std::string printer_name;
  std::string image_base64;
  double label_width_mm = 0;
  double label_height_mm = 0;
  double offset_x_mm = 0;
  double offset_y_mm = 0;
  std::optional<int32_t> dpi;
  std::optional<bool> rotate90;  // only for the cross-platform command
};
Status print_raw_image(CommandEnv& env, const RawImagePrintArgs& args);
Status print_raw_image_cross_platform(CommandEnv& env, const RawImagePrintArgs& args);

// The protocol print command reads its own payload record: the argument
// error's reason on a refused payload, else the print's result.
struct ProtocolPrintOutcome {
  std::optional<std::string> payload_refusal;  // reason text for the `payload` argument error
  Status printed = ok_status();
};
ProtocolPrintOutcome print_label_protocol(CommandEnv& env, const json& payload);

// Text of a command whose body this build does not have.
inline constexpr const char* kNotAvailable = "not available in this build";

}  // namespace vorpin
