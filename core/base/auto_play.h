// Declining the shell's automatic playing of inserted media (Windows). The
// shell asks the foreground window with the registered message
// "QueryCancelAutoPlay"; a window that answers 1 cancels the playing. The
// user's own Explorer policy is never changed.
#pragma once

// Registers the message and keeps its id.
void AutoPlayDisable();
// 1 when message is the registered "QueryCancelAutoPlay" message (and it
// was registered), else 0.
int IsAutoPlayMessage(unsigned int message);
// Nothing to put back: AutoPlayDisable changes no setting.
void AutoPlayRestore();
