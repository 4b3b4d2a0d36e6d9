// The names under which the dialogs and pages show a layer's planes.
#pragma once

// "画像" for the colour plane, "透明色" for the alpha plane, "アルファ1",
// "アルファ2", ... for the mask planes from plane 2 on.
void PlaneChoiceName(int plane, char* out, int capacity);
