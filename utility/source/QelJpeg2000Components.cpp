// Decoding a picture one component at a time. A whole decode holds every component's
// 32-bit samples at once (64 MiB for a 2048 x 2048 picture with alpha); this holds one
// of them and the two colour differences at 16 bits, and undoes the reversible colour
// transform itself with the decoder's own arithmetic.
//
// Decoded alone, a colour component comes out before the colour transform, and the
// decoder would shift and clip it as an 8-bit colour, losing the differences' range; so
// the decoder is shown the colour components as 16-bit signed ones (no shift, a clip
// far outside what 8-bit colours give). A sample that reaches the clip ends the attempt.

#include "utility/source/QelJpeg2000.h"
#include "utility/source/QelJpeg2000Session.h"

#include <cstring>
#include <vector>

namespace
{
// Samples strictly inside the 16-bit clip are the decoder's own, unclipped.
const int32_t kLowest = -32767;
const int32_t kHighest = 32766;
// The sample type shown for the colour components: signed, 16 bits.
const uint8_t kWideSigned = 0x80 | 15;

struct SComponentPass
{
    const uint8_t* data;
    size_t size;
    int threadCount;
    const SJpeg2000Header* header;
    const uint8_t* types; // the colour components' sample types, widened
    const SJpeg2000ComponentPlan* plan;
};

// A channel definition box's type as shown to the decoder: one it skips.
const uint8_t kSkippedBoxType[4] = {'s', 'k', 'i', 'p'};

// Decodes one component, the others skipped, and hands its samples to use.
template <typename Use>
bool DecodeComponent(const SComponentPass& pass, uint32_t component, Use use)
{
    SJpeg2000Session session;
    session.source.patches[0] = {pass.plan->colourTypesAt, pass.types, 3 * 3};
    if (pass.plan->channelsTypeAt)
        session.source.patches[1] = {pass.plan->channelsTypeAt, kSkippedBoxType, sizeof(kSkippedBoxType)};
    int threads = 1;
    if (!OpenJpeg2000Session(session, pass.data, pass.size, pass.threadCount, threads, nullptr) ||
        !opj_set_decoded_components(session.codec, 1, &component, OPJ_FALSE) ||
        !opj_decode(session.codec, session.stream, session.image) || !opj_end_decompress(session.codec, session.stream))
        return false;
    const opj_image_t& image = *session.image;
    if (image.numcomps != 1 || !image.comps)
        return false;
    const opj_image_comp_t& samples = image.comps[0];
    const bool widened = component < 3;
    if (widened ? !samples.data || samples.w != pass.header->width || samples.h != pass.header->height ||
                      samples.factor != 0 || samples.prec != 16 || samples.sgnd != 1
                : !IsPlainJpeg2000Component(samples, *pass.header))
        return false;
    return use(samples.data);
}

uint8_t ShiftToColour(int32_t value)
{
    value += 128;
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}
} // namespace

bool DecodeJpeg2000ByComponents(const uint8_t* data, size_t size, int threadCount, uint8_t* target,
                                uint32_t bytesPerPixel)
{
    SJpeg2000ComponentPlan plan;
    SJpeg2000Header header;
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || !CanDecodeJpeg2000ByComponents(data, size, plan) ||
        !ReadJpeg2000Header(data, size, header))
        return false;
    uint8_t types[3 * 3];
    std::memcpy(types, data + plan.colourTypesAt, sizeof(types));
    types[0] = types[3] = types[6] = kWideSigned;
    const SComponentPass pass = {data, size, threadCount, &header, types, &plan};
    const size_t count = size_t(header.width) * header.height;

    // The colour differences (components 1 and 2) wait as 16-bit pairs: in the target's
    // own pixels where they have four bytes.
    std::vector<uint32_t> ownPairs;
    if (bytesPerPixel == 3)
        ownPairs.resize(count);
    uint8_t* pairs = bytesPerPixel == 4 ? target : reinterpret_cast<uint8_t*>(ownPairs.data());
    for (uint32_t half = 0; half < 2; ++half)
    {
        const bool kept = DecodeComponent(pass, 1 + half, [&](const int32_t* samples) {
            for (size_t i = 0; i < count; ++i)
            {
                if (samples[i] < kLowest || samples[i] > kHighest)
                    return false;
                const int16_t value = static_cast<int16_t>(samples[i]);
                std::memcpy(pairs + 4 * i + 2 * half, &value, 2);
            }
            return true;
        });
        if (!kept)
            return false;
    }
    std::vector<uint8_t> alpha;
    if (header.componentCount == 4 && bytesPerPixel == 4 && !DecodeComponent(pass, 3, [&](const int32_t* samples) {
            alpha.resize(count);
            for (size_t i = 0; i < count; ++i)
                alpha[i] = static_cast<uint8_t>(samples[i]);
            return true;
        }))
        return false;
    // The first component, then the colours as the decoder makes them: the inverse of the
    // reversible colour transform, the level shift, the clip to 8 bits.
    return DecodeComponent(pass, 0, [&](const int32_t* samples) {
        for (size_t i = 0; i < count; ++i)
        {
            const int32_t y = samples[i];
            if (y < kLowest || y > kHighest)
                return false;
            int16_t u = 0;
            int16_t v = 0;
            std::memcpy(&u, pairs + 4 * i, 2);
            std::memcpy(&v, pairs + 4 * i + 2, 2);
            const int32_t green = y - ((int32_t(u) + int32_t(v)) >> 2);
            uint8_t* pixel = target + size_t(bytesPerPixel) * i;
            pixel[0] = ShiftToColour(u + green);
            pixel[1] = ShiftToColour(green);
            pixel[2] = ShiftToColour(v + green);
            if (bytesPerPixel == 4)
                pixel[3] = alpha.empty() ? 255 : alpha[i];
        }
        return true;
    });
}
