// The label's custom paper form and the driver raster print, written against
// the platform's spooler and page printer (platform/spooler.h, page_printer.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/page_printer.h"
#include "platform/spooler.h"
#include "printing/png/picture.h"
#include "printing/print_replies.h"

namespace vorpin {

// Document name of every driver print.
inline constexpr const char* kDriverJobDocumentName = "Address Label Print";

// Offers the paper form "AddressLabel_{W}x{H}mm" (sizes below 1 mm, or not
// a number, count as 1 mm), builds the page setup selecting that paper and
// orientation over the user's default one, has the queue check it and makes
// it the user's default for the queue. The queue stays open; the caller
// closes it. Errors (`road` words them): "Failed to read the printer's
// settings: CAUSE", "Driver rejected custom form: " and why the queue takes
// no such paper.
Result<PageSetup> ensure_label_form(PrintQueue& queue, double width_mm, double height_mm, bool landscape,
                                    PrintRoad road);

// One driver document of one page: the picture scaled from `source_dpi`
// (none, 0 or below: the printer's horizontal resolution) to the printer's
// resolution, centred on the paper and moved by the offsets (what lies where
// the printer cannot print is lost), on a portrait paper form of the label's
// size, drawn once and handed to the queue as one job a copy (`copies` below
// 1 count as 1). Blocks for the whole print. Jobs the queue keeps waiting
// (paused, stopped, a printer not reached) are printed with the words that
// say so.
PrintOutcome print_picture_pages(Spooler& spooler, PagePrinters& page_printers, const std::string& printer_name,
                           const Picture& picture, double width_mm, double height_mm, double offset_x_mm,
                           double offset_y_mm, std::optional<int32_t> source_dpi, int32_t copies = 1);

}  // namespace vorpin
