// The selection manager, the selection commands and the selection and shape
// tools, with the bezier drafts.
#pragma once

#include <cstdint>

#include "core/model/sel_mask_row.h"
#include "core/model/sel_records.h"
#include "tools/select/bezier_draft.h"
#include "tools/select/bezier_fit.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_bezier.h"
#include "tools/select/sel_box.h"
#include "tools/select/sel_commands.h"
#include "tools/select/edge_snap.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_ellipse.h"
#include "tools/select/sel_layer.h"
#include "tools/select/sel_line.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"
#include "tools/select/sel_pline.h"
#include "tools/select/sel_poly.h"
#include "tools/select/sel_wand.h"
#include "tools/select/sel_wire.h"

