// The picture a label job packs to 1 bit: a decoded picture, or a plain
// PNG's rows still filtered, which the packing unfilters one row at a time
// (no full-size copy of the picture is made on the way), and whether the
// label prints it turned a quarter clockwise (the turn is made on the
// 1-bit rows). A view: the pixels it refers to outlive it.
#pragma once

#include <cstdint>
#include <variant>

#include "printing/png/picture.h"
#include "printing/png/plain_png.h"
#include "printing/png/png_read.h"

namespace vorpin {

struct LabelPicture {
  const Picture* decoded = nullptr;       // set, or
  const FilteredPng* filtered = nullptr;  // this one
  bool turned = false;

  LabelPicture(const Picture& picture, bool turn = false) : decoded(&picture), turned(turn) {}
  LabelPicture(const FilteredPng& png, bool turn = false) : filtered(&png), turned(turn) {}
  LabelPicture(const PictureRows& rows, bool turn = false)
      : decoded(std::get_if<Picture>(&rows)), filtered(std::get_if<FilteredPng>(&rows)), turned(turn) {}

  // Width and height of the picture as printed, after the turn.
  uint32_t width() const { return turned ? source_height() : source_width(); }
  uint32_t height() const { return turned ? source_width() : source_height(); }

  uint32_t source_width() const { return decoded ? decoded->width : filtered->width; }
  uint32_t source_height() const { return decoded ? decoded->height : filtered->height; }
};

}  // namespace vorpin
