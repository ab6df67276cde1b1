// The studio's main window opened and shown headless in the build's program folder, for the
// benchmarks that time whole studio actions.
#pragma once

class CMainFrame;

// Points the studio at the program folder (headless display, current directory, folder and ini
// paths) and loads its resources.
void EnterStudioProgramFolder();
// EnterStudioProgramFolder, then the main window opened with its pending messages handled; null
// when the window does not open.
CMainFrame* OpenShownStudio();
// Closes the main window and handles what its closing posts.
void CloseShownStudio(CMainFrame* frame);
// Handles every message waiting in the queue.
void PumpStudioMessages();
