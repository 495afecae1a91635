// tesstool sound: describes WAV and Ogg Vorbis files as the game reads them, and
// writes test tones as WAV files for the sample data.

#include "platform/OggStreamDecoder.h"
#include "platform/sound/WaveFile.h"
#include "tools/tesstool/ToolCommand.h"
#include "tools/tesstool/ToolFiles.h"
#include "utility/source/QelFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Only the text's characters are lowered before the comparison, so the suffix must be written in
// lower case. For example, "Boom.OGG" ends with ".ogg". A text shorter than the suffix never
// matches.
bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    std::string tail(suffix);
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i)
    {
        char a = text[text.size() - tail.size() + i];
        if (std::tolower(static_cast<unsigned char>(a)) != tail[i])
            return false;
    }
    return true;
}

// Decodes the whole stream in 4096-byte blocks to measure its length. Read returns 0 at a clean
// end and a negative value when decoding fails, and the loop stops on either.
int OggInfo(const std::string& path)
{
    COggStreamDecoder decoder;
    if (!decoder.Open(path.c_str()))
    {
        std::fprintf(stderr, "tesstool: %s is not an Ogg Vorbis file the game reads\n", path.c_str());
        return 1;
    }
    uint32_t rate = decoder.GetRate();
    std::vector<uint8_t> block(4096);
    uint64_t bytes = 0;
    long got = 0;
    while ((got = decoder.Read(block.data(), static_cast<uint32_t>(block.size()), false)) > 0)
        bytes += static_cast<uint64_t>(got);
    // A file counts as playable only when it decoded to the end and its rate is 22050 or 44100 Hz.
    // Anything else prints a note and exits with 1.
    bool playable = got == 0 && (rate == 22050 || rate == 44100);
    // The stream buffers are mono: the decoded 16-bit words are played as they come.
    std::printf("%s: Ogg Vorbis, %u Hz, %.3f s as mono%s\n", path.c_str(), rate,
                rate ? static_cast<double>(bytes) / 2.0 / rate : 0.0,
                got < 0 ? " (decoding fails part-way)" : (playable ? "" : " (the game refuses its rate)"));
    return playable ? 0 : 1;
}

int WaveInfo(const std::string& path)
{
    // The whole file is read through the game's own file layer. The data pointer and the isCopy
    // flag it returns are handed together to ReleaseWholeFile at the end.
    std::unique_ptr<CFileInterface> file(CreateFileObject());
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    bool isCopy = false;
    if (!file || !OpenFileByPath(*file, path.c_str(), FILE_OPEN_READ) ||
        !file->ReadWholeFile(path.c_str(), data, size, isCopy))
    {
        std::fprintf(stderr, "tesstool: cannot read %s\n", path.c_str());
        return 1;
    }
    SWaveData wave;
    const char* reason = nullptr;
    // On failure ParseWave sets reason, which is printed in place of the description. The duration
    // is bytes over block alignment over rate: 88200 bytes of 16-bit stereo at 22050 Hz have a
    // block alignment of 4, giving 1.000 s.
    bool ok = ParseWave(data, size, wave, &reason);
    if (ok)
        std::printf("%s: WAV, %u Hz, %u channel%s, %u bits, %.3f s\n", path.c_str(), wave.format.rate,
                    wave.format.channels, wave.format.channels == 1 ? "" : "s", wave.format.bits,
                    static_cast<double>(wave.bytes) / wave.format.GetBlockAlign() / wave.format.rate);
    else
        std::fprintf(stderr, "tesstool: %s %s\n", path.c_str(), reason);
    // The file is released on both outcomes, and only after the printout has finished reading
    // wave.
    ReleaseWholeFile(data, isCopy);
    return ok ? 0 : 1;
}

// The whole text must be consumed by strtod, so "12x" and "" fail. Leading spaces are still
// skipped by strtod.
bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Numbers from the arguments, or false with a message.
bool ParseNumbers(const std::vector<std::string>& args, size_t first, double* numbers, size_t count)
{
    // Fills at most count numbers, starting at args[first]. Arguments that are absent leave the
    // caller's defaults in place, which is how an omitted LEVEL stays 0.5. The loop stops at the
    // first argument that is not a number.
    for (size_t i = first; i < args.size() && i - first < count; ++i)
    {
        if (!ParseNumber(args[i], numbers[i - first]))
        {
            std::fprintf(stderr, "tesstool: '%s' is not a number\n", args[i].c_str());
            return false;
        }
    }
    return true;
}

