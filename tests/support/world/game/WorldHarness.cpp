#include "tests/support/world/game/WorldHarness.h"

#include "core/DataTree.h"
#include "core/Random.h"
#include "platform/AudioSystem.h"
#include "platform/Renderer.h"
#include "platform/sound/SoundDevice.h"
#include "presentation/sprites/SpriteBank.h"
#include "world/game/GameFrame.h"
#include "world/game/WorldTypes.h"
#include "world/objects/ObjectFactory.h"

// A 4000-wide world with a total asteroid mass of 0.
const char* const CWorldHarness::DEFAULT_LEVEL = "LEVEL\n"
                                                 "{\n"
                                                 "\tworldWidth\t4000\n"
                                                 "\ttreeDepth\t5\n"
                                                 "\ttotalAsteroidMass\t0\n"
                                                 "\tviewLag\t1.0\n"
                                                 "}\n";

void CScriptedInput::SetKey(int code, bool down)
{
    // Codes outside 0 to 255 are ignored. A pressed key stores 0x80, the bit that IsKeyDown tests.
    if (code >= 0 && code < 256)
        m_keys[code] = down ? 0x80 : 0;
}

bool CScriptedInput::IsKeyDown(int code)
{
    return code >= 0 && code < 256 && (m_keys[code] & 0x80) != 0;
}

bool CScriptedInput::IsJoystickActive(int n)
{
    // A joystick counts as active only when its index is in range and its entry is marked active.
    return n >= 0 && n < GetJoystickCount() && m_joysticks[static_cast<size_t>(n)].active;
}

bool CScriptedInput::GetJoystickState(int n, SJoystickState* state)
{
    if (!IsJoystickActive(n) || !state)
        return false;
    *state = m_joysticks[static_cast<size_t>(n)].state;
    return true;
}

bool CScriptedInput::GetJoystickName(int n, CWString* name)
{
    // The name is given only when the entry is marked readable and a target string is passed.
    if (n < 0 || n >= GetJoystickCount() || !m_joysticks[static_cast<size_t>(n)].nameReadable || !name)
        return false;
    name->AssignWide(m_joysticks[static_cast<size_t>(n)].name.c_str());
    return true;
}

bool CScriptedInput::GetJoystickAxisRange(int n, int pair, int32_t* min1, int32_t* max1, int32_t* min2, int32_t* max2)
{
    // Pairs 0 to 3 are accepted. Every pointer that is passed gets the joystick's single axisMin
    // or axisMax, so both axes of a pair share one range.
    if (n < 0 || n >= GetJoystickCount() || pair < 0 || pair > 3)
        return false;
    const SScriptedJoystick& joystick = m_joysticks[static_cast<size_t>(n)];
    for (int32_t* min : {min1, min2})
        if (min)
            *min = joystick.axisMin;
    for (int32_t* max : {max1, max2})
        if (max)
            *max = joystick.axisMax;
    return true;
}

void CScriptedInput::ReenumerateJoysticks()
{
    // Each call is counted. The visible joysticks are replaced by the attached list, so a joystick
    // that a test attaches shows up only after a re-enumeration.
    ++m_enumerations;
    m_joysticks = m_attached;
}

void CScriptedInput::GetMouseDelta(int32_t* x, int32_t* y)
{
    // The scripted mouse never moves.
    if (x)
        *x = 0;
    if (y)
        *y = 0;
}

void CScriptedInput::GetMouseButtons(bool* left, bool* right, bool* middle)
{
    // No mouse button is ever reported as pressed.
    for (bool* button : {left, right, middle})
        if (button)
            *button = false;
}

void CHarnessZones::SetZoneFlag(int flag, bool value)
{
    // Flags out of range are ignored.
    if (flag >= 0 && flag < ZONE_FLAG_COUNT)
        m_flags[flag] = value;
}

void CHarnessZones::OnObjectRemoved(CGameObject& object)
{
    // Only asteroids that count as enemies are forgotten by the node.
    if (object.GetType() == OBJECT_ASTEROID && !object.GetInfo().notCountedAsEnemy)
        m_node.ForgetAsteroid(object.GetHandle());
}

CHarnessDirector::CHarnessDirector()
{
    // Every director gate starts open.
    for (bool& gate : m_gates)
        gate = true;
}

bool CHarnessDirector::IsGateOpen(int gate) const
{
    return gate >= 0 && gate < DIRECTOR_GATE_COUNT && m_gates[gate];
}

namespace
{
bool IsSlot(int slot)
{
    return slot >= 0 && slot < CHarnessCampaign::SLOTS;
}
} // namespace

void CHarnessCampaign::AddShipFlightTime(int slot, uint32_t ms)
{
    // Slots out of range are ignored. Flight time adds up over calls.
    if (IsSlot(slot))
        m_flightTime[slot] += ms;
}

void CHarnessCampaign::ClearShipState(int slot)
{
    // Clears and losses are counted per slot, so a test can see how often each was asked for.
    if (IsSlot(slot))
        ++m_cleared[slot];
}

void CHarnessCampaign::MarkShipLost(int slot)
{
    if (IsSlot(slot))
        ++m_lost[slot];
}

void CHarnessHud::SetGauge(int gauge, float maximum, float value)
{
    if (gauge < 0 || gauge >= HUD_GAUGE_COUNT)
        return;
    m_gauges[gauge].maximum = maximum;
    m_gauges[gauge].value = value;
    // Each set is counted, whether or not the values changed.
    ++m_gauges[gauge].sets;
}

void CHarnessHud::ShowGauge(int gauge)
{
    if (gauge >= 0 && gauge < HUD_GAUGE_COUNT)
        m_gauges[gauge].shown = true;
}

