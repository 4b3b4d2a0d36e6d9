// The picture of the print dialog's page preview. Platform-free.
#pragma once

struct CanvData;
struct c_Vms;

// The canvas's layers composited over white and fitted into the client size
// (not enlarged) by nearest sampling, as a new 32-bit image. Only the rows
// that the sampling takes are composited, one at a time, so a picture of
// any size gets its preview. Null when it cannot be made.
c_Vms* PrtMakePreview(CanvData* canvas, int clientWidth, int clientHeight);
