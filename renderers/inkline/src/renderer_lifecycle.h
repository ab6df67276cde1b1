// Starting, restarting and closing the renderer and its kit.
#pragma once

// Starts the kit at width x height; 1 started, 0 failed (no kit context remains).
int InitRenderer(int width, int height, int imageFormat);
// "ImageSize": closes the kit and starts it again with ImageFormat 32.
int RestartKit(int width, int height);
// As RestartKit, but the work frames stay: the anti-alias finish keeps its samples in them.
int RestartKitKeepingFrames(int width, int height);
// Releases everything the renderer holds; harmless when repeated.
void CloseRenderer();
