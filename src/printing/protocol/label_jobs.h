// The four label-printer job builders, one language each (epl.cpp, zpl.cpp,
// cpcl.cpp, tspl.cpp). Each reduces the picture to grey, packs it to 1 bit
// with its language's threshold and bit meaning, places it one pixel per dot
// at the offsets, and writes its command lines around it.
//
// The request, the same for all four: the label picture (turned when the
// print asks for it, see label_picture.h); label width and height and the
// picture's offsets from the label's left and top edges, in millimetres;
// the printer's dots per inch; the page's print depth (7 low, 12 medium,
// 15 high); the number of copies. Out-of-range values never fail: dots
// saturate, offsets below 0 become 0, copies below 1 become 1, label sizes
// are raised to each language's floor. Only build_tspl fails, with
// "Invalid image size", for a picture 0 pixels wide or high.
#pragma once

#include <cstdint>

#include "printing/protocol/job_text.h"
#include "printing/protocol/label_picture.h"
#include "base/result.h"

namespace vorpin {

// One label job: the picture and where and how it prints.
struct LabelJobRequest {
  LabelPicture picture;
  double label_width_mm = 0;
  double label_height_mm = 0;
  double offset_x_mm = 0;
  double offset_y_mm = 0;
  int32_t dpi = 0;
  int32_t print_depth = 0;
  int32_t copies = 1;
};

Result<JobBytes> build_epl(const LabelJobRequest& request);
Result<JobBytes> build_zpl(const LabelJobRequest& request);
Result<JobBytes> build_cpcl(const LabelJobRequest& request);
Result<JobBytes> build_tspl(const LabelJobRequest& request);

}  // namespace vorpin
