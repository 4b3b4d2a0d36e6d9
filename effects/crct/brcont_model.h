// Brightness-contrast: six slider values (brightness, contrast, saturation
// and a colour balance on red, green, blue or on cyan, magenta, yellow)
// turned into 256-entry tables, applied as three passes: tone, balance,
// saturation.
#pragma once

#include <cstdint>

#include "effects/crct/crct_data.h"

struct CanvData;
struct c_Vms;

constexpr int kBrContSliders = 6;
enum BrContSlider { kBrContBrightness = 0, kBrContContrast = 1, kBrContSaturation = 2, kBrContBalance0 = 3 };
enum BrContModel { kBrContRgb = 0, kBrContCmy = 1 };

struct BrContTables {
  uint8_t contrast[256];
  uint8_t brightness[256];
  uint8_t saturation[256];
  CrctBalance balance;
  int32_t model;
};

// 255 * (i / 255)^g with g = ln((3s + 128) / 255) / ln(128 / 255), truncated.
void BrContGammaTable(int s, uint8_t table[256]);
// The Bezier curve through (0, 0), (64, 64 - 2s), (128, 128), (192, 192 + 2s),
// (255, 255) over the identity.
void BrContContrastCurve(int s, uint8_t table[256]);
void BrContBuildTables(const int32_t sliders[kBrContSliders], int model, BrContTables* tables);

// The three passes over count pixels (weights null: full weight).
void BrContMapRow(const BrContTables& tables, uint8_t* pixels, const uint8_t* weights, int count);
// The preview: source into target (32-bit images of one size).
int BrContPreviewRender(const BrContTables& tables, c_Vms* source, c_Vms* target);
// Apply: the three passes of the executor over the current plane, each
// weighted by the masks; the record takes the tables and the modes.
int BrContApply(const BrContTables& tables, CanvData* canvas, CrctData* record);
