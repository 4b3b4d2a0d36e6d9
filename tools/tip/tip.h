// The brush tip.
//
// STAND-IN until the brush tips are written (tip_stand_in.cpp): nothing is
// built, and the tip is the smallest one.
#pragma once

#include <cstdint>

void PenTipBuild(int reload, int startUp);
void PenTipFree();
int32_t PenTipSize();
