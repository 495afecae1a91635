#pragma once
// The tags that mark the blocks and versions of the game's binary files ("CRC", "V_3",
// "V4e", "V14", "DMH"): a 32-bit 4, the three letters and a NUL, as a string of the
// file layer is stored. They are read with CQelBlockReader::Tag.

class CFileInterface;

bool WriteFileTag(CFileInterface& file, const char* letters);
