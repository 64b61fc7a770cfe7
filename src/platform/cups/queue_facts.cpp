// A queue's facts and the paper a label is printed on.
#include "platform/cups/queue_facts.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <cups/ppd.h>
#include <unistd.h>


namespace vorpin::cups {

namespace {

// The attributes query_queue asks for.
const char* const kQueueAttributes[] = {
    "media-size-supported",       "media-supported",
    "media-default",              "media-col-database",
    "printer-resolution-default", "orientation-requested-default",
};

// An integer member of a collection, 0 when absent.
int32_t member_integer(ipp_t* collection, const char* name) {
  ipp_attribute_t* attr = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
  return attr ? ippGetInteger(attr, 0) : 0;
}

// One dimension of a media-size collection: its bounds.
bool dimension(ipp_t* size, const char* name, int32_t& low, int32_t& high, bool& is_range) {
  ipp_attribute_t* attr = ippFindAttribute(size, name, IPP_TAG_ZERO);
  if (!attr) return false;
  if (ippGetValueTag(attr) == IPP_TAG_RANGE) {
    int upper = 0;
    low = ippGetRange(attr, 0, &upper);
    high = upper;
    is_range = true;
    return true;
  }
  if (ippGetValueTag(attr) == IPP_TAG_INTEGER) {
    low = high = ippGetInteger(attr, 0);
    return true;
  }
  return false;
}

// A resolution in dpi from its value and units.
int32_t to_dpi(int value, ipp_res_t units) {
  if (units == IPP_RES_PER_CM) return static_cast<int32_t>(std::lround(value * 2.54));
  return value;
}

}  // namespace

PrintResult<QueueFacts> query_queue(http_t* http, const cups_dest_t& dest) {
  const std::string uri = printer_uri(dest);
  // Get-Printer-Attributes: printer-uri and requesting-user-name;
  // requested-attributes names those read here.
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kQueueAttributes)), nullptr, kQueueAttributes);
  IppPtr response(cupsDoRequest(http, request, "/"));  // frees the request
  if (!answered(response)) return last_request_failure(http);

  QueueFacts facts;
  if (ipp_attribute_t* sizes = ippFindAttribute(response.get(), "media-size-supported", IPP_TAG_BEGIN_COLLECTION)) {
    facts.reports_sizes = true;
    for (int i = 0; i < ippGetCount(sizes); ++i) {
      ipp_t* size = ippGetCollection(sizes, i);
      SizeRange r;
      bool x_range = false, y_range = false;
      if (!dimension(size, "x-dimension", r.min_x, r.max_x, x_range) ||
          !dimension(size, "y-dimension", r.min_y, r.max_y, y_range)) {
        continue;
      }
      if (x_range || y_range) {
        facts.custom_ranges.push_back(r);
      } else {
        facts.sizes.emplace_back(r.min_x, r.min_y);
      }
    }
  }
  if (ipp_attribute_t* names = ippFindAttribute(response.get(), "media-supported", IPP_TAG_ZERO)) {
    for (int i = 0; i < ippGetCount(names); ++i) {
      if (const char* name = ippGetString(names, i, nullptr)) facts.media_names.emplace_back(name);
    }
  }
  if (ipp_attribute_t* db = ippFindAttribute(response.get(), "media-col-database", IPP_TAG_BEGIN_COLLECTION)) {
    for (int i = 0; i < ippGetCount(db); ++i) {
      ipp_t* col = ippGetCollection(db, i);
      ipp_attribute_t* size_attr = ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION);
      if (!size_attr) continue;
      ipp_t* size = ippGetCollection(size_attr, 0);
      ListedMargins listed;
      bool x_range = false, y_range = false;
      if (!dimension(size, "x-dimension", listed.size.min_x, listed.size.max_x, x_range) ||
          !dimension(size, "y-dimension", listed.size.min_y, listed.size.max_y, y_range)) {
        continue;
      }
      listed.margins = {member_integer(col, "media-left-margin"), member_integer(col, "media-top-margin"),
                        member_integer(col, "media-right-margin"), member_integer(col, "media-bottom-margin")};
      facts.listed_margins.push_back(listed);
    }
  }
  if (ipp_attribute_t* res = ippFindAttribute(response.get(), "printer-resolution-default", IPP_TAG_RESOLUTION)) {
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = ippGetResolution(res, 0, &y, &units);
    facts.resolution_x = to_dpi(x, units);
    facts.resolution_y = to_dpi(y, units);
  }
  if (ipp_attribute_t* media = ippFindAttribute(response.get(), "media-default", IPP_TAG_ZERO)) {
    if (const char* text = ippGetString(media, 0, nullptr)) facts.media_default = text;
  }
  if (ipp_attribute_t* o = ippFindAttribute(response.get(), "orientation-requested-default", IPP_TAG_ENUM)) {
    facts.orientation_default = ippGetInteger(o, 0);
  }
  return facts;
}

