// Exit asked by the "Exit" child or the system menu.
#pragma once

class CMainFrame;

// 1 when the studio shut down; 0 when it keeps running (a question cancelled, or the changed
// work not stored).
int ConfirmExit(CMainFrame* frame);
