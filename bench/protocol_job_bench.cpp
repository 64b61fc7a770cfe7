// From a PNG data URL of a 100 x 150 mm label to job bytes, at 203, 300 and
// 600 dpi, per language, with the share spent decoding the picture (base64
// and the inflate into filtered rows; unfiltering, thresholding and packing
// are the build's); the ZPL road's steps one by one; a plain libpng
// decode-and-threshold loop as the reference for the decode's own cost; and
// the floor of any decode, libdeflate inflating the picture's IDAT data
// alone, with the ratio of the ZPL road, straight and turned a quarter, to
// it (the three taking turns). First, the time and peak memory of two
// small pictures that declare gigabytes, and the time of one whose zlib
// stream ends early. Prints figures; not a test.
//
//   protocol_job_bench [repeats]   (default 9)
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"
#include "printing/picture_text.h"
#include "printing/png/png_read.h"
#include "printing/png/png_write.h"
#include "printing/protocol/job_text.h"
#include "printing/protocol/label_jobs.h"
#include "printing/protocol/mono_bitmap.h"

namespace {

using namespace vorpin;
using Clock = std::chrono::steady_clock;

constexpr double kLabelWidthMm = 100;
constexpr double kLabelHeightMm = 150;

// A label as the print dialog renders it: opaque white RGBA with text-like
// blocks, a barcode, a square code and anti-aliased edges.
Picture render_label(uint32_t w, uint32_t h) {
  Picture p{w, h, PixelLayout::rgba, 8, std::vector<uint8_t>(size_t{w} * h * 4, 255)};
  std::mt19937 rng(42);
  const auto fill = [&](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint8_t v) {
    for (uint32_t y = y0; y < std::min(y1, h); ++y)
      for (uint32_t x = x0; x < std::min(x1, w); ++x) {
        uint8_t* px = &p.samples[(size_t{y} * w + x) * 4];
        px[0] = px[1] = px[2] = v;
      }
  };
  const uint32_t unit = std::max<uint32_t>(1, w / 200);  // about half a millimetre
  // Lines of "text": words of glyph-sized blocks with grey edges.
  for (uint32_t line = 0; line < 12; ++line) {
    const uint32_t y = h / 20 + line * 6 * unit;
    uint32_t x = w / 20;
    while (x < w * 9 / 10) {
      const uint32_t glyph = unit * (2 + rng() % 3);
      fill(x, y, x + glyph, y + 4 * unit, 0);
      fill(x + glyph, y, x + glyph + 1, y + 4 * unit, 128);
      x += glyph + unit + (rng() % 6 == 0 ? 3 * unit : 0);
    }
  }
  // A barcode across the middle.
  for (uint32_t x = w / 10; x < w * 9 / 10;) {
    const uint32_t bar = unit * (1 + rng() % 4);
    if (rng() % 2) fill(x, h / 2, x + bar, h / 2 + h / 8, 0);
    x += bar;
  }
  // A square code near the bottom.
  const uint32_t module = 2 * unit;
  for (uint32_t my = 0; my < 33; ++my)
    for (uint32_t mx = 0; mx < 33; ++mx)
      if (rng() % 2) fill(w / 10 + mx * module, h * 3 / 4 + my * module, w / 10 + (mx + 1) * module,
                          h * 3 / 4 + (my + 1) * module, 0);
  return p;
}

// Median milliseconds of `repeats` runs of each task, the tasks taking
// turns, so that a machine loaded by others weighs on each alike.
std::vector<double> interleaved_median_ms(int repeats, const std::vector<std::function<void()>>& tasks) {
  std::vector<std::vector<double>> ms(tasks.size());
  for (int i = 0; i < repeats; ++i) {
    for (size_t t = 0; t < tasks.size(); ++t) {
      const auto start = Clock::now();
      tasks[t]();
      ms[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  std::vector<double> medians;
  for (auto& m : ms) {
    std::sort(m.begin(), m.end());
    medians.push_back(m[m.size() / 2]);
  }
  return medians;
}

// Median milliseconds of `repeats` runs.
double median_ms(int repeats, const std::function<void()>& run) { return interleaved_median_ms(repeats, {run})[0]; }

// The reference: libpng straight into 8-bit RGBA rows, then the grey
// formula and 1-bit packing in one loop.
size_t plain_decode_and_threshold(const std::vector<uint8_t>& png_bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png_bytes.data(), png_bytes.size())) return 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return 0;
  const size_t w = image.width, h = image.height, row_bytes = (w + 7) / 8;
  std::vector<uint8_t> bits(row_bytes * h, 0);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* src = rgba.data() + y * w * 4;
    uint8_t* dst = bits.data() + y * row_bytes;
    for (size_t x = 0; x < w; ++x, src += 4) {
      const unsigned grey = (1063u * src[0] + 3576u * src[1] + 361u * src[2]) / 5000u;
      if (grey >= 128) dst[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
  return bits.size();
}

// The floor: the PNG's IDAT data joined and inflated by libdeflate into the
// filtered rows, nothing else. Their buffer is not cleared first (the road's
// is not either): at 600 dpi clearing 33 MB would cost the floor more than
// the road. Returns the bytes inflated.
size_t libdeflate_floor(const std::vector<uint8_t>& png, size_t filtered_size) {
  std::vector<uint8_t> stream;
  for (size_t pos = 8; pos + 12 <= png.size();) {
    const size_t length = (size_t{png[pos]} << 24) | (size_t{png[pos + 1]} << 16) | (size_t{png[pos + 2]} << 8) | png[pos + 3];
    if (std::equal(png.begin() + pos + 4, png.begin() + pos + 8, "IDAT")) {
      stream.insert(stream.end(), png.begin() + pos + 8, png.begin() + pos + 8 + length);
    }
    pos += 12 + length;
  }
  const auto rows = std::make_unique_for_overwrite<uint8_t[]>(filtered_size);
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  size_t produced = 0;
  libdeflate_zlib_decompress(inflater, stream.data(), stream.size(), rows.get(), filtered_size, &produced);
  libdeflate_free_decompressor(inflater);
  return produced;
}

using Builder = Result<JobBytes> (*)(const LabelJobRequest&);

// The benchmark's label at a resolution: no offsets, medium depth, one copy.
LabelJobRequest label_job(const LabelPicture& picture, int32_t dpi) {
  return {.picture = picture,
          .label_width_mm = kLabelWidthMm,
          .label_height_mm = kLabelHeightMm,
          .offset_x_mm = 0,
          .offset_y_mm = 0,
          .dpi = dpi,
          .print_depth = 12,
          .copies = 1};
}

}  // namespace

// The largest address space the process has had, in KiB (VmPeak).
size_t peak_kib() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  size_t kib = 0;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmPeak: %zu kB", &kib) == 1) break;
  }
  std::fclose(status);
  return kib;
}

// A PNG signature and an IHDR chunk of the given size, with an empty IDAT.
std::string header_only_png_url(uint32_t width, uint32_t height, uint8_t depth, uint8_t color_type) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const auto chunk = [&](const char* type, std::vector<uint8_t> data) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(data.size() >> s));
    png.insert(png.end(), body.begin(), body.end());
    uint32_t crc = 0xFFFFFFFFu;  // CRC-32 of the chunk's type and data
    for (uint8_t b : body) {
      crc ^= b;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(crc >> s));
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {depth, color_type, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", {});
  return vorpin::png_data_url(png);
}

