// Reads the device streams of two label printer families back into the dots
// of each printed page. Written from the streams' documented commands, apart
// from the program and the drivers: it shares no code with either.
//
//   LabelWriter  ESC commands and one raster line per dot row, top first:
//                SYN + raw bytes, or ETB + runs (high bit the colour, low
//                7 bits + 1 the length); ESC B dot tab, ESC D bytes a line,
//                ESC L label length, ESC f 1 n blank lines, ESC E / ESC G
//                end a label.
//   QL, P-touch  ESC @, ESC i set-up commands, M compression (2: PackBits),
//                g/G raster lines from the far edge of the tape (90 bytes
//                on a QL's head, 16 on a P-touch's), Z a blank line, FF /
//                SUB end a page; ESC i d the feed margin in dots above the
//                first line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vorpin::testing {

// One printed page: `dots` holds width * height values, 1 prints.
struct PrintedPage {
  int width = 0, height = 0;
  int top = 0;  // blank dot rows the printer feeds before the first line
  std::vector<uint8_t> dots;

  bool dot(int x, int y) const { return dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0; }
  // Appends a dot row; a row wider than the page so far widens it (blank
  // rows may come before the stream says how wide a line is).
  void add_line(const std::vector<uint8_t>& line) {
    const int w = static_cast<int>(line.size());
    if (w > width) {
      std::vector<uint8_t> wider(static_cast<size_t>(w) * static_cast<size_t>(height), 0);
      for (int y = 0; y < height; ++y)
        std::copy_n(dots.begin() + static_cast<long>(y) * width, width, wider.begin() + static_cast<long>(y) * w);
      dots = std::move(wider);
      width = w;
    }
    std::vector<uint8_t> row(line);
    row.resize(static_cast<size_t>(width), 0);
    dots.insert(dots.end(), row.begin(), row.end());
    ++height;
  }
};

struct DecodedStream {
  std::string error;  // empty when the stream read cleanly
  std::vector<PrintedPage> pages;
};

namespace stream_detail {

// The bits of bytes as dots, most significant bit first.
inline std::vector<uint8_t> bits_of(const uint8_t* bytes, size_t n) {
  std::vector<uint8_t> dots;
  dots.reserve(n * 8);
  for (size_t i = 0; i < n; ++i)
    for (int b = 7; b >= 0; --b) dots.push_back((bytes[i] >> b) & 1);
  return dots;
}

}  // namespace stream_detail

// A LabelWriter stream. A page is a label: its lines from the first line
// after the previous label's end up to ESC E or ESC G; an end with no line
// before it (ESC E right after ESC G) ends nothing.
inline DecodedStream decode_labelwriter(const std::vector<uint8_t>& s) {
  using stream_detail::bits_of;
  constexpr uint8_t ESC = 0x1b, SYN = 0x16, ETB = 0x17;
  DecodedStream d;
  PrintedPage page;
  bool started = false;
  size_t dot_tab = 0, line_bytes = 0;
  auto line_width = [&] { return (dot_tab + line_bytes) * 8; };
  auto end_page = [&] {
    if (started) d.pages.push_back(std::move(page));
    page = PrintedPage{};
    started = false;
  };
  size_t i = 0;
  auto need = [&](size_t n) { return s.size() - i >= n; };
  while (i < s.size()) {
    const uint8_t c = s[i];
    if (c == SYN || c == ETB) {
      ++i;
      std::vector<uint8_t> line(dot_tab * 8, 0);
      if (c == SYN) {
        if (!need(line_bytes)) return d.error = "short raw line", d;
        const auto bits = bits_of(&s[i], line_bytes);
        line.insert(line.end(), bits.begin(), bits.end());
        i += line_bytes;
      } else {
        while (line.size() < line_width()) {
          if (!need(1)) return d.error = "short run line", d;
          line.insert(line.end(), static_cast<size_t>((s[i] & 0x7f) + 1), static_cast<uint8_t>(s[i] >> 7));
          ++i;
        }
        if (line.size() != line_width()) return d.error = "runs overfill a line", d;
      }
      page.add_line(line);
      started = true;
      continue;
    }
    if (c != ESC || !need(2)) return d.error = "unknown byte " + std::to_string(c) + " at " + std::to_string(i), d;
    const uint8_t cmd = s[i + 1];
    switch (cmd) {
      case ESC:  // synchronising ESC bytes ahead of a command
        ++i;
        break;
      case '@': case 'e': case 'h': case 'i': case 'c': case 'g': case 'y': case 'z': case 'A':
        i += 2;
        break;
      case 'E': case 'G':
        i += 2;
        end_page();
        break;
      case 'B': case 'D': case 'q': case 'M':
        if (!need(3)) return d.error = "short ESC command", d;
        if (cmd == 'B') dot_tab = s[i + 2];
        if (cmd == 'D') line_bytes = s[i + 2];
        i += 3;
        break;
      case 'Q': case 'L':
        if (!need(4)) return d.error = "short ESC command", d;
        i += 4;
        break;
      case 'f': {
        if (!need(4)) return d.error = "short ESC f", d;
        const std::vector<uint8_t> blank(line_width(), 0);
        for (int n = 0; n < s[i + 3]; ++n) page.add_line(blank);
        started = true;
        i += 4;
        break;
      }
      default:
        return d.error = "unknown ESC " + std::to_string(cmd) + " at " + std::to_string(i), d;
    }
  }
  if (started) d.error = "a label without its end";
  return d;
}

