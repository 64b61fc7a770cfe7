// The record of a protocol print request and its reader.
#include "printing/protocol/payload.h"

namespace vorpin {

Result<ProtocolPrintPayload> read_protocol_print_payload(const json& value) {
  ProtocolPrintPayload p;
  // Each entry ties a JSON name to a member of p, so p must outlive the read. The array form has
  // no names, so its positions can only come from this order.
  const RecordField fields[] = {
      field_string("printerName", p.printerName), field_string("imageData", p.imageData),
      field_f64("width", p.width),                field_f64("height", p.height),
      field_f64("offsetX", p.offsetX),            field_f64("offsetY", p.offsetY),
      field_i32("copies", p.copies),              field_opt_i32("dpi", p.dpi),
      field_string("protocol", p.protocol),       field_opt_bool("rotate90", p.rotate90),
      field_opt_i32("printDepth", p.printDepth),
  };
  // A refusal drops p, however much was filled. The table carries no ranges; print_request later
  // turns copies of 0 into 1.
  if (auto refused = read_record(value, "ProtocolPrintPayload", fields)) return Error{*refused};
  return p;
}

}  // namespace vorpin
