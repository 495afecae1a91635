#pragma once
// The JPEG-2000 decoder's sample planes, kept for the next picture instead of given back.

#include <cstddef>

// From now on up to count freed sample planes of 1 MiB or more are kept, each for the
// next plane of about its size. Until called, planes come and go as the decoder's own do.
void KeepDecoderSamplePlanes(size_t count);
