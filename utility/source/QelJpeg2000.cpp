// Decoding of JPEG-2000 pictures held in memory.

#include "utility/source/QelJpeg2000.h"
#include "utility/source/QelJpeg2000Session.h"

#include <algorithm>
#include <cstring>

namespace
{
// The stream's read callback over memory. At the end it returns (OPJ_SIZE_T)-1, which OpenJPEG
// takes as end of stream. Otherwise it copies up to `bytes` and then overlays each patch on the
// part of its range that falls inside this read.
OPJ_SIZE_T ReadFromMemory(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    SJpeg2000Source* source = static_cast<SJpeg2000Source*>(user);
    size_t left = source->size - source->position;
    if (left == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    size_t count = std::min<size_t>(bytes, left);
    std::memcpy(buffer, source->data + source->position, count);
    // Patched bytes that fall in the read replace the picture's own.
    for (const SJpeg2000Source::SPatch& patch : source->patches)
    {
        // The overlap of the read with the patch: at position 40 with count 10 and a patch at 45
        // of size 9, bytes 45 to 49 are replaced by patch.bytes[0..4], landing at buffer[5..9].
        const size_t begin = std::max(source->position, patch.at);
        const size_t end = std::min(source->position + count, patch.at + patch.size);
        for (size_t at = begin; at < end; ++at)
            static_cast<uint8_t*>(buffer)[at - source->position] = patch.bytes[at - patch.at];
    }
    source->position += count;
    return count;
}

// Clamps in both directions and returns the distance actually moved: from position 10, a skip of
// -20 moves back 10 and returns -10.
OPJ_OFF_T SkipInMemory(OPJ_OFF_T bytes, void* user)
{
    SJpeg2000Source* source = static_cast<SJpeg2000Source*>(user);
    if (bytes < 0)
    {
        size_t back = std::min<size_t>(static_cast<size_t>(-bytes), source->position);
        source->position -= back;
        return -static_cast<OPJ_OFF_T>(back);
    }
    size_t step = std::min<size_t>(static_cast<size_t>(bytes), source->size - source->position);
    source->position += step;
    return static_cast<OPJ_OFF_T>(step);
}

// Seeking to exactly size, the end, is allowed; a negative position or one beyond size is refused.
OPJ_BOOL SeekInMemory(OPJ_OFF_T position, void* user)
{
    SJpeg2000Source* source = static_cast<SJpeg2000Source*>(user);
    if (position < 0 || static_cast<uint64_t>(position) > source->size)
        return OPJ_FALSE;
    source->position = static_cast<size_t>(position);
    return OPJ_TRUE;
}

const uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
const uint8_t kCodeStreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};

// A taken component is usable when it has the size the header promised, one sample per
// pixel, with unsigned values of at most 8 bits.
} // namespace

// factor is the decoder's resolution reduction; a nonzero one would give fewer samples than
// header.width x header.height.
bool IsPlainJpeg2000Component(const opj_image_comp_t& component, const SJpeg2000Header& header)
{
    return component.data && component.w == header.width && component.h == header.height && component.sgnd == 0 &&
           component.prec >= 1 && component.prec <= 8 && component.factor == 0;
}