namespace {

// The margins of the PPD's custom size of those dimensions; nullopt when the
// queue has no PPD or the PPD no custom sizes.
std::optional<Margins> ppd_custom_margins(http_t* http, const cups_dest_t& dest, int32_t width_hmm,
                                          int32_t length_hmm) {
  // The PPD interface is the only one that tells a driver's custom-size
  // margins: the scheduler lists no custom range in media-col-database for
  // a PPD queue, and cupsGetDestMediaBy* answer the nearest listed size.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  char path[1024] = "";
  time_t modified = 0;
  if (cupsGetPPD3(http, dest.name, &modified, path, sizeof path) != HTTP_STATUS_OK) return std::nullopt;
  ppd_file_t* ppd = ppdOpenFile(path);
  ::unlink(path);
  if (!ppd) return std::nullopt;
  std::optional<Margins> margins;
  if (ppd->variable_sizes) {
    // The name the job asks for (locale-independent, unlike printf).
    const std::string name = custom_media_name((width_hmm + 5) / 10, (length_hmm + 5) / 10);
    if (ppd_size_t* size = ppdPageSize(ppd, name.c_str())) {
      // Points of the imageable area, from the bottom-left corner.
      auto hmm = [](double points) { return static_cast<int32_t>(std::lround(points * 2540.0 / 72.0)); };
      margins = Margins{hmm(size->left), hmm(size->length - size->top), hmm(size->width - size->right),
                        hmm(size->bottom)};
    }
  }
  ppdClose(ppd);
#pragma GCC diagnostic pop
  return margins;
}

}  // namespace

namespace {

// The name media-supported gives a fixed size: the one whose size lies
// nearest it, within 1 mm a side (a PPD's size in points may be a little off
// the standard size the scheduler names it after); empty when none does.
std::string media_name_of(const QueueFacts& facts, int32_t width, int32_t length) {
  std::string best;
  int32_t best_distance = kListedSizeTolerance + 1;
  for (const std::string& name : facts.media_names) {
    // The custom range's bounds are named as sizes too.
    if (name.starts_with("custom_min_") || name.starts_with("custom_max_")) continue;
    const auto size = media_size(name);
    if (!size) continue;
    const int32_t d = std::max(std::abs(size->first - width), std::abs(size->second - length));
    if (d < best_distance) best = name, best_distance = d;
  }
  return best;
}

// The fixed sizes of the queue with their margins and names: those of
// media-col-database, else of media-size-supported without margins.
std::vector<ListedPaper> listed_papers(const QueueFacts& facts) {
  std::vector<ListedPaper> listed;
  for (const ListedMargins& entry : facts.listed_margins) {
    const SizeRange& r = entry.size;
    if (r.min_x == r.max_x && r.min_y == r.max_y) listed.push_back({r.min_x, r.min_y, entry.margins, {}});
  }
  if (listed.empty()) {
    for (const auto& [x, y] : facts.sizes) listed.push_back({x, y, {}, {}});
  }
  for (ListedPaper& paper : listed) paper.name = media_name_of(facts, paper.width, paper.length);
  return listed;
}

std::vector<PaperRange> paper_ranges(const QueueFacts& facts) {
  std::vector<PaperRange> ranges;
  for (const SizeRange& r : facts.custom_ranges) ranges.push_back({r.min_x, r.max_x, r.min_y, r.max_y});
  return ranges;
}

// The margins of a custom size: its driver's, else those of the
// media-col-database range holding it.
Margins custom_margins(http_t* http, const cups_dest_t& dest, const QueueFacts& facts, int32_t width_hmm,
                       int32_t length_hmm) {
  if (auto margins = ppd_custom_margins(http, dest, width_hmm, length_hmm)) return *margins;
  for (const ListedMargins& listed : facts.listed_margins) {
    const SizeRange& r = listed.size;
    const bool fixed = r.min_x == r.max_x && r.min_y == r.max_y;
    if (!fixed && width_hmm >= r.min_x && width_hmm <= r.max_x && length_hmm >= r.min_y && length_hmm <= r.max_y) {
      return listed.margins;
    }
  }
  return {};
}

}  // namespace

