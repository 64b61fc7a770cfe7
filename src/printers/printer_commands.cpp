// The printer commands and the operations behind them.
#include "printers/printer_commands.h"

#include <iostream>

#include "printers/class_listing.h"
#include "printers/discovery.h"
#include "printers/label_paper.h"
#include "printers/printer_kinds.h"
#include "printers/printer_resolution.h"

namespace vorpin {

// Same names, same order: nothing sorted or removed.
Result<std::vector<std::string>> list_printer_names(const PlatformServices& platform, std::ostream& log) {
  auto names = collect_printer_names(platform, log);
  if (auto* error = std::get_if<PrinterError>(&names)) return Error{printer_error_text(*error)};
  return std::get<std::vector<std::string>>(std::move(names));
}

// Discovery first, so that its failure wins over any filter value.
Result<std::vector<std::string>> filter_printer_names(const PlatformServices& platform,
                                                      std::string_view printer_type, std::ostream& log) {
  auto names = list_printer_names(platform, log);
  if (!names) return names;
  const auto keywords = filter_keywords(printer_type);
  if (!keywords) return names;
  std::vector<std::string> kept;
  for (std::string& name : names.value()) {
    if (name_passes_filter(name, *keywords)) kept.push_back(std::move(name));
  }
  return kept;
}

// --- Command bodies ----------------------------------------------------------------

// The names as a JSON array.
Result<ordered_json> list_printers(CommandEnv& env) {
  auto names = list_printer_names(env.platform, std::cerr);
  if (!names) return Error{names.error()};
  return ordered_json(names.value());
}

// The kept names as a JSON array.
Result<ordered_json> filter_printers(CommandEnv& env, const std::string& printer_type) {
  auto names = filter_printer_names(env.platform, printer_type, std::cerr);
  if (!names) return Error{names.error()};
  return ordered_json(names.value());
}

// The resolution as a JSON integer, or null.
Result<ordered_json> get_printer_dpi(CommandEnv& env, const std::string& printer_name) {
  auto dpi = query_printer_dpi(env.platform, printer_name);
  return dpi ? ordered_json(*dpi) : ordered_json(nullptr);
}

// The paper and its unprinted band as a JSON object, or null.
Result<ordered_json> get_label_paper(CommandEnv& env, const std::string& printer_name, double width_mm,
                                     double height_mm) {
  auto paper = query_label_paper(env.platform, printer_name, width_mm, height_mm);
  return paper ? label_paper_json(*paper) : ordered_json(nullptr);
}

// The records as a JSON array of objects, members in the record's order.
Result<ordered_json> get_printer_details_command(CommandEnv& env) {
  auto printers = list_printer_details(env.platform, std::cerr);
  if (!printers) return Error{printers.error()};
  ordered_json list = ordered_json::array();
  for (const PrinterDetails& p : printers.value()) list.push_back(printer_details_json(p));
  return list;
}

// Lists the printing classes of the query layer on the standard output.
Status debug_wmi(CommandEnv& env) { return debug_list_record_classes(env.platform.queues, std::cout); }

}  // namespace vorpin