// 16-bit mono samples (values -1..1) written as a WAV file of the rate.
int WriteMono16(const std::string& path, uint32_t rate, const std::vector<double>& values)
{
    // Each value is clamped to -1..1, scaled by 32767 and stored low byte first. For example, 0.5
    // rounds to 16384 and is written as 0x00 then 0x40.
    SSoundFormat format;
    format.rate = rate;
    format.channels = 1;
    format.bits = 16;
    std::vector<uint8_t> samples;
    samples.reserve(values.size() * 2);
    for (double v : values)
    {
        long s16 = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767.0);
        samples.push_back(static_cast<uint8_t>(s16 & 0xFF));
        samples.push_back(static_cast<uint8_t>((s16 >> 8) & 0xFF));
    }
    if (!WriteToolFile(path, BuildWave(format, samples.data(), static_cast<uint32_t>(samples.size()))))
    {
        std::fprintf(stderr, "tesstool: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

// The share of full level at a moment: a 5 ms rise, then a fall to nothing at the end
// (a burst that dies away) when decaying, else a 5 ms fall at the end.
double Envelope(uint32_t i, uint32_t frames, uint32_t rate, bool decaying)
{
    // edge is 5 ms counted in frames, 110.25 at 22050 Hz. The level rises linearly across it. When
    // decaying, the level is multiplied by the square of the share still to come, so halfway
    // through it is 0.25. Otherwise the remaining frames over edge cap it, so the level falls to
    // nothing over the last 5 ms.
    const double edge = 0.005 * rate;
    double level = std::min(1.0, i / edge);
    if (decaying)
        return level * (1.0 - double(i) / frames) * (1.0 - double(i) / frames);
    return std::min(level, (frames - i) / edge);
}

// noise OUT RATE SECONDS [LEVEL]: a burst of noise that dies away (explosions, sparks),
// the same every time.
int Noise(const std::vector<std::string>& args)
{
    // The defaults are rate, seconds and a level of 0.5. The rate is truncated to a whole number
    // before the range check.
    double numbers[3] = {0, 0, 0.5};
    if (!ParseNumbers(args, 2, numbers, 3))
        return 2;
    const uint32_t rate = static_cast<uint32_t>(numbers[0]);
    if (rate < 100 || rate > 200000 || numbers[1] <= 0 || numbers[1] > 60 || numbers[2] < 0 || numbers[2] > 1)
    {
        std::fprintf(stderr, "tesstool: noise needs a rate of 100 to 200000 Hz, up to 60 s and a level of 0 to 1\n");
        return 2;
    }
    // The frame count is truncated: 0.5 s at 22050 Hz gives 11025 frames.
    const uint32_t frames = static_cast<uint32_t>(numbers[1] * rate);
    std::vector<double> values(frames);
    // A fixed seed and a fixed step, wrapping in 32 bits, give the same noise on every run.
    uint32_t state = 0x12345678u;
    double low = 0.0;
    for (uint32_t i = 0; i < frames; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state, divided by 2^24, give a value from 0 up to 1, which is
        // then moved to the range -1..1.
        const double white = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        // A little low-pass makes it rumble rather than hiss.
        low += (white - low) * 0.35;
        values[i] = numbers[2] * low * Envelope(i, frames, rate, true);
    }
    return WriteMono16(args[1], rate, values);
}

// sweep OUT RATE FROM_HZ TO_HZ SECONDS [LEVEL]: a tone gliding from one pitch to another
// (shots, charges, warps).
int Sweep(const std::vector<std::string>& args)
{
    double numbers[5] = {0, 0, 0, 0, 0.5};
    if (!ParseNumbers(args, 2, numbers, 5))
        return 2;
    // The defaults are rate, start pitch, end pitch, seconds and a level of 0.5.
    const uint32_t rate = static_cast<uint32_t>(numbers[0]);
    const double from = numbers[1], to = numbers[2], seconds = numbers[3], level = numbers[4];
    if (rate < 100 || rate > 200000 || from <= 0 || to <= 0 || seconds <= 0 || seconds > 60 || level < 0 || level > 1)
    {
        std::fprintf(stderr, "tesstool: a sweep needs a rate of 100 to 200000 Hz, pitches above 0, up to 60 s and "
                             "a level of 0 to 1\n");
        return 2;
    }
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<double> values(frames);
    double phase = 0.0;
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The pitch moves linearly across the frames. With 200 to 400 Hz it is 300 Hz halfway
        // through.
        const double hz = from + (to - from) * double(i) / frames;
        // Phase is accumulated one frame at a time rather than computed from pitch times time, so
        // the wave stays continuous while the pitch changes.
        phase += 2.0 * M_PI * hz / rate;
        values[i] = level * std::sin(phase) * Envelope(i, frames, rate, false);
    }
    return WriteMono16(args[1], rate, values);
}

// tone OUT RATE CHANNELS BITS HZ SECONDS [LEVEL]
int Tone(const std::vector<std::string>& args)
{
    // The defaults are rate, channels, bits, pitch, seconds and a level of 0.5. Channels and bits
    // are truncated to 16-bit integers before the format's own IsValid check.
    double numbers[6] = {0, 0, 0, 0, 0, 0.5};
    if (!ParseNumbers(args, 2, numbers, 6))
        return 2;
    SSoundFormat format;
    format.rate = static_cast<uint32_t>(numbers[0]);
    format.channels = static_cast<uint16_t>(numbers[1]);
    format.bits = static_cast<uint16_t>(numbers[2]);
    double hz = numbers[3], seconds = numbers[4], level = numbers[5];
    if (!format.IsValid() || seconds <= 0 || seconds > 600 || level < 0 || level > 1)
    {
        std::fprintf(stderr, "tesstool: a tone needs a rate of 100 to 200000 Hz, 1 or 2 channels, 8 or 16 bits, "
                             "up to 600 s and a level of 0 to 1\n");
        return 2;
    }
    uint32_t frames = static_cast<uint32_t>(seconds * format.rate);
    std::vector<uint8_t> samples;
    // Space is reserved for one block-aligned sample set per frame.
    samples.reserve(static_cast<size_t>(frames) * format.GetBlockAlign());
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The phase comes straight from the frame index because the pitch is fixed. Every channel
        // of a frame receives the same value.
        double v = level * std::sin(2.0 * M_PI * hz * i / format.rate);
        long s16 = std::lround(v * 32767.0);
        for (uint16_t c = 0; c < format.channels; ++c)
        {
            if (format.bits == 8)
            {
                // 8-bit WAV samples are unsigned and centred on 128: a value of 0.5 gives 64 + 128
                // = 192.
                samples.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
            }
            else
            {
                samples.push_back(static_cast<uint8_t>(s16 & 0xFF));
                samples.push_back(static_cast<uint8_t>((s16 >> 8) & 0xFF));
            }
        }
    }
    if (!WriteToolFile(args[1], BuildWave(format, samples.data(), static_cast<uint32_t>(samples.size()))))
    {
        std::fprintf(stderr, "tesstool: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

// For "info", a ".ogg" ending in any case selects the Ogg reader and anything else is read as WAV.
// The argument counts allow the optional LEVEL. Usage errors return 2 and failures return 1.
int RunSoundCommand(const std::vector<std::string>& args)
{
    if (args.size() == 2 && args[0] == "info")
        return EndsWithNoCase(args[1], ".ogg") ? OggInfo(args[1]) : WaveInfo(args[1]);
    if (args.size() >= 7 && args.size() <= 8 && args[0] == "tone")
        return Tone(args);
    if (args.size() >= 4 && args.size() <= 5 && args[0] == "noise")
        return Noise(args);
    if (args.size() >= 6 && args.size() <= 7 && args[0] == "sweep")
        return Sweep(args);
    std::fprintf(stderr, "usage: tesstool sound info FILE.wav|FILE.ogg\n"
                         "       tesstool sound tone OUT.wav RATE CHANNELS BITS HZ SECONDS [LEVEL]\n"
                         "       tesstool sound noise OUT.wav RATE SECONDS [LEVEL]\n"
                         "       tesstool sound sweep OUT.wav RATE FROM_HZ TO_HZ SECONDS [LEVEL]\n");
    return 2;
}

// Names the command "sound" and gives its usage line and its handler.
CToolCommand s_sound("sound",
                     "info FILE | tone OUT.wav RATE CHANNELS BITS HZ SECONDS [LEVEL] | noise OUT.wav RATE SECONDS "
                     "[LEVEL] | sweep OUT.wav RATE FROM_HZ TO_HZ SECONDS [LEVEL]",
                     &RunSoundCommand);
} // namespace