// Small pictures that declare gigabytes: the reply, its time and how far
// the process's peak address space grew. Run first, before anything else
// has raised the peak.
void report_hostile_pictures() {
  const struct {
    const char* name;
    std::string url;
  } cases[] = {
      {"45-byte PNG, iTXt chunk declaring 1.4 GB",
       "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVf////mlUWHRrAAAA"},
      {"2^28 x 1 px, 16-bit RGBA (2 GiB a row)", header_only_png_url(1u << 28, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA)},
  };
  std::printf("Small pictures that declare gigabytes\n");
  for (const auto& c : cases) {
    const size_t before = peak_kib();
    const auto start = Clock::now();
    auto r = vorpin::decode_image_data(c.url);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("  %-42s %8.3f ms, peak +%zu KiB: %s\n", c.name, ms, peak_kib() - before,
                r ? "decoded" : r.error().c_str());
  }
  // A stream that ends early in a block whose code reads zero bits as a
  // literal, on the raw road (rows left filtered), beside a control file.
  const std::string short_stream =
      "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAQAAAAB/0CAYAAADyVtLVAAAAoElEQVR4Ae3gAZAkSZIkSUZEREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREREQEBAAAAAAAAAAAAAAAAAAAACIiIiIiXLl/RAAAAABJRU5ErkJggg==";
  for (const auto& [name, url] : {std::pair{"short stream, 217 B PNG of 16384 x 8180", short_stream},
                                  std::pair{"  control: the same size, no image data", header_only_png_url(16384, 8180, 8, PNG_COLOR_TYPE_RGB_ALPHA)}}) {
    const auto start = Clock::now();
    auto r = vorpin::decode_image_rows(url);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("  %-42s %8.3f ms on the raw road: %s\n", name, ms, r ? "decoded" : r.error().c_str());
  }
  std::printf("\n");
}

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  report_hostile_pictures();
  const struct {
    const char* name;
    Builder build;
  } languages[] = {{"EPL", build_epl}, {"ZPL", build_zpl}, {"CPCL", build_cpcl}, {"TSPL", build_tspl}};

  std::printf("100 x 150 mm label, RGBA PNG data URL -> job bytes; median of %d runs\n\n", repeats);
  std::printf("%-5s %-11s %-9s %-8s | %-5s %10s %10s %10s %8s %12s\n", "dpi", "pixels", "PNG KiB", "URL KiB",
              "lang", "total ms", "decode ms", "build ms", "decode%", "job KiB");
  for (const int32_t dpi : {203, 300, 600}) {
    const auto w = static_cast<uint32_t>(mm_to_dots(kLabelWidthMm, dpi));
    const auto h = static_cast<uint32_t>(mm_to_dots(kLabelHeightMm, dpi));
    const Picture label = render_label(w, h);
    const std::vector<uint8_t> png = encode_png(label).value();
    const std::string url = png_data_url(png);

    char pixels[32];
    std::snprintf(pixels, sizeof pixels, "%ux%u", w, h);
    for (const auto& lang : languages) {
      // Each run times its own decode and build; the run of median total is shown.
      struct Run {
        double decode_ms, build_ms;
      };
      std::vector<Run> runs;
      size_t job_size = 0;
      for (int i = 0; i < repeats; ++i) {
        const auto t0 = Clock::now();
        auto rows = decode_image_rows(url);
        const auto t1 = Clock::now();
        auto job = lang.build(label_job(rows.value(), dpi));
        const auto t2 = Clock::now();
        job_size = job.value().size();
        runs.push_back({std::chrono::duration<double, std::milli>(t1 - t0).count(),
                        std::chrono::duration<double, std::milli>(t2 - t1).count()});
      }
      std::sort(runs.begin(), runs.end(),
                [](const Run& a, const Run& b) { return a.decode_ms + a.build_ms < b.decode_ms + b.build_ms; });
      const Run& r = runs[runs.size() / 2];
      const double total_ms = r.decode_ms + r.build_ms;
      std::printf("%-5d %-11s %-9.0f %-8.0f | %-5s %10.2f %10.2f %10.2f %7.0f%% %12.0f\n", dpi, pixels,
                  png.size() / 1024.0, url.size() / 1024.0, lang.name, total_ms, r.decode_ms, r.build_ms,
                  100.0 * r.decode_ms / total_ms, job_size / 1024.0);
    }
    // The steps of the ZPL road one by one, then the whole road beside the floor.
    const std::string_view payload = std::string_view(url).substr(url.find(',') + 1);
    const double base64_ms = median_ms(repeats, [&] { (void)decode_base64(payload).ok(); });
    const double rows_ms = median_ms(repeats, [&] { (void)decode_picture_rows(png).ok(); });
    const double png_ms = median_ms(repeats, [&] { (void)decode_picture(png).ok(); });
    const auto rows = decode_picture_rows(png);
    const double pack_ms = median_ms(repeats, [&] { (void)pack_label_picture(rows.value(), 128, true); });
    const double zpl_build_ms = median_ms(repeats, [&] { (void)build_zpl(label_job(rows.value(), dpi)).ok(); });
    const double reference_ms = median_ms(repeats, [&] { (void)plain_decode_and_threshold(png); });
    // The floor and the road straight and turned take turns.
    const std::vector<double> road_ms = interleaved_median_ms(
        repeats, {[&] { (void)libdeflate_floor(png, (size_t{w} * 4 + 1) * h); },
                  [&] {
                    auto picture = decode_image_rows(url);
                    (void)build_zpl(label_job(picture.value(), dpi)).ok();
                  },
                  [&] {
                    auto picture = decode_image_rows(url);
                    (void)build_zpl(label_job(LabelPicture(picture.value(), true), dpi)).ok();
                  }});
    const double floor_ms = road_ms[0], zpl_ms = road_ms[1], zpl_turned_ms = road_ms[2];
    const double epl_ms = median_ms(repeats, [&] {
      auto picture = decode_picture_rows(png);
      (void)build_epl(label_job(picture.value(), dpi)).ok();
    });
    std::printf("%-5d %-11s   ZPL steps: base64 %.2f ms, PNG to filtered rows %.2f ms (to a whole picture %.2f ms); "
                "build %.2f ms, of it unfilter + threshold + pack %.2f ms\n",
                dpi, pixels, base64_ms, rows_ms, png_ms, zpl_build_ms, pack_ms);
    std::printf("%-5d %-11s   reference libpng decode + threshold %.2f ms (EPL road / reference: %.2f)\n", dpi,
                pixels, reference_ms, epl_ms / reference_ms);
    std::printf("%-5d %-11s   floor: libdeflate inflate alone, into a buffer not cleared %.2f ms; data URL -> ZPL bytes %.2f ms, "
                "ratio %.2f; turned a quarter %.2f ms, ratio %.2f\n\n",
                dpi, pixels, floor_ms, zpl_ms, zpl_ms / floor_ms, zpl_turned_ms, zpl_turned_ms / floor_ms);
  }
  return 0;
}
