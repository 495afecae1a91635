/*
 * Reads an object's physical constants, body sprite, collision-shape chain and optional
 * extra-sprite parts from a definition node, then drives them each frame. Load goes on after a
 * missing piece, so every problem is reported, and returns whether all required pieces were read.
 * The owner may take the chain afterwards; GetShapes then prefers the owner's chain, so Update,
 * HitPart and DestroyPart work on whichever chain it holds. Parts carry their own health, tag and
 * flash deadline. HitPart matches them against the tag of the shape the chain's first shape hit;
 * DestroyPart hides them, starts their effect and disables shapes with their tag.
 */
#include "presentation/bodies/ObjectBody.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/bodies/SpriteOwner.h"
#include "presentation/sprites/AnimationClock.h"
#include "presentation/sprites/DefinitionBlocks.h"
#include "presentation/sprites/EffectRequests.h"
#include "presentation/sprites/SpriteTypes.h"

#include <new>

namespace
{
bool GetRequiredInt(const CDataTree& node, const char* key, int32_t& value, CDefinitionProblems& problems)
{
    if (node.GetInt(key, value))
        return true;
    problems.AddMissingKey(&node, key);
    return false;
}

// This counts every fatal problem recorded so far, earlier ones included, so it is only useful as
// a before-and-after difference.
size_t CountFatal(const CDefinitionProblems& problems)
{
    size_t count = 0;
    for (const SDefinitionProblem& problem : problems.GetAll())
        count += problem.fatal ? 1 : 0;
    return count;
}

const float MAX_VELOCITY_LIMIT = 1.0e9f;

const CDataTree* FindRequiredBlock(const CDataTree& node, const char* key, CDefinitionProblems& problems)
{
    const CDataTree* block = node.FindBlock(key);
    if (!block)
        problems.AddMissingKey(&node, key);
    return block;
}
} // namespace

bool CObjectBody::Load(const CDataTree& node, const SSpriteOwner& owner, CDefinitionProblems& problems)
{
    // Parts, references and shapes from an earlier load are freed first.
    Destroy();
    m_plane = ClampSpritePlane(owner.drawPlane);
    bool complete = GetRequiredInt(node, "mass", m_mass, problems);
    // The read comes before `&&`, so "health" is read and reported even when "mass" is missing.
    complete = GetRequiredInt(node, "health", m_health, problems) && complete;
    node.GetFloat("inertialDamping", m_inertialDamping);
    node.GetFloat("velocitylimit", m_velocityLimit);
    // The world keeps the limit as a whole number: anything it cannot hold (not a
    // number, infinite, below 0 or beyond a billion) is brought within 0..1e9.
    if (!(m_velocityLimit >= 0.0f))
        m_velocityLimit = 0.0f;
    else if (m_velocityLimit > MAX_VELOCITY_LIMIT)
        m_velocityLimit = MAX_VELOCITY_LIMIT;

    if (const CDataTree* body = FindRequiredBlock(node, "bodySprite", problems))
    {
        m_spriteRef.Load(*body, true);
        // Init comes after the reference is loaded, since the sprite is made from it.
        m_sprite.Init(m_spriteRef, m_plane);
        m_sprite.SetPosition(owner.position);
        m_sprite.Show();
        float angle = 0.0f;
        if (body->GetFloat("angle", angle))
            m_sprite.SetAngle(angle);
        int32_t rate = 0;
        // A rate of 0 or below leaves the body unanimated; a rate above the 16-bit range is
        // capped, so 70000 plays at 65535.
        if (body->GetInt("playRate", rate) && rate > 0)
        {
            // Forwards and looped from frame 0.
            m_sprite.SetPlayRate(static_cast<uint16_t>(rate > UINT16_MAX ? UINT16_MAX : rate));
            m_sprite.SetPlayForwards(true);
            m_sprite.SetLooped(true);
            m_sprite.SetFrame(0);
            m_animated = true;
        }
    }
    else
        complete = false;

    if (const CDataTree* collision = FindRequiredBlock(node, "collision", problems))
    {
        // A chain that could not be read leaves a fatal problem behind.
        const size_t fatalBefore = CountFatal(problems);
        // ReadCollisionShapes reports failure only by adding problems, so the change in the fatal
        // count is how Load learns of it.
        m_shapes = ReadCollisionShapes(*collision, problems);
        complete = CountFatal(problems) == fatalBefore && complete;
    }
    else
        complete = false;

    // The block is optional, so its absence adds no problem.
    if (const CDataTree* extra = node.FindBlock("extraSprites"))
        complete = LoadParts(*extra, owner, problems) && complete;
    return complete;
}

