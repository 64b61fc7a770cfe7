// Reads EPL, ZPL, CPCL and TSPL jobs back into their command lines and the
// dots they print. Written from the languages' own rules, apart from the
// builders: it shares no code with them.
//
//   EPL   GW x,y,rowbytes,rows,<raw bytes>      bit 0 prints a dot
//   TSPL  BITMAP x,y,rowbytes,rows,mode,<raw>   bit 0 prints a dot
//   ZPL   ^GFA,total,total,rowbytes,<hex>       bit 1 prints a dot
//   CPCL  BITMAP x y widthdots rows <hex>       bit 1 prints a dot
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorpin::testing {

enum class Language { epl, zpl, cpcl, tspl };

inline const char* language_name(Language l) {
  switch (l) {
    case Language::epl:
      return "EPL";
    case Language::zpl:
      return "ZPL";
    case Language::cpcl:
      return "CPCL";
    case Language::tspl:
      return "TSPL";
  }
  return "?";
}

struct DecodedJob {
  std::string error;               // empty when the job read cleanly
  std::vector<std::string> lines;  // command lines; a bitmap line up to its data
  long long x = -1, y = -1;        // the bitmap's place, dots
  size_t row_bytes = 0, rows = 0;
  std::vector<uint8_t> dots;       // 8 * row_bytes columns per row: 1 prints a dot
  bool ends_with_line_end = false;

  size_t columns() const { return 8 * row_bytes; }
  bool dot(size_t col, size_t row) const { return dots[row * columns() + col] != 0; }
};

namespace job_detail {

struct Cursor {
  const std::vector<uint8_t>& job;
  size_t pos = 0;
  bool done() const { return pos >= job.size(); }
  bool at(std::string_view s) const {
    return job.size() - pos >= s.size() && std::equal(s.begin(), s.end(), job.begin() + static_cast<long>(pos));
  }
};

// Reads a non-negative decimal number and the separator after it.
inline bool read_number(Cursor& c, char separator, long long& out) {
  size_t digits = 0;
  out = 0;
  while (!c.done() && c.job[c.pos] >= '0' && c.job[c.pos] <= '9') {
    out = out * 10 + (c.job[c.pos] - '0');
    ++c.pos;
    ++digits;
  }
  if (digits == 0 || c.done() || c.job[c.pos] != static_cast<uint8_t>(separator)) return false;
  ++c.pos;
  return true;
}

// Reads up to CR LF (not included); false when there is none.
inline bool read_line(Cursor& c, std::string& line) {
  line.clear();
  while (!c.done()) {
    if (c.at("\r\n")) {
      c.pos += 2;
      return true;
    }
    line.push_back(static_cast<char>(c.job[c.pos++]));
  }
  return false;
}

inline int hex_value(char h) {
  if (h >= '0' && h <= '9') return h - '0';
  if (h >= 'A' && h <= 'F') return h - 'A' + 10;
  return -1;  // lower case is not what the builders write
}

// Turns the bitmap bytes into dots by the language's bit meaning.
inline void spread(DecodedJob& d, const std::vector<uint8_t>& bytes, bool set_prints) {
  d.dots.assign(d.columns() * d.rows, 0);
  for (size_t r = 0; r < d.rows; ++r)
    for (size_t col = 0; col < d.columns(); ++col) {
      const bool set = (bytes[r * d.row_bytes + col / 8] >> (7 - col % 8)) & 1;
      d.dots[r * d.columns() + col] = set == set_prints;
    }
}

// Raw-byte bitmap (EPL, TSPL): header numbers, then rowbytes * rows bytes, then CR LF.
inline bool read_raw_bitmap(Cursor& c, DecodedJob& d, std::string_view command, int numbers) {
  const size_t start = c.pos;
  c.pos += command.size();
  long long v[5] = {};
  for (int i = 0; i < numbers; ++i)
    if (!read_number(c, ',', v[i])) return false;
  d.lines.emplace_back(c.job.begin() + static_cast<long>(start), c.job.begin() + static_cast<long>(c.pos));
  d.x = v[0];
  d.y = v[1];
  d.row_bytes = static_cast<size_t>(v[2]);
  d.rows = static_cast<size_t>(v[3]);
  const size_t n = d.row_bytes * d.rows;
  if (c.job.size() - c.pos < n + 2) return false;
  std::vector<uint8_t> bytes(c.job.begin() + static_cast<long>(c.pos), c.job.begin() + static_cast<long>(c.pos + n));
  c.pos += n;
  if (!c.at("\r\n")) return false;
  c.pos += 2;
  spread(d, bytes, false);
  return true;
}

// Hex bitmap text to bytes.
inline bool unhex(std::string_view hex, std::vector<uint8_t>& out) {
  if (hex.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = hex_value(hex[i]), lo = hex_value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

}  // namespace job_detail

// Reads a job of the language; `error` says where it went wrong.
inline DecodedJob decode_job(Language language, const std::vector<uint8_t>& job) {
  using namespace job_detail;
  DecodedJob d;
  Cursor c{job};
  bool have_bitmap = false;
  while (!c.done()) {
    if (language == Language::epl && c.at("GW")) {
      if (!read_raw_bitmap(c, d, "GW", 4)) return d.error = "bad GW bitmap", d;
      have_bitmap = true;
      continue;
    }
    if (language == Language::tspl && c.at("BITMAP ")) {
      if (!read_raw_bitmap(c, d, "BITMAP ", 5)) return d.error = "bad BITMAP", d;
      have_bitmap = true;
      continue;
    }
    std::string line;
    const bool ended = read_line(c, line);
    if (!ended) {
      d.lines.push_back(line);
      d.ends_with_line_end = false;
      break;
    }
    d.ends_with_line_end = true;
    if (language == Language::zpl && line.rfind("^GFA,", 0) == 0) {
      std::vector<uint8_t> text(line.begin(), line.end());
      Cursor lc{text, 5};
      long long total1, total2, row_bytes;
      if (!read_number(lc, ',', total1) || !read_number(lc, ',', total2) || !read_number(lc, ',', row_bytes))
        return d.error = "bad ^GFA header", d;
      d.lines.push_back(line.substr(0, lc.pos));
      std::vector<uint8_t> bytes;
      if (!unhex(std::string_view(line).substr(lc.pos), bytes)) return d.error = "bad ^GFA hex", d;
      if (total1 != total2 || static_cast<size_t>(total1) != bytes.size()) return d.error = "^GFA count", d;
      d.row_bytes = static_cast<size_t>(row_bytes);
      d.rows = d.row_bytes == 0 ? 0 : bytes.size() / d.row_bytes;
      if (d.row_bytes * d.rows != bytes.size()) return d.error = "^GFA rows", d;
      spread(d, bytes, true);
      have_bitmap = true;
      continue;
    }
    if (language == Language::cpcl && line.rfind("BITMAP ", 0) == 0) {
      std::vector<uint8_t> text(line.begin(), line.end());
      Cursor lc{text, 7};
      long long x, y, width_dots, rows;
      if (!read_number(lc, ' ', x) || !read_number(lc, ' ', y) || !read_number(lc, ' ', width_dots) ||
          !read_number(lc, ' ', rows))
        return d.error = "bad CPCL BITMAP header", d;
      if (width_dots % 8 != 0) return d.error = "CPCL width not whole bytes", d;
      d.lines.push_back(line.substr(0, lc.pos));
      std::vector<uint8_t> bytes;
      if (!unhex(std::string_view(line).substr(lc.pos), bytes)) return d.error = "bad CPCL hex", d;
      d.x = x;
      d.y = y;
      d.row_bytes = static_cast<size_t>(width_dots / 8);
      d.rows = static_cast<size_t>(rows);
      if (d.row_bytes * d.rows != bytes.size()) return d.error = "CPCL byte count", d;
      spread(d, bytes, true);
      have_bitmap = true;
      continue;
    }
    if (language == Language::zpl && line.rfind("^FO", 0) == 0) {
      std::vector<uint8_t> text(line.begin(), line.end());
      text.push_back('\n');
      Cursor lc{text, 3};
      if (!read_number(lc, ',', d.x) || !read_number(lc, '\n', d.y)) return d.error = "bad ^FO", d;
    }
    d.lines.push_back(line);
  }
  if (!have_bitmap) d.error = "no bitmap";
  return d;
}


// --- A printer application's ZPL (lprint): a downloaded graphic ---------------
//
//   ~DGR:NAME.GRF,total,rowbytes,<data>          the page as a stored graphic
//   ^XA ... ^FOx,y^XGR:NAME.GRF,1,1^FS ... ^XZ   a format that prints it
//
// The data is hex with ZPL's compression: G..Y repeat the next digit 1..19
// times, g..z 20..400 times (counts add up), "," fills the rest of the row
// with 0, "!" with F, ":" repeats the previous row. Bit 1 prints a dot.
namespace graphic_detail {

// Expands the compressed data into `rows` rows of 2 * row_bytes hex digits.
inline bool expand(std::string_view data, size_t row_bytes, std::vector<uint8_t>& bytes, std::string& error) {
  const size_t width = 2 * row_bytes;
  std::string row, previous;
  size_t count = 0;
  auto end_row = [&] {
    std::vector<uint8_t> packed;
    if (!job_detail::unhex(row, packed)) return false;
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    previous = row;
    row.clear();
    return true;
  };
  for (char c : data) {
    if (c == '\r' || c == '\n') continue;
    if (c >= 'G' && c <= 'Y') {
      count += static_cast<size_t>(c - 'F');
    } else if (c >= 'g' && c <= 'z') {
      count += static_cast<size_t>(c - 'f') * 20;
    } else if (job_detail::hex_value(c) >= 0) {
      row.append(count == 0 ? 1 : count, c);
      count = 0;
      if (row.size() > width) return error = "graphic row overflows", false;
      if (row.size() == width && !end_row()) return error = "bad graphic hex", false;
    } else if (c == ',' || c == '!') {
      row.append(width - row.size(), c == ',' ? '0' : 'F');
      count = 0;
      if (!end_row()) return error = "bad graphic hex", false;
    } else if (c == ':') {
      if (!row.empty() || previous.empty()) return error = "':' without a row to repeat", false;
      row = previous;
      if (!end_row()) return error = "bad graphic hex", false;
    } else {
      return error = std::string("unexpected graphic byte '") + c + "'", false;
    }
  }
  if (!row.empty()) return error = "graphic ends mid-row", false;
  return true;
}

}  // namespace graphic_detail

// Reads lprint's ZPL: the graphic's dots and where the format puts them;
// `lines` holds the commands after the graphic ("^PW406", "^POI", ...).
inline DecodedJob decode_downloaded_graphic(const std::vector<uint8_t>& job) {
  DecodedJob d;
  const std::string text(job.begin(), job.end());
  const size_t dg = text.find("~DG");
  if (dg == std::string::npos) return d.error = "no ~DG graphic", d;
  const size_t name_end = text.find(',', dg);
  if (name_end == std::string::npos) return d.error = "bad ~DG header", d;
  const std::string name = text.substr(dg + 3, name_end - dg - 3);  // "R:LPRINT.GRF"
  std::vector<uint8_t> header(text.begin() + static_cast<long>(name_end) + 1, text.end());
  job_detail::Cursor c{header};
  long long total = 0, row_bytes = 0;
  if (!job_detail::read_number(c, ',', total) || !job_detail::read_number(c, ',', row_bytes) || row_bytes <= 0)
    return d.error = "bad ~DGR numbers", d;
  const size_t data_start = name_end + 1 + c.pos;
  const size_t data_end = text.find_first_of("^~", data_start);
  std::vector<uint8_t> bytes;
  if (!graphic_detail::expand(std::string_view(text).substr(data_start, data_end - data_start),
                              static_cast<size_t>(row_bytes), bytes, d.error))
    return d;
  if (bytes.size() != static_cast<size_t>(total)) return d.error = "~DGR byte count", d;
  d.row_bytes = static_cast<size_t>(row_bytes);
  d.rows = bytes.size() / d.row_bytes;
  job_detail::spread(d, bytes, true);

  // The format: its commands, one per "^" or "~", and the graphic's place.
  const std::string recall = "^XG" + name;
  for (size_t at = data_end; at != std::string::npos && at < text.size();) {
    const size_t next = text.find_first_of("^~", at + 1);
    std::string command = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
    if (command.rfind("^FO", 0) == 0 && next != std::string::npos && text.compare(next, recall.size(), recall) == 0) {
      std::vector<uint8_t> place(command.begin() + 3, command.end());
      place.push_back('\n');
      job_detail::Cursor pc{place};
      if (!job_detail::read_number(pc, ',', d.x) || !job_detail::read_number(pc, '\n', d.y))
        return d.error = "bad ^FO of the graphic", d;
    }
    d.lines.push_back(command);
    at = next;
  }
  if (d.x < 0) d.error = "no ^FO...^XG for the graphic";
  return d;
}

}  // namespace vorpin::testing
