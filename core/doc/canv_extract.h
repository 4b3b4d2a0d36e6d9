// The selection of the current layer cut out as a colour image with its
// alpha.
#pragma once

struct CanvData;
struct c_Vms;

// New images of the current plane over the committed selection's box (the
// whole canvas for no selection and for the whole-canvas kinds): a 24-bit
// colour image (pixels outside the layer 0) and an 8-bit alpha image, the
// layer's effective alpha weighed by the selection mask. Both outputs are
// null unless the current plane is a colour plane.
void CanvExtractSel(CanvData* canvas, c_Vms** colour, c_Vms** alpha);
// The same over an inclusive rectangle. Both outputs null for an empty
// rectangle; the alpha output alone null when its image cannot be made.
void CanvExtractRect(CanvData* canvas, int x0, int y0, int x1, int y1, c_Vms** colour, c_Vms** alpha);
