#pragma once
// The director's sequences: the full-screen and backdrop animations of its table
// (SequenceTable.h), played through an animation manager of its own. A covering
// sequence stops the world and the GUI's keys while it plays; one that ends by itself
// hides the screens under it. Fire, a click, Return, Escape or Space skip a sequence
// once half a second of real time has passed since its first frame showed (never a
// loop, never on the left-out screen). An ending may hold its last frame drawn until
// the next sequence starts; a still picture shows one frame and touches no gate.

#include "presentation/cas/AnimationManager.h"

#include <cstdint>

class CDirectorGates;
class CGame;
class CGameFlow;

class CSequencePlayer
{
public:
    static constexpr uint32_t SKIP_DELAY_MS = 500; // real time

    CSequencePlayer(CGame& game, CGameFlow& flow, CDirectorGates& gates);
    ~CSequencePlayer();
    CSequencePlayer(const CSequencePlayer&) = delete;
    CSequencePlayer& operator=(const CSequencePlayer&) = delete;

    // From the start (startFrame -1), or one frame as a still picture; false while
    // another plays or when the index has no file that loads.
    bool Play(int index, bool shiftKeys, int startFrame);
    void Stop() { End(false); }
    bool IsPlaying() const { return m_sequence >= 0; }
    // The playing sequence's index and frame, -1 when none plays.
    int GetIndex() const { return m_sequence; }
    int GetFrame() const;
    bool IsStill() const { return m_sequence >= 0 && m_still; }
    bool IsCovering() const;
    // A new game: no half second of an earlier sequence holds a skip back.
    void ResetSkipTime() { m_startTime = 0; }

    // Each frame: the camera held still, the animation stepped, its end or a skip.
    void Update();
    void Draw();

private:
    // Stop's work; keepPicture leaves the animation drawn on its last frame.
    void End(bool keepPicture);
    void ReleaseHeldPicture();
    bool IsSkipAsked() const;
    void ShowGuiLayers(bool shown);

    CGame& m_game;
    CGameFlow& m_flow;
    CDirectorGates& m_gates;
    CAnimationManager m_animations;
    int m_sequence = -1;
    int m_slot = -1;
    int m_heldSlot = -1; // an ended sequence's slot whose last frame stays drawn
    uint32_t m_startTime = 0;
    bool m_startPending = false; // the start time is noted at the sequence's first update
    bool m_still = false;
    float m_introMusic = 0.0f;
    float m_cameraX = 0.0f;
    float m_cameraY = 0.0f;
};
