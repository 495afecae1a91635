/*
 * Wraps one sound effect and its emitter. Set or Read chooses the sample, Play fires it once at a
 * place and counts the play, and Follow keeps a looping sound positioned. With an empty file name,
 * Play and Follow do nothing.
 */
#include "ships/ShipSound.h"

#include "core/DataTree.h"

void CShipSound::Set(const char* file, float volume, bool loop, bool allowMultiple)
{
    // The emitter stops before the effect changes, so the old sample does not keep sounding.
    m_emitter.Stop();
    m_file = file ? file : "";
    m_volume = volume;
    m_effect.Set(m_file.c_str(), volume, loop, allowMultiple);
}

void CShipSound::Play(const CVector2D& position)
{
    if (m_file.empty())
        return;
    ++m_plays;
    m_emitter.PlayAt(false, &position);
}

void CShipSound::Read(const CDataTree& node, float volume, bool loop)
{
    char name[CSoundEffect::NAME_SIZE] = "";
    // A failed read clears the name, so the sound stays silent.
    if (!node.GetString("sfxName", name, sizeof(name)))
        name[0] = 0;
    Set(name, volume, loop, false);
}

void CShipSound::Follow(const CVector2D& position)
{
    if (m_file.empty())
        return;
    m_following = true;
    m_emitter.UpdatePositional(position);
}

void CShipSound::FadeOut()
{
    // A sound played once fades as a followed one does; without a channel nothing.
    m_emitter.FadeOut();
    m_following = false;
}
