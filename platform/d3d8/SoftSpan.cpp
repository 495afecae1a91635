/*
 * Shades horizontal spans of pixels into a colour buffer and, optionally, a depth buffer.
 * MakeSpanContext runs once per draw: it copies the texture into a sampler and, unless the state
 * asks for the reference loops, plans fast loops. DrawSpans tries those fast loops first and falls
 * back to DrawSpanReference for each span. The reference loop handles one pixel at a time in this
 * order: diffuse, texel, combine, alpha test, depth, blend, store.
 */
#include "platform/d3d8/SoftSpan.h"

namespace
{
bool IsPowerOfTwo(int value)
{
    // Zero and negatives are rejected; for example, 64 & 63 is 0, but 48 & 47 is 32.
    return value > 0 && (value & (value - 1)) == 0;
}

uint32_t CombineChannel(const SRasterCombine& combine, uint32_t texel, uint32_t diffuse)
{
    // SelectA uses its chosen input alone; otherwise both inputs are modulated, and 255 * 255
    // gives 255.
    const uint32_t a = combine.aIsTexture ? texel : diffuse;
    if (combine.op == SRasterCombine::SelectA)
        return a;
    const uint32_t b = combine.bIsTexture ? texel : diffuse;
    return Mul255(a, b);
}

uint32_t ClampChannel(int64_t fixed)
{
    // Drops the 16 fraction bits and clamps: 300 << 16 gives 255, and any negative value gives 0.
    const int64_t v = fixed >> 16;
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
} // namespace

SSpanContext MakeSpanContext(const SRasterTarget& target, const SRasterState& state)
{
    SSpanContext context;
    context.state = &state;
    context.depthBits = target.depthBits;
    context.hasDepth = target.depth != nullptr;
    if (state.texels != nullptr && state.texWidth > 0 && state.texHeight > 0)
    {
        context.sampler.texels = state.texels;
        context.sampler.width = state.texWidth;
        context.sampler.height = state.texHeight;
        // A pitch of zero or below means the rows are packed at the texture's width.
        context.sampler.pitch = state.texPitch > 0 ? state.texPitch : state.texWidth;
        context.sampler.bordered = state.texBordered;
        // A mask of -1 marks a size that is not a power of two; a width of 64 gives a mask of 63.
        context.sampler.maskU = IsPowerOfTwo(state.texWidth) ? state.texWidth - 1 : -1;
        context.sampler.maskV = IsPowerOfTwo(state.texHeight) ? state.texHeight - 1 : -1;
    }
    context.sampler.wrapU = state.wrapU;
    context.sampler.wrapV = state.wrapV;
    // The Reference setting leaves context.fast with its default, all-null loops.
    if (state.spanLoops != ESpanLoops::Reference)
        PlanFastLoops(context);
    return context;
}

void DrawSpanReference(const SSpanContext& context, bool linear, const SSpan& span)
{
    const SRasterState& state = *context.state;
    // Without a depth buffer, depth is neither tested nor written.
    const bool zTest = state.zTest && context.hasDepth;
    const bool zWrite = state.zWrite && context.hasDepth;
    for (int i = 0; i < span.count; ++i)
    {
        uint32_t diffuse[4];
        for (int c = 0; c < 4; ++c)
            diffuse[c] = ClampChannel(span.colour[c] + int64_t{span.colourStep[c]} * i);
        const int64_t s = span.s + span.sStep * i;
        const int64_t t = span.t + span.tStep * i;
        const uint32_t texel = linear ? context.sampler.SampleLinear(s, t) : context.sampler.SamplePoint(s, t);
        uint32_t source[4];
        // Alpha comes from the texel's top byte and follows the alpha rule; r, g and b follow the
        // colour rule.
        source[0] = CombineChannel(state.alpha, texel >> 24, diffuse[0]);
        for (int c = 1; c < 4; ++c)
            source[c] = CombineChannel(state.colour, (texel >> (24 - 8 * c)) & 0xFF, diffuse[c]);

        if (state.alphaTest && !CompareSoft(state.alphaFunc, source[0], state.alphaRef))
            continue;
        if (zTest || zWrite)
        {
            // The alpha test runs first, so rejected pixels never write depth, and a failed depth
            // test leaves the stored depth unchanged.
            const uint32_t z = QuantizeDepthFixed(span.z + span.zStep * i, context.depthBits);
            if (zTest && !CompareSoft(state.zFunc, z, span.depthOut[i]))
                continue;
            if (zWrite)
                span.depthOut[i] = z;
        }
        if (state.blend)
        {
            const uint32_t dest = span.colourOut[i];
            const uint32_t fs = BlendFactor(state.srcBlend, source[0]);
            const uint32_t fd = BlendFactor(state.dstBlend, source[0]);
            for (int c = 0; c < 4; ++c)
            {
                const uint32_t d = (dest >> (24 - 8 * c)) & 0xFF;
                const uint32_t sum = Mul255(source[c], fs) + Mul255(d, fd);
                // Additive results saturate at 255 per channel.
                source[c] = sum > 255 ? 255 : sum;
            }
        }
        span.colourOut[i] = (source[0] << 24) | (source[1] << 16) | (source[2] << 8) | source[3];
    }
}

void DrawSpans(const SSpanContext& context, bool linear, const SSpan* spans, int count)
{
    // When no fast loop applies, nothing has been drawn yet, so every span goes through the
    // reference loop.
    if (DrawSpansFast(context, linear, spans, count))
        return;
    for (int i = 0; i < count; ++i)
        DrawSpanReference(context, linear, spans[i]);
}

void DrawSpan(const SSpanContext& context, bool linear, const SSpan& span)
{
    DrawSpans(context, linear, &span, 1);
}