// A QL or P-touch raster stream of lines of `line_bytes` (the head's
// width). Each line is turned end for end, so that dot 0 is at the tape's
// near edge as the label is seen printed.
inline DecodedStream decode_brother_raster(const std::vector<uint8_t>& s, size_t line_bytes) {
  using stream_detail::bits_of;
  constexpr uint8_t ESC = 0x1b, FF = 0x0c, SUB = 0x1a;
  DecodedStream d;
  PrintedPage page;
  bool started = false;
  int compression = 0, feed_margin = 0;
  size_t i = 0;
  auto need = [&](size_t n) { return s.size() - i >= n; };
  auto add = [&](const std::vector<uint8_t>& bytes) {
    auto dots = bits_of(bytes.data(), bytes.size());
    dots.resize(line_bytes * 8, 0);
    page.add_line(std::vector<uint8_t>(dots.rbegin(), dots.rend()));
    started = true;
  };
  // Leading zero bytes clear the printer's buffer.
  while (i < s.size() && s[i] == 0) ++i;
  while (i < s.size()) {
    const uint8_t c = s[i];
    if (c == ESC) {
      if (!need(2)) return d.error = "short ESC", d;
      if (s[i + 1] == '@') {
        i += 2;
        continue;
      }
      if (s[i + 1] != 'i' || !need(3)) return d.error = "unknown ESC at " + std::to_string(i), d;
      const uint8_t cmd = s[i + 2];
      size_t args = 0;
      switch (cmd) {
        case 'a': case 'M': case 'A': case 'K': case 'R': case 'k': args = 1; break;
        case 'd': args = 2; break;
        case 'z': args = 10; break;
        case 'U': args = 15; break;
        case 'c': args = 5; break;
        case 'S': args = 0; break;
        default: return d.error = "unknown ESC i " + std::to_string(cmd), d;
      }
      if (!need(3 + args)) return d.error = "short ESC i", d;
      if (cmd == 'd') feed_margin = s[i + 3] + 256 * s[i + 4];
      i += 3 + args;
      continue;
    }
    if (c == 'M') {
      if (!need(2)) return d.error = "short M", d;
      compression = s[i + 1];
      i += 2;
      continue;
    }
    if (c == 'g' || c == 'G') {
      if (!need(3)) return d.error = "short raster line", d;
      const size_t n = c == 'g' ? (s[i + 1] * 256u + s[i + 2]) : (s[i + 1] + 256u * s[i + 2]);
      i += 3;
      if (!need(n)) return d.error = "short raster data", d;
      std::vector<uint8_t> bytes;
      if (compression == 2) {
        for (size_t k = i; k < i + n;) {
          const uint8_t count = s[k++];
          if (count < 128) {
            if (k + count + 1 > i + n) return d.error = "PackBits copy past the line", d;
            bytes.insert(bytes.end(), s.begin() + static_cast<long>(k), s.begin() + static_cast<long>(k + count + 1));
            k += count + 1;
          } else if (count > 128) {
            if (k >= i + n) return d.error = "PackBits repeat past the line", d;
            bytes.insert(bytes.end(), static_cast<size_t>(257 - count), s[k++]);
          }
        }
      } else {
        bytes.assign(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(i + n));
      }
      if (bytes.size() > line_bytes) return d.error = "raster line longer than the head", d;
      add(bytes);
      i += n;
      continue;
    }
    if (c == 'Z') {
      add({});
      ++i;
      continue;
    }
    if (c == FF || c == SUB) {
      page.top = feed_margin;
      if (started) d.pages.push_back(std::move(page));
      page = PrintedPage{};
      started = false;
      ++i;
      continue;
    }
    return d.error = "unknown byte " + std::to_string(c) + " at " + std::to_string(i), d;
  }
  if (started) d.error = "a page without its end";
  return d;
}

// A QL's stream: 720 dots a line, 300 dpi.
inline DecodedStream decode_ql(const std::vector<uint8_t>& s) { return decode_brother_raster(s, 90); }

// A P-touch tape printer's stream (PT-P700): 128 dots a line, 180 dpi.
inline DecodedStream decode_ptouch(const std::vector<uint8_t>& s) { return decode_brother_raster(s, 16); }

}  // namespace vorpin::testing
