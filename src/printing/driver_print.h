// The label's custom paper form and the driver raster print, written against
// the platform's spooler and device context (platform/spooler.h, device_context.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "printing/picture.h"
#include "platform/device_context.h"
#include "platform/spooler.h"
#include "base/result.h"

namespace vorpin {

// Offers the paper form "AddressLabel_{W}x{H}mm" (sizes below 1 mm, or not
// a number, count as 1 mm), builds the label configuration selecting that
// paper and orientation, has the driver merge it and makes it the user's
// default for the printer. The printer stays open; the caller closes it.
// Errors: "Failed to query DEVMODE size", "Failed to get default DEVMODE",
// "Driver rejected custom form in DEVMODE".
Result<LabelConfig> ensure_label_form(PrinterHandle& printer, double width_mm, double height_mm, bool landscape);

// One driver document of one page: the picture scaled from `source_dpi`
// (none, 0 or below: the printer's horizontal resolution) to the printer's
// resolution, centred on the paper and moved by the offsets (what lies where
// the printer cannot print is lost), on a portrait paper form of the label's
// size. Blocks for the whole job.
Status print_image_gdi(Spooler& spooler, DeviceContextFactory& device_contexts, const std::string& printer_name,
                       const Picture& picture, double width_mm, double height_mm, double offset_x_mm,
                       double offset_y_mm, std::optional<int32_t> source_dpi);

}  // namespace vorpin
