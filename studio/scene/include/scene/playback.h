// Preview playback: the animation shown one frame at a time, with every frame rendered once
// kept in the frame cache while the image is at most 256 x 256.
#pragma once

extern int g_playerActive;      // the scene has an animation and the player bar is in use
extern int g_playing;           // frames advance on the player bar's timer
extern int g_playerFrameCount;  // frames of the loaded animation as the engine counts them
extern int g_playerFrame;       // the frame (0-based) the player bar asked for last
extern int g_renderOnStop;      // stopping the player renders the scene again

// Shows animation frame `frame` (clamped to the player's frames), from the cache when it
// is there; `render` 0 stores what the caller has just rendered.
void ShowFrame(int frame, int render);

void StartPlayback();
void StopPlayback();
void SetCurrentFrame(int frame);
void UpdatePlayerFrames();
void RestartPlayback();
void RestartPlayerBar();
void UpdatePlayerAvailability();
void StopAndReset();
// Puts the light page's lights and shadow mode into the scene, renders and shows it, and shows
// the current animation frame again when the player is stopped on one.
void ApplyLight(int pushUndo);

// Clicks the player bar's child `name` ("Play", "Pause", "Stop", ...) as the user would.
void ClickPlayerButton(const char* name);

// Output frames of the scene (iFrameCount), at least 1 whatever a file said.
int OutputFrameCount();
