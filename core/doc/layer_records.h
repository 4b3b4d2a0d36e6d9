// Record helpers shared by the layer operations.
#pragma once

struct CanvData;
struct PlaneData;

// "レイヤー<n>" with the smallest n >= 1 that no existing layer's name equals
// (ignoring case), into kPlaneNameBytes bytes.
void LayerUniqueName(const CanvData* canvas, char* name);
// Frees the plane's images and cached bitmap; the record keeps the rest.
void PlaneFreeImages(PlaneData* plane);
// The 8 records of layer source copied into slot, without their images.
void CanvCopyLayerRecords(CanvData* canvas, int slot, int source);
