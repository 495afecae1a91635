#pragma once
// Sprite files named by definitions: each "spriteFile" at or below a block (but
// "dummy") must open, loose or from the program folder's packs, and read as a sprite
// file; one that does not is a problem on the line that names it.

#include <string>

class CDataNode;
class CDataTree;
class CDefinitionProblems;

void CheckNamedSpriteFiles(const CDataTree& block, CDefinitionProblems& problems);
// One sprite file by its game path, the problem (if any) on the line of `near`.
void CheckSpriteFile(const char* name, const CDataNode* near, CDefinitionProblems& problems);

// A sprite file read once per check, however often it is named (zones, ships, effects
// and sequences share them, some large): whether it opened, why it does not read, and
// its frame count.
struct SSpriteFileOutcome
{
    bool found = false;
    std::string error; // empty when it reads
    int frames = 0;
};
const SSpriteFileOutcome& ReadSpriteFileOnce(const char* name);
