#pragma once
// Where the tests find the built program folder and the source tree. The paths are
// compiled into one file only, so every other test file compiles the same in any
// clone and the compiler cache serves a clone in another folder too.

const char* TestBinDir();
const char* TestSourceDir();
