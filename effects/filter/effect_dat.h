// The parameter files the effect dialogs write into the plug-in folder just
// before a run, named after the effect's DLL with the extension ".dat", and
// delete again after it ("Soft.dat" stays).
//
// Three kinds: a file written from scratch with little-endian int32 values;
// a copy of the folder's template "flt_.dat" (at most its first 500 bytes)
// with single bytes replaced; and "Soft.dat", its own template. A template
// shorter than an offset to replace simply lacks that byte: it is skipped.
// A missing "Soft.dat" is made from "flt_.dat".
#pragma once

#include <cstdint>

enum EffectDatKind : int32_t {
  kDatNone = 0,         // the row takes no parameter file
  kDatFresh = 1,        // int32 values from scratch
  kDatTemplate = 2,     // "flt_.dat" with bytes replaced
  kDatOwnTemplate = 3,  // the file itself with bytes replaced, kept after the run
};

constexpr int kDatTemplateMax = 500;
constexpr int kDatMaxValues = 16;
constexpr int kDatMaxBytes = 3;
constexpr char kDatTemplateName[] = "flt_.dat";

struct EffectDatPlan {
  int32_t kind;
  char name[80];
  int32_t valueCount;  // fresh
  int32_t values[kDatMaxValues];
  int32_t byteCount;  // template kinds
  int32_t offsets[kDatMaxBytes];
  int32_t bytes[kDatMaxBytes];  // each stored as its low byte
};

// The plan of row `row` of the effect dialog at level 0..4. A preview run
// scales the bumps' depth and the stained glass's border by the preview
// region's share of the plane's width (regionWidth of planeWidth). 0 with
// kind kDatNone for a blend row or a row outside the table.
int EffectDatPlanFor(int row, int level, int previewRun, int regionWidth, int planeWidth, EffectDatPlan* plan);
// The same for the camera-effect dialog (preview and Apply alike).
int CameraDatPlanFor(int row, int level, EffectDatPlan* plan);

// The file's bytes: the values (fresh) or the template's bytes with the
// planned bytes replaced where the template has them. Returns the length.
int EffectDatCompose(const EffectDatPlan& plan, const uint8_t* templ, int templLength,
                     uint8_t out[kDatTemplateMax]);

// Writes the planned file into folder (a path ending with its separator):
// 1 when a file was written, 0 when none was (no plan, no template, a file
// that cannot be created).
int EffectDatWrite(const char* folder, const EffectDatPlan& plan);
// Deletes a planned file after the run; "Soft.dat" and rows without a file
// are left alone.
void EffectDatDelete(const char* folder, const EffectDatPlan& plan);