bool CObjectBody::LoadParts(const CDataTree& node, const SSpriteOwner& owner, CDefinitionProblems& problems)
{
    int32_t partCount = 0;
    // A failed reference list only marks the load incomplete and the parts are still read; a bad
    // part count ends LoadParts.
    bool complete = LoadSpriteRefList(node, "numDefs", MAX_DEFS, m_defs, m_defCount, problems);
    if (!ReadDefinitionCount(node, "numSprites", MAX_PARTS, partCount, problems))
        return false;
    m_parts.reset(new (std::nothrow) SBodyPart[static_cast<size_t>(partCount)]);
    if (!m_parts)
    {
        problems.AddFatal(&node, "no memory for %d parts", static_cast<int>(partCount));
        return false;
    }
    m_partCount = static_cast<size_t>(partCount);
    const int32_t defCount = static_cast<int32_t>(m_defCount);
    for (int32_t i = 0; i < partCount; ++i)
    {
        // A missing block leaves the part at its defaults, with no tag and health 0.
        const CDataTree* block = FindNumberedBlock(node, "sprite", i, true, problems);
        if (!block)
        {
            complete = false;
            continue;
        }
        SBodyPart& part = m_parts[static_cast<size_t>(i)];
        block->GetInt("drawPlane", part.m_planeOffset);
        block->GetBool("damageOnly", part.m_damageOnly);
        block->GetBool("invulnerable", part.m_invulnerable);
        block->GetBool("moveCollisionObj", part.m_moveCollisionObj);
        block->GetInt("health", part.m_health);
        // One byte more than DATA_VALUE_MAX holds the terminator. The stored name is cut to
        // MAX_EFFECT_NAME characters.
        char effect[DATA_VALUE_MAX + 1] = "";
        if (block->GetString("deathEffect", effect, sizeof(effect)))
            part.m_deathEffect.assign(effect, 0, SBodyPart::MAX_EFFECT_NAME);
        int32_t defIndex = -1;
        block->GetInt("defIdx", defIndex);
        if (defIndex < 0 || defIndex >= defCount)
        {
            problems.AddWarning(block, "\"defIdx\" %d names no definition (there are %d): the part has no sprite",
                                static_cast<int>(defIndex), static_cast<int>(defCount));
            // Still read, so that the tag and the settings hold; no file means no instance.
            static const CSpriteRef noSprite;
            part.m_sprite.Load(*block, noSprite, owner.drawPlane);
        }
        else
            part.m_sprite.Load(*block, m_defs[static_cast<size_t>(defIndex)], owner.drawPlane);
        // Tag 0 means the part matches no shape in HitPart and is flashed with the body by Flash.
        part.m_tag = part.m_sprite.GetCollisionTag();
        float angle = 0.0f;
        if (block->GetFloat("angle", angle))
            part.m_sprite.SetAngle(angle);
        part.m_animated = part.m_sprite.GetPlayRate() > 0;
        part.m_sprite.Show();
        part.m_sprite.SetPosition(owner.position);
        // Scale 1 only here; Update gives the parts the owner's scale every frame.
        part.m_sprite.SetScale(1.0f, 1.0f);
    }
    return complete;
}

void CObjectBody::Destroy()
{
    // Sprites before the references they draw from.
    m_parts.reset();
    m_partCount = 0;
    m_defs.reset();
    m_defCount = 0;
    m_sprite.Destroy();
    m_spriteRef.Release();
    m_shapes.reset();
    m_mass = m_health = 0;
    // These values match the member initializers, so a destroyed body reads like a new one.
    m_inertialDamping = 1.0f;
    m_velocityLimit = 0.0f;
    m_flashEnd = 0;
    m_animated = false;
}

CCollisionShape* CObjectBody::GetShapes(const SSpriteOwner& owner) const
{
    return owner.shapes ? owner.shapes : m_shapes.get();
}

void CObjectBody::StartFlash(CAnimatedSprite& sprite, uint32_t& flashEnd, uint32_t now)
{
    // A flash already running is not extended.
    if (flashEnd != 0)
        return;
    // The sum wraps modulo 2^32: with now at UINT32_MAX - 49 it gives 0, which is moved to 1.
    flashEnd = now + FLASH_MS;
    if (flashEnd == 0)
        flashEnd = 1; // 0 means "not flashing"
    sprite.SetFlags(SPRITE_FLASH, true);
}

void CObjectBody::EndFlash(CAnimatedSprite& sprite, uint32_t& flashEnd, bool force, uint32_t now)
{
    // Unless forced, the flash waits until HasTimeCome reports the deadline reached.
    if (flashEnd == 0 || (!force && !HasTimeCome(now, flashEnd)))
        return;
    flashEnd = 0;
    sprite.SetFlags(SPRITE_FLASH, false);
}

