// The effect tables and the mixing of blend rows.
#include "effects/filter/effect_table.h"

#include "core/doc/mul_table.h"

// Each table is a list of plug-in rows closed by a sentinel, so lookups count rows instead of
// taking a length. For blend rows, a level becomes an opacity, which then weights the plug-in's
// output against the earlier pixels.
const EffectEntry g_EffectTable[kEffectRows + 1] = {
    {"ぼかし", "zk_lowp2.dll", 0},
    {"陰影", "zk_shdw.dll", 1},
    {"ハーフトーン", "zk_half.dll", 0},
    {"輪郭線", "op_edge.dll", 0},
    {"レリーフ", "op_rlf.dll", 0},
    {"水彩\t", "flt6.dll", 0},
    {"ディザ", "zk_artd.dll", 1},
    {"モザイク", "zk_mos.dll", 0},
    {"ランダム", "zk_randd.dll", 1},
    {"かきまぜ", "zk_kaki.dll", 0},
    {"でこぼこ", "flt1.dll", 0},
    {"ガラス", "flt7.dll", 0},
    {"パステル", "flt8.dll", 0},
    {"素焼き", "flt9.dll", 0},
    {"ステンドグラス", "flt10.dll", 0},
    {"ぶれ", "flt12.dll", 0},
    {"網点", "flt13.dll", 0},
    {"点描", "flt14.dll", 0},
    {"にじみ", "flt15.dll", 0},
    {"ゴールド", "metal2.dll", 1},
    {"-", "-", 0},
};

const EffectEntry g_CameraEffectTable[kCameraRows + 1] = {
    {"ネガ反転", "zk_rev.dll", 0},
    {"ソフトフォーカス", "soft.dll", 0},
    {"セピア", "zk_sep.dll", 1},
    {"ハイライト", "flt2.dll", 0},
    {"ソラリゼーション", "zk_solr.dll", 0},
    {"白黒写真", "zk_mono_.dll", 0},
    {"-", "-", 0},
};

// The scan has no other bound, so a table lacking the "-" row would be read past its end.
int EffectTableRows(const EffectEntry* table) {
  int n = 0;
  while (table[n].title[0] != '-') ++n;
  return n;
}

// The end row is refused too: row 20 of g_EffectTable gives null.
const EffectEntry* EffectTableRow(const EffectEntry* table, int row) {
  if (row < 0 || row >= EffectTableRows(table)) return nullptr;
  return &table[row];
}

// Level 0 gives 51, level 2 gives 153 and level 4 gives 255.
int EffectBlendOpacity(int level) { return (level + 1) * 255 / 5; }

void EffectBlendBytes(uint8_t* result, const uint8_t* before, uint64_t count, int opacity) {
  // Clamped first because opacity indexes MulTable below.
  if (opacity < 0) opacity = 0;
  if (opacity > 255) opacity = 255;
  const uint8_t* keep = MulTable[255 - opacity];
  const uint8_t* take = MulTable[opacity];
  for (uint64_t i = 0; i < count; ++i) {
    // Summed as int so that a total above 255 is capped, not wrapped.
    const int v = keep[before[i]] + take[result[i]];
    result[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}
