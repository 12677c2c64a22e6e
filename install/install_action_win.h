// The Install button's action.
#pragma once

class TForm1;

// Writes the pack file into the directory DirN shows, registers it for the
// game, reports "Pack installation finished" and closes the window. Every
// failure raises with the message the user is to see; the window stays open.
void InstallPack(TForm1& form);
