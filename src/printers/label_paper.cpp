// The paper a printer prints a label on.
#include "printers/label_paper.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/rounding.h"
#include "base/unicode_text.h"
#include "platform/spooler.h"

namespace vorpin {

namespace {

// A label length as the form's tenths of a mm (as a print's paper: at least 1 mm).
int32_t form_tenths(double mm) { return std::clamp(round_saturating((mm >= 1.0 ? mm : 1.0) * 10), 1, 32767); }

double mm(int32_t hundredths) { return hundredths / 100.0; }

}  // namespace

// The queue is open only for the one reading.
std::optional<PrintedPaper> query_label_paper(const PlatformServices& platform, std::string_view printer_name,
                                              double width_mm, double height_mm) {
  const std::string_view name = trim_white_space(printer_name);
  if (name.empty() || platform.spooler == nullptr) return std::nullopt;
  auto queue = platform.spooler->open_queue(name);
  if (!queue) return std::nullopt;
  PageSetup setup;
  setup.paper_width_tenths = form_tenths(width_mm);
  setup.paper_length_tenths = form_tenths(height_mm);
  auto paper = queue.value()->printed_paper(setup);
  if (!paper) return std::nullopt;
  return paper.value();
}

ordered_json label_paper_json(const PrintedPaper& paper) {
  const PaperMargins& m = paper.margins;
  const PaperMargins on_label = margins_on_label(m, paper.turned);
  ordered_json reply;
  reply["paperWidth"] = mm(paper.width);
  reply["paperHeight"] = mm(paper.length);
  reply["turned"] = paper.turned;
  reply["top"] = mm(m.top);
  reply["right"] = mm(m.right);
  reply["bottom"] = mm(m.bottom);
  reply["left"] = mm(m.left);
  reply["labelTop"] = mm(on_label.top);
  reply["labelRight"] = mm(on_label.right);
  reply["labelBottom"] = mm(on_label.bottom);
  reply["labelLeft"] = mm(on_label.left);
  return reply;
}

}  // namespace vorpin