void CObjectBody::Update(const SSpriteOwner& owner)
{
    // One clock reading serves the body and all parts this frame.
    const uint32_t now = GetAnimationTime();
    CCollisionShape* shapes = GetShapes(owner);
    m_sprite.SetScale(owner.scaleX, owner.scaleY);
    EndFlash(m_sprite, m_flashEnd, false, now);
    if (m_animated)
        m_sprite.Animate();
    for (size_t i = 0; i < m_partCount; ++i)
    {
        SBodyPart& part = m_parts[i];
        part.m_sprite.SetPosition(owner.position, owner.scaleX, owner.scaleY);
        part.m_sprite.SetScale(owner.scaleX, owner.scaleY);
        // Health of 0 or below, the default 0 included, hides the part on every frame.
        if (part.m_health <= 0)
            part.m_sprite.Hide();
        // Only parts flagged to move their shape, with a tag and a chain, carry their sprite
        // offset over to the shape with that tag.
        if (part.m_moveCollisionObj && part.m_tag != 0 && shapes)
            if (CCollisionShape* shape = shapes->FindByTag(part.m_tag, 0))
                shape->SetPartOffset(part.m_sprite.GetOffset());
        EndFlash(part.m_sprite, part.m_flashEnd, false, now);
        if (part.m_animated)
            part.m_sprite.Animate();
    }
}

bool CObjectBody::HitPart(const SSpriteOwner& owner, int32_t damage, int& partIndex)
{
    const CCollisionShape* shapes = GetShapes(owner);
    // The hit is the partner of the chain's first shape. Without a partner, or when the partner
    // has no tag, partIndex is left untouched.
    const CCollisionShape* hit = shapes ? shapes->GetPartner() : nullptr;
    if (!hit || hit->GetTag() == 0)
        return false;
    const uint32_t now = GetAnimationTime();
    bool damaged = false;
    for (size_t i = 0; i < m_partCount; ++i)
    {
        SBodyPart& part = m_parts[i];
        if (part.m_health <= 0 || part.m_tag != hit->GetTag())
            continue;
        partIndex = static_cast<int>(i);
        // An invulnerable part ends the walk with true, even if no earlier part in this call took
        // damage.
        if (part.m_invulnerable)
            return true;
        StartFlash(part.m_sprite, part.m_flashEnd, now);
        part.m_health -= damage;
        // Example: health 10 hit for 12 drops to -2, and DestroyPart then sets it to 0.
        if (part.m_health < 1)
            DestroyPart(owner, static_cast<int>(i));
        damaged = true;
    }
    return damaged;
}

void CObjectBody::DestroyPart(const SSpriteOwner& owner, int partIndex)
{
    // An index out of range does nothing.
    if (partIndex < 0 || static_cast<size_t>(partIndex) >= m_partCount)
        return;
    SBodyPart& part = m_parts[static_cast<size_t>(partIndex)];
    part.m_sprite.Hide();
    part.m_health = 0;
    if (!part.m_deathEffect.empty())
        GetEffectRequests().StartEffect(part.m_deathEffect.c_str(), owner.handle, part.m_sprite.GetPosition(),
                                        owner.velocity * static_cast<float>(GAME_TICKS_PER_SECOND));
    // Damage-only and untagged parts leave every shape colliding.
    if (part.m_damageOnly || part.m_tag == 0)
        return;
    // The whole chain is walked, so every shape with the tag is disabled.
    for (CCollisionShape* shape = GetShapes(owner); shape; shape = shape->GetNext())
        if (shape->GetTag() == part.m_tag)
            shape->SetDisabled(true);
}

void CObjectBody::Flash(bool end)
{
    const uint32_t now = GetAnimationTime();
    if (end)
        EndFlash(m_sprite, m_flashEnd, true, now);
    else
        StartFlash(m_sprite, m_flashEnd, now);
    for (size_t i = 0; i < m_partCount; ++i)
    {
        SBodyPart& part = m_parts[i];
        // Tagged parts flash only through HitPart.
        if (part.m_tag != 0)
            continue;
        if (end)
            EndFlash(part.m_sprite, part.m_flashEnd, true, now);
        else
            StartFlash(part.m_sprite, part.m_flashEnd, now);
    }
}

bool CObjectBody::AreTaggedPartsDestroyed() const
{
    for (size_t i = 0; i < m_partCount; ++i)
        if (m_parts[i].m_tag != 0 && m_parts[i].m_health > 0)
            return false;
    return true;
}

void CObjectBody::SetDrawPlane(int plane)
{
    m_plane = ClampSpritePlane(plane);
    m_sprite.SetPlane(m_plane);
    for (size_t i = 0; i < m_partCount; ++i)
        m_parts[i].m_sprite.SetPlane(ClampSpritePlane(static_cast<long long>(plane) + m_parts[i].m_planeOffset));
}

void CObjectBody::SetVisible(bool visible)
{
    if (visible)
        m_sprite.Show();
    else
        m_sprite.Hide();
    for (size_t i = 0; i < m_partCount; ++i)
    {
        // A destroyed part stays hidden.
        if (visible && m_parts[i].m_health > 0)
            m_parts[i].m_sprite.Show();
        else
            m_parts[i].m_sprite.Hide();
    }
}

void CObjectBody::SnapToPixels()
{
    // Snapping is only ever switched on here, for the body and every part.
    m_sprite.SetFlags(SPRITE_SNAP, true);
    for (size_t i = 0; i < m_partCount; ++i)
        m_parts[i].m_sprite.SetFlags(SPRITE_SNAP, true);
}
