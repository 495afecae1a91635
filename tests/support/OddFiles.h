#pragma once
// What a hostile or unlucky user folder can hold under a file's name: the cases every
// reader of the player's files must refuse without blocking, following or losing
// anything.

#include "utility/source/QelPlainFile.h"

#include <cstdint>
#include <string>
#include <vector>

struct SOddFile
{
    const char* what;
    EFileRefusal refusal; // what the file layer must say about it
};

// Every odd kind but the oversized file (whose size depends on the format).
const std::vector<SOddFile>& GetOddFiles();

// Puts the odd file `what` (one of GetOddFiles) at `path`; false when this machine
// cannot make it.
bool MakeOddFile(const std::string& path, const char* what);

// A sparse file of `size` bytes at `path`: large on paper, nothing on the disk.
bool MakeSparseFile(const std::string& path, uint64_t size);
