// The paper a printer prints a label on and the band it leaves unprinted,
// for get_label_paper: what the print dialog tells before a print.
#pragma once

#include <optional>
#include <string_view>

#include "commands/json_args.h"
#include "platform/paper_sizes.h"
#include "platform/services.h"

namespace vorpin {

// The paper the printer prints a label of width x height mm on (the label
// form's size, as a print asks for it); none for a blank name, a printer
// that cannot be asked, or a size it does not take.
std::optional<PrintedPaper> query_label_paper(const PlatformServices& platform, std::string_view printer_name,
                                              double width_mm, double height_mm);

// The paper in mm: "paperWidth", "paperHeight", whether the label is
// "turned" onto it, the margins "top", "right", "bottom", "left" as the
// printer lists the paper, then the same
// margins as they lie on the label ("labelTop", ...), which differ when the
// label is turned onto the paper.
ordered_json label_paper_json(const PrintedPaper& paper);

}  // namespace vorpin
