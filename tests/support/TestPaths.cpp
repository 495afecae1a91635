/*
 * Returns the folders fixed in by TESS_BIN_DIR and TESS_SOURCE_DIR.
 */
#include "tests/support/TestPaths.h"

const char* TestBinDir()
{
    return TESS_BIN_DIR;
}

const char* TestSourceDir()
{
    return TESS_SOURCE_DIR;
}