// Always returns false, so callers can write `return FailJpeg2000(...)`; reason may be null.
bool FailJpeg2000(std::string* reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

// Each object is destroyed only if it was made, so a session that failed halfway through
// OpenJpeg2000Session is still torn down.
SJpeg2000Session::~SJpeg2000Session()
{
    if (image)
        opj_image_destroy(image);
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
}

// A JP2 signature picks the JP2 codec, and anything else picks the raw code-stream codec, so
// unrecognised bytes fail at opj_read_header. The stream reads from session.source, so session
// must outlive it and data must stay valid; patches already in session.source are kept, because
// only data, size and position are set here.
bool OpenJpeg2000Session(SJpeg2000Session& session, const uint8_t* data, size_t size, int threadCount, int& threads,
                         std::string* reason)
{
    const EJpeg2000Kind kind = DetectJpeg2000(data, size);
    session.codec = opj_create_decompress(kind == EJpeg2000Kind::Jp2File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    if (!session.codec)
        return FailJpeg2000(reason, "the decoder cannot be made");
    SilenceJpeg2000Codec(session.codec);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // A 64 KiB buffer on an input stream (OPJ_TRUE).
    session.stream = opj_stream_create(64 * 1024, OPJ_TRUE);
    // Strict: a code stream cut short is broken data, not a picture with missing parts.
    if (!session.stream || !opj_setup_decoder(session.codec, &parameters) ||
        !opj_decoder_set_strict_mode(session.codec, OPJ_TRUE))
        return FailJpeg2000(reason, "the decoder cannot be set up");
    // Threads are taken only before the header is read.
    threads = 1;
    // When the decoder refuses threads, threads stays 1.
    if (threadCount > 1 && opj_codec_set_threads(session.codec, threadCount))
        threads = threadCount;
    session.source.data = data;
    session.source.size = size;
    session.source.position = 0;
    // The null free function leaves session.source owned by the session.
    opj_stream_set_user_data(session.stream, &session.source, nullptr);
    opj_stream_set_user_data_length(session.stream, size);
    opj_stream_set_read_function(session.stream, &ReadFromMemory);
    opj_stream_set_skip_function(session.stream, &SkipInMemory);
    opj_stream_set_seek_function(session.stream, &SeekInMemory);
    // On failure the session's destructor frees the codec, the stream and any image.
    if (!opj_read_header(session.stream, session.codec, &session.image) || !session.image)
        return FailJpeg2000(reason, "the JPEG-2000 header does not read");
    return true;
}

// The 12-byte JP2 signature is tried before the 4-byte code-stream start; null or too-short data
// gives None.
EJpeg2000Kind DetectJpeg2000(const uint8_t* data, size_t size)
{
    if (data && size >= sizeof(kJp2Signature) && std::memcmp(data, kJp2Signature, sizeof(kJp2Signature)) == 0)
        return EJpeg2000Kind::Jp2File;
    if (data && size >= sizeof(kCodeStreamStart) && std::memcmp(data, kCodeStreamStart, sizeof(kCodeStreamStart)) == 0)
        return EJpeg2000Kind::CodeStream;
    return EJpeg2000Kind::None;
}

bool HasJpeg2000Threads()
{
    return opj_has_thread_support() != OPJ_FALSE;
}

struct CJpeg2000Decoder::SState : SJpeg2000Session
{
};

CJpeg2000Decoder::CJpeg2000Decoder() = default;
CJpeg2000Decoder::~CJpeg2000Decoder() = default;

// Resetting m_state destroys the OpenJPEG objects through ~SJpeg2000Session; the getters then
// report the defaults.
void CJpeg2000Decoder::Release()
{
    m_state.reset();
    m_header = SJpeg2000Header();
    m_componentCount = 0;
    m_threads = 1;
}

bool CJpeg2000Decoder::Decode(const uint8_t* data, size_t size, int threadCount, const SJpeg2000Limits& limits,
                              std::string* reason)
{
    // Releasing first means a failed Decode leaves the object empty, never holding a previous
    // picture.
    Release();
    // The size marker is checked by hand before the decoder is made.
    SJpeg2000Header header;
    if (!ReadJpeg2000Header(data, size, header, limits, reason))
        return false;
    // The state stays local until every check passes; an early return frees it.
    std::unique_ptr<SState> state(new SState);
    int threads = 1;
    if (!OpenJpeg2000Session(*state, data, size, threadCount, threads, reason))
        return false;
    if (!opj_decode(state->codec, state->stream, state->image) || !opj_end_decompress(state->codec, state->stream))
        return FailJpeg2000(reason, "the JPEG-2000 data does not decode");

    // A palette or channel box must not change what the header promised.
    const opj_image_t& image = *state->image;
    if (image.numcomps != header.componentCount || !image.comps)
        return FailJpeg2000(reason, "the decoded picture is not the one its header promised");
    // ReadJpeg2000Header refused fewer than 3 components, so taken is 3 or 4: a 5-component
    // picture takes 4, and its fifth is neither checked nor used.
    const uint32_t taken = std::min<uint32_t>(image.numcomps, 4);
    for (uint32_t c = 0; c < taken; ++c)
        if (!IsPlainJpeg2000Component(image.comps[c], header))
            return FailJpeg2000(reason, "the decoded picture is not the one its header promised");
    // Committed only after every check, so GetHeader and GetComponentCount always describe the
    // samples held.
    m_state = std::move(state);
    m_header = header;
    m_componentCount = taken;
    m_threads = threads;
    return true;
}

// target must hold width x height x bytesPerPixel bytes, and any bytesPerPixel other than 3 takes
// the 4-byte path. Samples are copied unscaled, so a 4-bit component gives 0 to 15.
void CJpeg2000Decoder::WritePixels(uint8_t* target, uint32_t bytesPerPixel) const
{
    if (!m_state)
        return;
    // One pass over the picture reading the component planes side by side.
    const opj_image_comp_t* comps = m_state->image->comps;
    const OPJ_INT32* red = comps[0].data;
    const OPJ_INT32* green = comps[1].data;
    const OPJ_INT32* blue = comps[2].data;
    const OPJ_INT32* alpha = m_componentCount > 3 ? comps[3].data : nullptr;
    // The product is taken in size_t so width x height cannot wrap in 32 bits.
    const size_t count = size_t(m_header.width) * m_header.height;
    if (bytesPerPixel == 3)
    {
        for (size_t i = 0; i < count; ++i, target += 3)
        {
            target[0] = static_cast<uint8_t>(blue[i]);
            target[1] = static_cast<uint8_t>(green[i]);
            target[2] = static_cast<uint8_t>(red[i]);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i, target += 4)
    {
        target[0] = static_cast<uint8_t>(blue[i]);
        target[1] = static_cast<uint8_t>(green[i]);
        target[2] = static_cast<uint8_t>(red[i]);
        // Without a fourth component every pixel is opaque.
        target[3] = alpha ? static_cast<uint8_t>(alpha[i]) : 255;
    }
}

bool DecodeJpeg2000(const uint8_t* data, size_t size, SDecodedImage& out, int threadCount,
                    const SJpeg2000Limits& limits, std::string* reason)
{
    // Reset first so a failed decode leaves out empty.
    out = SDecodedImage();
    CJpeg2000Decoder decoder;
    if (!decoder.Decode(data, size, threadCount, limits, reason))
        return false;
    const SJpeg2000Header& header = decoder.GetHeader();
    // Four bytes per pixel: a 2 x 3 picture takes 24 bytes. The decoder's samples are freed when
    // it goes out of scope after the copy.
    out.pixels.resize(size_t(header.width) * header.height * 4);
    decoder.WritePixels(out.pixels.data(), 4);
    out.width = header.width;
    out.height = header.height;
    out.componentCount = decoder.GetComponentCount();
    out.decoderThreads = decoder.GetThreads();
    return true;
}
