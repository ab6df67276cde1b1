// Studio flags of the animation page's commands.
#pragma once

// The selected animation item was applied as a colour animation ("CAni"); the next apply of
// an item reloads the page's values from the item.
extern int g_colourAnimApplied;