std::optional<PrintedPaper> printed_paper(http_t* http, const cups_dest_t& dest, const QueueFacts& facts,
                                          int32_t width_hmm, int32_t length_hmm) {
  if (!facts.reports_sizes) return PrintedPaper{width_hmm, length_hmm, false, {}, {}};
  const std::vector<ListedPaper> listed = listed_papers(facts);
  const std::vector<PaperRange> ranges = paper_ranges(facts);
  const PaperChoice choice = choose_paper(listed, ranges, width_hmm, length_hmm);
  switch (choice.kind) {
    case PaperChoice::Kind::kListed: {
      const ListedPaper& paper = listed[choice.listed];
      return PrintedPaper{paper.width, paper.length, choice.turned, paper.margins, paper.name};
    }
    case PaperChoice::Kind::kCustom:
      return PrintedPaper{choice.width, choice.length, choice.turned,
                          custom_margins(http, dest, facts, choice.width, choice.length), {}};
    case PaperChoice::Kind::kRefused:
      break;
  }
  return std::nullopt;
}

bool queue_takes_size(const QueueFacts& facts, int32_t width_hmm, int32_t length_hmm) {
  if (!facts.reports_sizes) return true;
  return choose_paper(listed_papers(facts), paper_ranges(facts), width_hmm, length_hmm).kind !=
         PaperChoice::Kind::kRefused;
}

std::string size_refusal(const QueueFacts& facts, int32_t width_hmm, int32_t length_hmm) {
  return paper_refusal_text(listed_papers(facts), paper_ranges(facts), width_hmm, length_hmm);
}

std::optional<std::pair<int32_t, int32_t>> media_size(std::string_view media) {
  const std::string name(media);
  pwg_media_t* pwg = pwgMediaForPWG(name.c_str());
  if (!pwg) pwg = pwgMediaForPPD(name.c_str());
  if (!pwg) pwg = pwgMediaForLegacy(name.c_str());
  if (!pwg || pwg->width <= 0 || pwg->length <= 0) return std::nullopt;
  return std::pair<int32_t, int32_t>(pwg->width, pwg->length);
}

std::string custom_media_name(int32_t width_tenths, int32_t length_tenths) {
  // Tenths of a mm as a decimal: 502 -> "50.2", 500 -> "50".
  auto mm = [](int32_t tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
      text += '.';
      text += std::to_string(tenths % 10);
    }
    return text;
  };
  return "Custom." + mm(width_tenths) + "x" + mm(length_tenths) + "mm";
}

std::optional<std::pair<int32_t, int32_t>> parse_resolution(std::string_view text) {
  int32_t x = 0, y = 0;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  auto r = std::from_chars(p, end, x);
  if (r.ec != std::errc() || x <= 0) return std::nullopt;
  p = r.ptr;
  y = x;
  if (p < end && *p == 'x') {
    r = std::from_chars(p + 1, end, y);
    if (r.ec != std::errc() || y <= 0) return std::nullopt;
    p = r.ptr;
  }
  const std::string_view units(p, static_cast<size_t>(end - p));
  if (units == "dpi") return std::pair<int32_t, int32_t>(x, y);
  if (units == "dpc" || units == "dpcm") return std::pair<int32_t, int32_t>(to_dpi(x, IPP_RES_PER_CM), to_dpi(y, IPP_RES_PER_CM));
  return std::nullopt;
}

}  // namespace vorpin::cups
