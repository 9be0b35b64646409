#pragma once
// Bitmap icons decoded when they are first drawn or measured, not when a form names them: the
// forms of the window and its docks and dialogs name a few hundred images at start-up, and most
// are shown later or never.

// Makes every later QIcon::addFile of a compiled-in PNG or XPM image record the file and decode it
// on first use (the icon engine Qt picks for that suffix); files on disk are read at once. Call
// once, before the first form is built; later calls do nothing.
void deferImageIconLoads();
