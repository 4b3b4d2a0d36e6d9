// The one source behind the source manager: a colour-chart scanner. It
// follows the TWAIN states of a source (4 open, 5 enabled, 6 an image
// ready, 7 transferring), shows its own small window for the size,
// resolution and colour of the chart, reports its events through the
// program's message loop and transfers in buffered memory strips.
#pragma once

#include "io/scan/twain_abi.h"

// The source's identity as the manager lists it.
void ChartSourceIdentity(TW_IDENTITY* id);
// Opens the source for the application (state 4); the manager gives the Id.
TW_UINT16 ChartSourceOpen(const TW_IDENTITY& app, TW_UINT32 id);
// Closes it; refused (TWCC_SEQERROR) unless it is open and not enabled.
TW_UINT16 ChartSourceClose();
// 0 when closed, else the state 4..7.
int ChartSourceState();
// The source's own triplets, for an application whose source it is.
TW_UINT16 ChartSourceEntry(TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
// The condition of the last call.
TW_UINT16 ChartSourceCondition();
