// The effects: "data\effect.txt" and the files it lists, read by the game's effect
// cache, then what the cache takes on trust checked by hand: the sprite files of the
// particles and their frames, the beams' textures, the sound samples, and the names
// of the effects that events and lasers start.

#include "core/FileBytes.h"
#include "platform/Tga.h"
#include "platform/sound/WaveFile.h"
#include "presentation/sprites/SpriteTypes.h"
#include "tools/tesstool/DataCheck.h"
#include "utility/source/QelPackArchive.h"
#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/effects/Emitter.h"
#include "world/effects/ParticleAppearance.h"
#include "world/effects/StraightLaserEmitter.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// Checks one effect definition at a time for what the cache loads without verifying: particle
// sprite frames, sounds, laser textures and the effect names it starts. It keeps the definition
// being checked so Add can prefix its file, line and name. It also keeps the frame counts of
// sprite files across definitions, so each file is read and reported at most once.
class CEffectChecker
{
public:
    CEffectChecker(const CEffectCache& cache, CDataCheckReport& report) : m_cache(cache), m_report(report) {}

    void Check(const CEffectDef& definition)
    {
        // Must be set before any helper runs, because Add takes the file, line and name from the
        // current definition.
        m_definition = &definition;
        if (const CAppearance* appearance = definition.GetAppearance())
            CheckAppearance(*appearance);
        const CEmitter& emitter = *definition.GetEmitter();
        CheckSound(const_cast<CEmitter&>(emitter).GetSound().GetFileName(), "its sound");
        for (const auto& event : emitter.GetEvents())
        {
            CheckSound(event->GetSound().GetFileName(), "an event's sound");
            // Each event has EFFECT_NAMES slots; empty ones are passed over inside CheckName.
            for (int i = 0; i < CEmitterEvent::EFFECT_NAMES; ++i)
                CheckName(event->GetEffectName(i), "an event");
        }
        if (emitter.GetKind() == EMITTER_STRAIGHT_LASER)
        {
            // The kind test above ensures this downcast matches the emitter's type.
            const auto& laser = static_cast<const CStraightLaserEmitter&>(emitter);
            CheckTexture(laser.GetTextureFile());
            CheckName(laser.GetCollisionEffect(), "collisionEffect");
            CheckName(laser.GetAttachedEffect(), "attachedEffect");
            CheckName(laser.GetLaunchEffect(), "launchEffect");
        }
    }

private:
    void Add(const std::string& text)
    {
        m_report.Add(m_definition->GetFileName(), m_definition->GetLine(),
                     std::string("effect ") + m_definition->GetName() + ": " + text);
    }

    void CheckAppearance(const CAppearance& appearance)
    {
        const std::string& file = appearance.GetSpriteFileName();
        // A dummy appearance draws nothing, so its sprite file is not asked for.
        if (appearance.GetKind() == APPEARANCE_DUMMY)
            return;
        if (file.empty())
        {
            Add("its particles name no sprite file and are unseen");
            return;
        }
        const int frames = SpriteFrames(file);
        // An unreadable sprite was already reported by SpriteFrames, so its frame range is not
        // checked.
        if (frames < 0)
            return;
        // A plain sprite shows only its start frame, so its range ends there; other kinds run from
        // start to end. E.g. start 2 and end 9 on an 8-frame file gives "frames 2 to 9 of a sprite
        // with 8".
        const int32_t last =
            appearance.GetKind() == APPEARANCE_SPRITE ? appearance.GetStartFrame() : appearance.GetEndFrame();
        if (appearance.GetStartFrame() >= frames || last >= frames)
            Add("frames " + std::to_string(appearance.GetStartFrame()) + " to " + std::to_string(last) +
                " of a sprite with " + std::to_string(frames));
    }

    // The frame count of a sprite file as the bank reads it, or -1 (reported).
    int SpriteFrames(const std::string& file)
    {
        // Failures are stored as -1 as well, so a broken file named by many effects is reported
        // once, under the first effect that names it.
        auto known = m_sprites.find(file);
        if (known != m_sprites.end())
            return known->second;
        int frames = -1;
        std::vector<uint8_t> bytes;
        SSpriteFile sprite;
        std::string error;
        if (!ReadFileBytes(file.c_str(), bytes))
            Add("sprite file \"" + file + "\" cannot be read");
        else if (!sprite.Read(bytes.data(), bytes.size(), error))
            Add("sprite file \"" + file + "\": " + error);
        else
            frames = static_cast<int>(sprite.m_frames.size());
        m_sprites[file] = frames;
        return frames;
    }

    void CheckSound(const char* file, const char* what)
    {
        // A null or empty name means the effect plays no sound, which is allowed.
        if (!file || !file[0])
            return;
        std::vector<uint8_t> bytes;
        SWaveData wave;
        const char* reason = nullptr;
        if (!ReadFileBytes(file, bytes))
            Add(std::string(what) + " \"" + file + "\" cannot be read");
        else if (!ParseWave(bytes.data(), bytes.size(), wave, &reason))
            Add(std::string(what) + " \"" + file + "\" " + (reason ? reason : "is no WAV file"));
    }

    void CheckTexture(const std::string& file)
    {
        STgaImage image;
        // An empty name is reported apart from an unreadable file, because it means the laser
        // draws nothing at all.
        if (file.empty())
            Add("a laser without \"textureFile\" draws nothing");
        else if (!LoadTga(file.c_str(), image))
            Add("texture \"" + file + "\" is not a TGA image the game reads");
    }

    void CheckName(const char* name, const char* where)
    {
        // The whole cache is loaded before any check runs, so a name may point to an effect
        // defined later or in another listed file.
        if (name && name[0] && !m_cache.FindDefinition(name))
            Add(std::string(where) + " names \"" + name + "\", which is no effect");
    }

    const CEffectCache& m_cache;
    CDataCheckReport& m_report;
    const CEffectDef* m_definition = nullptr;
    // Frame count per sprite file name, or -1 for a file that failed.
    std::map<std::string, int> m_sprites;
};

void CheckEffects(CDataCheckReport& report)
{
    const char* const list = "data\\effect.txt";
    CEffectCache cache;
    // Without the list nothing else can be checked, so the whole checker stops here.
    if (!cache.Load(list))
    {
        report.Add("data/effect.txt", 0, "the effect list cannot be read");
        return;
    }
    // The sample sprites travel in the packs, as an installed game's do.
    const bool mounted = !g_packArchive && InitPackArchive();
    report.NoteChecked("data/effect.txt");
    for (const std::string& file : cache.GetLoadedFiles())
        report.NoteChecked(file);
    for (const SEffectFileProblems& file : cache.GetFileProblems())
        report.Add(file.file, file.problems);
    CEffectChecker checker(cache, report);
    for (int32_t i = 0; i < cache.GetDefinitionCount(); ++i)
        checker.Check(*cache.GetDefinition(i));
    if (mounted)
        FreePackArchive();
}

CDataChecker s_effects("effects", &CheckEffects);
} // namespace
