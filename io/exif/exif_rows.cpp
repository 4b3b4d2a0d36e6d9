// The rows of the Exif panel.
#include "io/exif/exif_rows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/str_util.h"
#include "io/exif/exif_model.h"

namespace {
// Descriptions that the panel does not list: pointers, layout and format
// details, sizes that the canvas shows anyway.
const char* const kHidden[] = {
    "Exif IFDへのポインタ", "ファイル変更日時", "画素の並び", "解像度の単位", "画像の高さ（ピクセル）",
    "画像の幅（ピクセル）", "画像の幅方向の解像度（ピクセル）", "画像の高さ方向の解像度（ピクセル）",
    "画素の位置構成", "画像圧縮モード（ビット／ピクセル）", "対応FlashPixのバージョン", "焦点面の解像度の単位",
    "焦点面の幅方向の解像度（ピクセル）", "焦点面の高さ方向の解像度（ピクセル）", "互換性IFDへのポインタ",
    "実効画像の幅（ピクセル）", "実効画像の高さ（ピクセル）", "互換性インデックス", "互換性バージョン",
    "関連画像の高さ", "関連画像の幅", "色空間情報", "コンポーネントの意味", "Exifバージョン",
    "使用したソフトウェア", nullptr};

// Texts of the panel itself.
const char kFNumber[] = "F値";
// The constants named Label are shown in the panel; the others are compared with an entry's
// description, so a change to one stops its match in AddRow.
const char kAperture[] = "絞り（APEX）";
const char kApertureLabel[] = "絞り";
const char kMaxAperture[] = "レンズの最小F値（APEX）";
const char kMaxApertureLabel[] = "レンズの最小F値";
const char kOriginal[] = "オリジナル画像の生成日時";
const char kDigitized[] = "ディジタルデータの生成日時";
const char kShotLabel[] = "撮影日時";
const char kExposureTime[] = "露出時間（秒）";
const char kExposureBias[] = "露出補正（APEX）";
const char kExposureBiasLabel[] = "露出補正";

// The longest value text of a non-rational entry that is listed.
constexpr size_t kValueTextMax = 180;

// What AddRow carries from one entry to the next; the two flags make its result depend on the
// order in which entries arrive.
struct Fill {
  std::vector<ExifPanelRow> rows;
  bool sawFNumber = false;
  bool sawOriginal = false;
};

bool Is(const std::string& text, const char* what) { return CompareNoCase(text.c_str(), what) == 0; }

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// TrimRight works in place on a C string, so the text goes through a writable, null-terminated
// copy.
std::string Trimmed(std::string text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  TrimRight(buffer.data());
  return buffer.data();
}

// Turns one entry into at most one row. It returns 1 on every path, whether the entry was listed,
// hidden or dropped.
int AddRow(c_IfdEntry* entry, void* user) {
  Fill& fill = *static_cast<Fill*>(user);
  std::string label = entry->description;
  if (label.empty()) return 1;
  for (const char* const* hidden = kHidden; *hidden; ++hidden)
    if (Is(label, *hidden)) return 1;
  if (Is(label, kFNumber)) fill.sawFNumber = true;
  // The APEX aperture is left out only if the F number came earlier, which ascending tag order
  // provides within an IFD.
  if (Is(label, kAperture) && fill.sawFNumber) return 1;
  if (Is(label, kOriginal)) fill.sawOriginal = true;
  if (Is(label, kDigitized) && fill.sawOriginal) return 1;
  // From here label may differ from the description, so the later tests read entry->description
  // instead.
  if (Is(label, kOriginal) || Is(label, kDigitized)) label = kShotLabel;

  std::string value;
  if (entry->type == kIfdRational) {
    const uint32_t num = entry->values.size() > 0 ? static_cast<uint32_t>(entry->values[0]) : 0;
    const uint32_t den = entry->values.size() > 1 ? static_cast<uint32_t>(entry->values[1]) : 0;
    if (Is(entry->description, kExposureTime)) {
      char text[64];
      // Integer division brings the numerator to 1: 10/1250 is shown as 1 / 125. A numerator of 0
      // counts as 1, so the divisor is never zero.
      std::snprintf(text, sizeof(text), "%d / %d", 1, static_cast<int>(den / (num > 1 ? num : 1)));
      value = text;
    } else {
      value = Format("%.1f  ", den ? static_cast<double>(num) / den : 0.0);
    }
  } else {
    // Longer texts lose their whole row rather than being cut.
    if (entry->valueText.size() > kValueTextMax) return 1;
    if (Is(entry->description, kExposureBias)) {
      label = kExposureBiasLabel;
      value = Format("EV %.1f", ExifParseFraction(entry->valueText.c_str()));
    } else {
      value = entry->valueText;
    }
  }
  // Works on the text made above, so a rational is already rounded to one decimal: 497/100 became
  // 5.0, and 2 ^ 2.5 gives 5.7. Text that holds no number counts as 0 and gives 1.0.
  const bool aperture = Is(entry->description, kAperture);
  if (aperture || Is(entry->description, kMaxAperture)) {
    label = aperture ? kApertureLabel : kMaxApertureLabel;
    double x = 0;
    if (std::sscanf(value.c_str(), "%lf", &x) != 1) x = 0;
    value = Format("%.1lf", ExifApexToF(x));
  }
  // The panel fills two cells per row without a bound check of its own, so this cap keeps it
  // inside its cell array.
  if (fill.rows.size() < static_cast<size_t>(kExifPanelRowMax)) fill.rows.push_back({Trimmed(label), Trimmed(value)});
  return 1;
}
}  // namespace

double ExifParseFraction(const char* text) {
  const char* slash = std::strrchr(text, '/');
  // The last slash splits the text, and atoi keeps a sign: "-1/3" gives -0.33, listed as EV -0.3.
  if (!slash || !*text) return 0;
  const std::string before(text, slash);
  const int num = std::atoi(before.c_str()), den = std::atoi(slash + 1);
  return den ? static_cast<double>(num) / den : 0;
}

double ExifApexToF(double x) { return std::pow(2.0, x / 2.0); }

std::vector<ExifPanelRow> ExifPanelRows(const uint8_t* block, size_t size) {
  Fill fill;
  c_Exif exif;
  // A block that FromBlob refuses yields an empty list, which the panel treats as having no Exif
  // data.
  if (exif.FromBlob(block, size) == 0) exif.EnumAll(AddRow, &fill);
  return fill.rows;
}
