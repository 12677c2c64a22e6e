// The start-up check: is the game registered, and is this pack installed?
#pragma once

class TForm1;

// The registry steps that open the window's creation handler: DirN offers
// the temporary directory without the game's key, else the game's directory,
// or the registered pack file with the reinstall captions. A value of the
// wrong type raises ERegistryException and ends the handler.
void CheckInstalledState(TForm1& form);
