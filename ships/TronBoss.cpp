// The tron boss: two beam turrets on a charge, warn and fire cycle while its six
// small guns rest, and a core behind two shield parts.

#include "core/DataTree.h"
#include "ships/Bosses.h"
#include "world/game/Game.h"

namespace
{
// The volume of the warning sound, which plays once each cycle as the beams start to warn.
constexpr float WARNING_VOLUME = 0.95f;
// Parts 10 and 23. While either one lives, the core stays invulnerable.
const int SHIELD_PARTS[] = {10, 23};
// A hit on a dead part of these kills the first live turret.
const int TURRET_LINKED_PARTS[] = {24, 25, 26, 28, 29, 30};
// The damage dealt at once to the first live turret when a linked part dies.
constexpr int32_t TURRET_KILL = 999;
} // namespace

CTronBoss::CTronBoss() : CBoss(OBJECT_TRON_BOSS, 2, 4000)
{
}

void CTronBoss::GetScriptNeeds(int& parts, int& ports, int& turrets) const
{
    parts = 30;
    ports = -1;
    turrets = BEAM_B;
}

bool CTronBoss::ReadBossKeys(const CDataTree& section, CDefinitionProblems&)
{
    // Both beam turrets start disabled. Only Attack's cycle, through RunTurretBeam, drives them.
    // The warning sound is optional, and without its key it stays unset.
    DisableTurret(BEAM_A);
    DisableTurret(BEAM_B);
    char text[DATA_VALUE_MAX + 1] = "";
    if (section.GetString("warningSfxName", text, sizeof(text)))
        m_warning.Set(text, WARNING_VOLUME, false, false);
    return true;
}

void CTronBoss::Attack(uint32_t now)
{
    if (IsWorldOnHold())
        return;
    // Once both shield parts are dead the core can be hurt; nothing here makes it invulnerable
    // again.
    if (!IsPartAlive(SHIELD_PARTS[0]) && !IsPartAlive(SHIELD_PARTS[1]))
        m_coreInvulnerable = false;
    uint32_t lastShot = 0;
    uint32_t interval = 0;
    uint32_t charge = 0;
    if (!GetTurretCycle(BEAM_A, lastShot, interval, charge))
        return;
    // The time into the current cycle. The subtraction is unsigned, so a wrapped clock still gives
    // the right difference.
    uint32_t t = now - lastShot;
    if (t > interval)
    {
        // A new cycle: it counts from now, and the warning may sound again.
        RestartTurretCycle(BEAM_A, now);
        RestartTurretCycle(BEAM_B, now);
        m_warned = false;
        t = 0;
    }
    // There are three stages: 0 while charging, 1 (warning) for the first 40% of the rest of the
    // interval, and 2 (firing) after that. A charge of 1000 and an interval of 3000 warn from 1000
    // to 1800 ms and fire from there to 3000.
    if (static_cast<float>(t) > static_cast<float>(charge) + static_cast<float>(interval - charge) * 0.4f)
        m_stage = 2;
    else if (t > charge)
        m_stage = 1;
    else
        m_stage = 0;
    // The small guns may fire only in stage 0, so they rest while the beams warn and fire.
    for (int i = 0; i < SMALL_GUNS; ++i)
        SwitchTurret(i, m_stage == 0);
    // m_warned limits the warning to the first frame of stage 1 in each cycle; it is cleared only
    // when a new cycle starts.
    if (m_stage == 1 && !m_warned)
    {
        m_warned = true;
        m_warning.Play(GetPosition());
    }
    RunTurretBeam(BEAM_A, m_stage);
    RunTurretBeam(BEAM_B, m_stage);
}

bool CTronBoss::TakeDamage(int32_t sourceType, CGameObject* source, int32_t kind, int32_t amount)
{
    // The hit is ignored when the boss is dead, not collidable, not loaded, or the source is
    // ignored. A false return means the hit did not kill the boss.
    if (m_body.health <= 0 || !m_info.collidable || !m_loaded || IsIgnoredSource(sourceType, source))
        return false;
    int partIndex = -1;
    const uint32_t tag = GetHitTag();
    // A hit taken by a part never kills the boss. If it leaves the part dead and the hit's nonzero
    // tag matches a linked part's tag, exactly one turret (the first live one) is hurt.
    if (TakePartHit(amount, partIndex))
    {
        if (!IsPartAlive(partIndex))
            for (int linked : TURRET_LINKED_PARTS)
            {
                const SBodyPart* part = GetPart(linked);
                if (part && tag != 0 && part->m_tag == tag)
                {
                    for (int i = 0; i < GetTurretCount(); ++i)
                        if (IsTurretAlive(i))
                        {
                            DamageTurret(i, TURRET_KILL);
                            break;
                        }
                    break;
                }
            }
        return false;
    }
    // Otherwise the core takes the hit. Only a core hit that kills leaves the payload prize and
    // returns true.
    if (!TakeBossCoreHit(kind, amount))
        return false;
    LeavePrize(PRIZE_PAYLOAD);
    return true;
}
