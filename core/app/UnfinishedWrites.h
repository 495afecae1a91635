#pragma once
// A game killed while it wrote one of the player's files left its new contents beside
// the file under a temporary name (QelTempFiles.h). The one running copy clears them at
// start-up, before anything is written there: in each user folder only the temporary
// files of the files the game writes in it, never a file of the user's.

#include <cstddef>

// The number removed from the user folder (settings), its data folder (key map and
// records), its saves folder (the slots' files) and its screenshots folder.
size_t RemoveUnfinishedWrites();
