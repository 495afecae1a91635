// The JPEG-2000 library takes every picture component's samples from
// opj_image_data_alloc and gives them back to opj_image_data_free: exported functions it
// calls through the dynamic linker, so the program's own definitions stand in for them.
// A picture decoded a component at a time takes and frees four planes of one size in
// turn (16 MiB each at 2048 x 2048). Each fresh plane cost the kernel a mapping, 16 MiB
// to clear and fault in, and at its end an unmapping that stops every core running one
// of the program's threads; a kept plane costs nothing of that.

#include "kestrup/SamplePlanes.h"

#include <malloc.h>

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
const size_t kSmallestKept = size_t(1) << 20;
// The decoder's own planes are 16-byte aligned; its wide loops take no more than 64.
const size_t kAlignment = 64;

std::mutex s_lock;
size_t s_keep = 0;
std::vector<std::pair<void*, size_t>> s_kept; // plane, usable bytes
} // namespace

void KeepDecoderSamplePlanes(size_t count)
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_keep = count;
    s_kept.reserve(count);
}

extern "C" void* opj_image_data_alloc(size_t size)
{
    if (size >= kSmallestKept)
    {
        std::lock_guard<std::mutex> hold(s_lock);
        for (size_t i = 0; i < s_kept.size(); ++i)
            if (s_kept[i].second >= size && s_kept[i].second - size <= size / 16)
            {
                void* plane = s_kept[i].first;
                s_kept.erase(s_kept.begin() + static_cast<std::ptrdiff_t>(i));
                return plane;
            }
    }
    void* plane = nullptr;
    return posix_memalign(&plane, kAlignment, size ? size : 1) == 0 ? plane : nullptr;
}

extern "C" void opj_image_data_free(void* plane)
{
    if (!plane)
        return;
    const size_t size = malloc_usable_size(plane);
    if (size >= kSmallestKept)
    {
        std::lock_guard<std::mutex> hold(s_lock);
        if (s_kept.size() < s_keep)
        {
            s_kept.emplace_back(plane, size);
            return;
        }
    }
    std::free(plane);
}
