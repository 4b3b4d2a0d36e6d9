// Printing a picture without a printer: the pixels of every band that the
// banded renderer hands the printer (a 3,000 by 2,000 canvas enlarged to
// 250 by 167 mm at 600 dpi, and a 6,000 by 4,000 one shrunk to 100 by 67 mm),
// the picture rows of the driver's stretching, and the print dialog's
// preview picture. Target megapixels per second, and seconds.
#include <cstdint>
#include <cstdio>

#include "bench/bench_canvas.h"
#include "bench/bench_util.h"
#include "core/dib/dib_rec.h"
#include "core/vms/vms.h"
#include "io/print/prt_bands.h"
#include "io/print/prt_preview.h"

namespace {

// Megapixels of target per second for a tw x th print of the canvas.
double Bands(CanvData* canvas, int tw, int th) {
  c_PrtSource source(canvas, nullptr);
  c_PrtColumns columns(source.Width(), tw);
  DibRec* band = g_DibRec.Create(tw, kPrtBandRows, 32);
  if (!source.Ok() || !columns.Ok() || !band) return 0;
  Stopwatch watch;
  for (int first = 0; first < th; first += kPrtBandRows) {
    if (PrtBandHeight(th, first) != band->height) {
      g_DibRec.Free(&band);
      band = g_DibRec.Create(tw, PrtBandHeight(th, first), 32);
    }
    PrtFillBilinearBand(source, columns, th, first, kPrtChannelRgb, band);
  }
  const double seconds = watch.Seconds();
  g_DibRec.Free(&band);
  return double(tw) * th / 1e6 / seconds;
}

// Megapixels of picture per second in the stretching renderer's bands.
double SourceBands(CanvData* canvas) {
  c_PrtSource source(canvas, nullptr);
  DibRec* band = g_DibRec.Create(source.Width(), kPrtBandRows, 32);
  if (!source.Ok() || !band) return 0;
  const int h = source.Height();
  Stopwatch watch;
  for (int first = 0; first + kPrtBandRows <= h; first += kPrtBandRows) PrtFillSourceBand(source, first, 0, band);
  const double seconds = watch.Seconds();
  g_DibRec.Free(&band);
  return double(source.Width()) * (h / kPrtBandRows * kPrtBandRows) / 1e6 / seconds;
}

}  // namespace

int main() {
  CanvData* small = BenchNewCanvas(3000, 2000);
  if (!small || !BenchAddLayers(small, 2)) {
    std::fprintf(stderr, "cannot create the 3000 x 2000 canvas\n");
    return 1;
  }
  Report("print_bands_enlarge_mpxs", Bands(small, 5905, 3937));
  BenchFreeCanvas(small);

  CanvData* large = BenchNewCanvas(6000, 4000);
  if (!large || !BenchAddLayers(large, 2)) {
    std::fprintf(stderr, "cannot create the 6000 x 4000 canvas\n");
    return 1;
  }
  Report("print_bands_shrink_mpxs", Bands(large, 2362, 1575));
  Report("print_stretch_rows_mpxs", SourceBands(large));
  Stopwatch watch;
  c_Vms* preview = PrtMakePreview(large, 302, 462);
  Report("print_preview_s", watch.Seconds());
  g_Vms.VmsFree(&preview);
  Report("peak_working_set_mb", PeakWorkingSetMb());
  BenchFreeCanvas(large);
  return 0;
}
