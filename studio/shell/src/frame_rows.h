// The rows of the main frame's ChildClick: the step tabs and the buttons. Each returns the
// click's result.
#pragma once

class CMainFrame;

int ClickStepTab(CMainFrame& frame, int page);
int ClickDialogTab(CMainFrame& frame, int page);
// Runs the row of a main-window child that is not a tab.
int ClickFrameButton(CMainFrame& frame, int row);
int CopyPicture(CMainFrame& frame);
