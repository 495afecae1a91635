/*
 * Writes one file tag as a file-layer string.
 */
#include "frontend/files/FileTag.h"

#include "utility/source/QelFile.h"

bool WriteFileTag(CFileInterface& file, const char* letters)
{
    return file.WriteString(letters);
}