void CHarnessHud::HideGauge(int gauge)
{
    if (gauge >= 0 && gauge < HUD_GAUGE_COUNT)
        m_gauges[gauge].shown = false;
}

CWorldHarness::CWorldHarness(uint32_t seed, TypeRegistration registerMore, std::unique_ptr<CRenderer> renderer)
    : m_registerMore(registerMore)
{
    // The harness clock is installed first, so everything built after it reads that clock. It is
    // removed last in the destructor.
    SetRealTimeClock(&m_clock);
    if (renderer)
        m_renderer = std::move(renderer);
    else
    {
        // With no renderer given, a vertex-recording renderer that keeps no pixels is used.
        // m_recording stays null when the caller supplies a renderer.
        auto recording = std::make_unique<CVertexRecordingRenderer>();
        recording->m_keepPixels = false;
        m_recording = recording.get();
        m_renderer = std::move(recording);
    }
    m_bank = std::make_unique<CSpriteBank>();
    m_bank->Init(m_renderer.get());

    CDataTree settings;
    settings.AddBool("a_disableAudio", true);
    // Off, as a player may start the game; switched on, it plays offline.
    m_audio = std::make_unique<CAudioSystem>([] { return CSoundDevice::Create(ESoundOutput::Offline); });
    m_audio->SetDefaultSettings();
    m_audio->ReadSettings(settings);
    m_audio->Init();

    // The previous globals are kept so that the destructor can put them back.
    m_oldAudio = g_audio;
    m_oldBank = g_spriteBank;
    m_oldInput = g_input;
    m_oldRenderer = g_renderer;
    g_renderer = m_renderer.get();
    g_audio = m_audio.get();
    g_spriteBank = m_bank.get();
    g_input = &m_input;

    for (int32_t type = 0; type < OBJECT_TYPE_COUNT; ++type)
        m_oldCreators[type] = GetObjectCreator(type);
    m_oldSectionReaders = GetLevelSectionReaders();
    // The world's types are registered first, so registerMore can replace any of them.
    RegisterWorldObjectTypes();
    if (m_registerMore)
        m_registerMore();

    // Any game that already exists is destroyed before this one is created.
    DestroyGame();
    m_game = CreateGame();
    // All hooks are set before Init.
    m_game->SetGameFlow(&m_flow);
    m_game->SetTextPages(&m_pages);
    m_game->SetZones(&m_zones);
    m_game->SetDirector(&m_director);
    m_game->SetCampaign(&m_campaign);
    m_game->SetHud(&m_hud);
    m_game->Init(m_bank.get());
    // Init seeds from the clock; a test's run starts from its own seed.
    GetGameRandom().Seed(seed);
    m_game->GetControls().SetDefaultKeys();
}

CWorldHarness::~CWorldHarness()
{
    if (m_game)
    {
        m_game->Shutdown();
        DestroyGame();
    }
    // The factory and the level's section readers as they were before the harness:
    // what it or its test registered does not outlive it.
    for (int32_t type = OBJECT_NONE + 1; type < OBJECT_TYPE_COUNT; ++type)
        RegisterObjectType(static_cast<EObjectType>(type), m_oldCreators[type]);
    SetLevelSectionReaders(m_oldSectionReaders);
    g_audio = m_oldAudio;
    g_spriteBank = m_oldBank;
    g_input = m_oldInput;
    g_renderer = m_oldRenderer;
    m_audio->Shutdown();
    m_audio.reset();
    m_bank->Shutdown();
    m_bank.reset();
    m_renderer.reset();
    SetRealTimeClock(nullptr);
}

bool CWorldHarness::StartLevel(const std::string& levelText)
{
    // When the level fails to start, false is returned and the camera is left as it was. On
    // success the screen size is set to 640 x 480.
    if (!m_game->StartLevelFromBytes(levelText, "harness level"))
        return false;
    m_game->GetCamera().SetScreenSize(640.0f, 480.0f);
    return true;
}

int32_t CWorldHarness::Spawn(int32_t type, float x, float y)
{
    // NO_OBJECT comes back when there is no world yet, that is before StartLevel, or when creation
    // fails.
    int32_t handle = NO_OBJECT;
    if (!m_game->GetWorld() || !m_game->GetWorld()->CreateObject(type, handle))
        return NO_OBJECT;
    CGameObject* object = m_game->GetWorld()->GetObject(handle);
    object->SetPosition(CVector2D(x, y));
    // The previous position is set equal to the new one, so the first frame sees no move from the
    // object's old place.
    object->GetBody().previousPosition = CVector2D(x, y);
    object->PlaceShape();
    return handle;
}

CGameObject* CWorldHarness::Find(int32_t handle) const
{
    return m_game->GetWorld() ? m_game->GetWorld()->GetObject(handle) : nullptr;
}

void CWorldHarness::ScriptKey(uint32_t frame, int code, bool down)
{
    // Frame numbers count the frames this harness has run, starting at 0. For example,
    // ScriptKey(2, code, true) presses the key just before the third RunFrame.
    m_script.push_back({frame, code, down});
}

void CWorldHarness::RunFrame()
{
    // The whole script is scanned on every frame. A key stays down until a later entry releases
    // it.
    for (const SScriptedKey& key : m_script)
        if (key.frame == m_framesRun)
            m_input.SetKey(key.code, key.down);
    // The game's own frame; the harness adds no steps of its own.
    RunGameFrame(*m_game, m_frameHost);
    // The counter is raised after the frame, so entries for frame 0 apply to the first frame.
    ++m_framesRun;
}

void CWorldHarness::RunFrames(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        RunFrame();
}
