// The rows of the main frame's ChildClick: the step tabs and the buttons. Each returns the
// click's result.
#pragma once

class CMainFrame;

int ClickStepTab(CMainFrame& frame, int page);
int ClickDialogTab(CMainFrame& frame, int page);
// Runs the row of a main-window child that is not a tab.
int ClickFrameButton(CMainFrame& frame, int row);
int CopyPicture(CMainFrame& frame);
// Entries of the page browser's selected group; the text step reads group 1 of its gallery.
int SelectedGroupEntries(CMainFrame& frame, int page);
