// Fuzz target of the sticker sheet list sprint.par: the input is written as
// the file and read into the table, then the first and the last label of
// every sheet are laid out for a picture on a printer, as the sticker print
// does. Every name must end inside its field, the counts and sizes must be
// within their ranges, and no layout may overflow its arithmetic.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "io/print/prt_page.h"
#include "io/print/prt_paper.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!FuzzWriteFile("sprint.par", data, size)) return 0;
  std::memset(g_PrtPapers, 0x55, sizeof(g_PrtPapers));
  const int count = PrtLoadPaperList(FuzzFolder().c_str());
  Check(count >= 0 && count <= kPrtPaperMax);
  for (int i = count; i < kPrtPaperMax; ++i) Check(g_PrtPapers[i].name[0] == 0);
  // An A4 sheet on a 600-dpi printer.
  const PrtCaps caps = {4760, 6814, 600, 600, 4960, 7014, 100, 100};
  for (int i = 0; i < count; ++i) {
    const PrtPaper& paper = g_PrtPapers[i];
    Check(std::memchr(paper.name, 0, sizeof(paper.name)) != nullptr);
    Check(paper.across >= 0 && paper.across <= kPrtPaperMaxLabels && paper.rows >= 0 &&
          paper.rows <= kPrtPaperMaxLabels);
    Check(Finite(paper.leftMargin) && Finite(paper.topMargin) && Finite(paper.labelWidth) &&
          Finite(paper.labelHeight) && Finite(paper.pitchAcross) && Finite(paper.pitchDown));
    if (!PrtPaperHasLabels(paper)) continue;
    PrtStickerLabel(paper, caps, 0, 0, 640, 480);
    PrtStickerLabel(paper, caps, paper.rows - 1, paper.across - 1, 1, 30000);
  }
  return 0;
}
