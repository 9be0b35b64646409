#pragma once
// Bitmap icons decoded when they are first drawn or measured, not when a form names them: the
// forms of the window and its docks and dialogs name a few hundred images at start-up, and most
// are shown later or never.

// Makes every later QIcon::addFile of a PNG or XPM file record the file and decode it on first use
// (the icon engine Qt picks for that suffix). Call once, before the first form is built; later
// calls do nothing.
void deferImageIconLoads();
