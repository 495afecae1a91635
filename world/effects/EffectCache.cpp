/*
 * Loads effect definitions from data files and hands out instances from their emitters' pools. It
 * keeps a fixed table of live slots for the effects it updates each frame, plus a set of timed
 * pushes. Load reads an EFFECT_CACHE list of effect files, and each file's EFFECT blocks become
 * definitions, with problems printed and kept per file. SpawnEffect finds a definition by its
 * upper-cased name, takes an instance and, unless it is untracked, puts it in a free slot. Reset
 * idles every instance and clears the slots and pushes, and FreeAll also drops the definitions.
 */
#include "world/effects/EffectCache.h"

#include "core/Console.h"
#include "core/DataFile.h"
#include "core/DataTree.h"
#include "world/effects/EffectDef.h"
#include "world/effects/Emitter.h"
#include "world/session/GameServices.h"
#include "world/links/GameFlowLink.h"
#include "world/links/TextPageLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/Quadtree.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{
// Compares the first six characters to EFFECT, folding ASCII a to z only, so Effect_big and
// EFFECT_CACHE both match.
bool IsEffectBlockName(const std::u16string& name)
{
    static const char16_t prefix[] = u"EFFECT";
    if (name.size() < 6)
        return false;
    for (size_t i = 0; i < 6; ++i)
    {
        char16_t c = name[i];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != prefix[i])
            return false;
    }
    return true;
}
} // namespace

CEffectCache::CEffectCache()
{
    for (CEffect*& slot : m_live)
        slot = nullptr;
}

CEffectCache::~CEffectCache()
{
    FreeAll();
}

bool CEffectCache::Load(const char* fileName)
{
    // Everything loaded before is dropped, so a second Load replaces the earlier set rather than
    // adding to it.
    FreeAll();
    m_fileProblems.clear();
    m_loadedFiles.clear();
    CDataNodeList nodes;
    // Only an unreadable list returns false; problems inside the list are reported and Load still
    // returns true.
    if (!fileName || !LoadDataFileNodes(fileName, nodes))
    {
        if (g_console)
            g_console->Printf("Failed to load the effect list %s", fileName ? fileName : "");
        return false;
    }
    SEffectFileProblems report;
    report.file = fileName;
    for (const std::unique_ptr<CDataNode>& node : nodes)
    {
        const CDataTree* block = node->IsBlock() ? static_cast<const CDataTree*>(node.get()) : nullptr;
        if (!block || !block->HasName(u"EFFECT_CACHE"))
            continue;
        int32_t count = 0;
        block->GetInt("numEffects", count);
        // A count outside the range drops this whole list block, but later EFFECT_CACHE blocks are
        // still read.
        if (count < 0 || count > MAX_FILES)
        {
            report.problems.AddFatal(block, "numEffects %d is outside 0..%d: the list is left out",
                                     static_cast<int>(count), static_cast<int>(MAX_FILES));
            continue;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            char key[24];
            char file[DATA_VALUE_MAX + 1] = "";
            std::snprintf(key, sizeof(key), "effect%d", static_cast<int>(i));
            // Keys run from effect0 to effect(count-1). A missing or empty key is reported and the
            // rest still load, so numEffects 3 with effect1 absent loads effect0 and effect2.
            if (!block->GetString(key, file, sizeof(file)) || !file[0])
            {
                report.problems.AddFatal(block, "\"%s\" is missing", key);
                continue;
            }
            if (!LoadFile(file))
                report.problems.AddFatal(block, "effect file %s cannot be read", file);
        }
    }
    ReportProblems(report);
    return true;
}

bool CEffectCache::LoadFile(const char* fileName)
{
    CDataNodeList nodes;
    if (!fileName || !LoadDataFileNodes(fileName, nodes))
    {
        if (g_console)
            g_console->Printf("Failed to load effect file %s", fileName ? fileName : "");
        return false;
    }
    SEffectFileProblems report;
    report.file = fileName;
    ReadEffectNodes(nodes, report);
    // Recorded only after the file was read.
    m_loadedFiles.push_back(fileName);
    ReportProblems(report);
    return true;
}

bool CEffectCache::LoadFromBytes(const std::string& bytes, const char* name)
{
    CDataNodeList nodes;
    // A parse failure returns false with nothing reported; the name only labels problem lines.
    if (!ParseDataBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nodes))
        return false;
    SEffectFileProblems report;
    report.file = name ? name : "";
    ReadEffectNodes(nodes, report);
    ReportProblems(report);
    return true;
}

void CEffectCache::ReadEffectNodes(const CDataNodeList& nodes, SEffectFileProblems& report)
{
    for (const std::unique_ptr<CDataNode>& node : nodes)
    {
        if (!node->IsBlock())
            continue;
        const CDataTree& block = static_cast<const CDataTree&>(*node);
        // "EFFECT..." blocks; an effect list among them is no effect.
        if (!IsEffectBlockName(block.GetName()) || block.HasName(u"EFFECT_CACHE"))
            continue;
        char name[DATA_VALUE_MAX + 1] = "";
        if (!block.GetString("name", name, sizeof(name)))
            report.problems.AddWarning(&block, "an effect without \"name\"");
        char upper[CEffectDef::NAME_SIZE];
        UpperCaseEffectName(name, upper, sizeof(upper));
        // Duplicates are judged on the upper-cased name and only on its first NAME_COMPARE
        // characters, so pulse and PULSE clash and the first one read is kept.
        if (FindDefinitionByName(upper))
        {
            report.problems.AddWarning(&block, "a second effect named %s is ignored (the first one counts)", upper);
            continue;
        }
        if (GetDefinitionCount() >= MAX_DEFINITIONS)
        {
            report.problems.AddFatal(&block, "more than %d effects: %s is left out", static_cast<int>(MAX_DEFINITIONS),
                                     upper);
            continue;
        }
        // A failed allocation drops the block with no problem recorded.
        std::unique_ptr<CEffectDef> definition(new (std::nothrow) CEffectDef(*this));
        if (!definition)
            continue;
        definition->SetSource(report.file, block.GetLine());
        // A definition whose Read fails is discarded; its problems are already in the report.
        if (definition->Read(block, upper, report.problems))
            m_definitions.push_back(std::move(definition));
    }
}

void CEffectCache::ReportProblems(const SEffectFileProblems& report)
{
    // A file with no problems leaves no entry in m_fileProblems.
    if (report.problems.IsEmpty())
        return;
    if (g_console)
        for (const SDefinitionProblem& problem : report.problems.GetAll())
            g_console->Printf("%s:%u: %s", report.file.c_str(), static_cast<unsigned>(problem.line),
                              problem.text.c_str());
    m_fileProblems.push_back(report);
}

CEffectDef* CEffectCache::FindDefinitionByName(const char* name) const
{
    char upper[NAME_COMPARE + 1];
    // A null name is looked up as an empty one.
    UpperCaseEffectName(name ? name : "", upper, sizeof(upper));
    for (const std::unique_ptr<CEffectDef>& definition : m_definitions)
        if (std::strncmp(definition->GetName(), upper, NAME_COMPARE) == 0)
            return definition.get();
    return nullptr;
}

const CEffectDef* CEffectCache::FindDefinition(const char* name) const
{
    return FindDefinitionByName(name);
}

CEffectDef* CEffectCache::GetDefinition(int32_t index) const
{
    return index >= 0 && index < GetDefinitionCount() ? m_definitions[static_cast<size_t>(index)].get() : nullptr;
}

CEffect* CEffectCache::SpawnEffect(const char* name, CGameObject* owner, bool recyclable, bool forceRecyclableUntracked,
                                   bool untracked)
{
    return SpawnEffect(name, SEffectOwner::Of(owner), recyclable, forceRecyclableUntracked, untracked);
}

CEffect* CEffectCache::SpawnEffect(const char* name, const SEffectOwner& owner, bool recyclable,
                                   bool forceRecyclableUntracked, bool untracked)
{
    CEffectDef* definition = FindDefinitionByName(name);
    if (!definition || !definition->GetEmitter())
        return nullptr;
    // Null when the emitter has no instance to give.
    CEffect* effect = definition->GetEmitter()->AcquireEffect(owner);
    if (!effect)
        return nullptr;
    // Returned with no live slot, so the cache never updates it, and the caller's recyclable flag
    // is overridden to true.
    if (forceRecyclableUntracked)
    {
        effect->SetRecyclable(true);
        return effect;
    }
    // Returned with no slot and without setting recyclable here; its caller updates it.
    if (untracked)
        return effect;
    for (CEffect*& slot : m_live)
    {
        if (!slot)
        {
            slot = effect;
            effect->SetRecyclable(recyclable);
            return effect;
        }
    }
    // No live slot: the instance goes back to its pool rather than being lost to it.
    effect->MakeIdle();
    return nullptr;
}

void CEffectCache::RemoveLiveEffect(CEffect* effect)
{
    if (!effect)
        return;
    // Every slot holding the effect is cleared, not only the first.
    for (CEffect*& slot : m_live)
        if (slot == effect)
            slot = nullptr;
    effect->ClearUseStamp();
}

int32_t CEffectCache::CountLiveEffects() const
{
    int32_t count = 0;
    for (CEffect* slot : m_live)
        count += slot ? 1 : 0;
    return count;
}

CEffect* CEffectCache::GetLiveEffect(int32_t slot) const
{
    return slot >= 0 && slot < LIVE_SLOTS ? m_live[slot] : nullptr;
}

bool CEffectCache::IsStandingStill() const
{
    CGameServices* game = GetGameServices();
    if (!game)
        return true;
    const CGameFlowLink& flow = game->GetGameFlow();
    return game->GetTextPages().IsAnyPageShowing() || flow.GetMode() == GAME_MODE_IN_GAME_MENU ||
           flow.IsExitWarningOpen();
}

void CEffectCache::Update()
{
    if (IsStandingStill())
        return;
    const uint32_t now = GetGameServices()->GetTime();
    // Definitions are updated before the live effects, all with the same time.
    for (size_t i = 0; i < m_definitions.size(); ++i)
        m_definitions[i]->Update(now);
    // Effects spawned meanwhile take free slots and are updated when the walk gets there.
    for (int32_t slot = 0; slot < LIVE_SLOTS; ++slot)
        if (CEffect* effect = m_live[slot])
            effect->Update();
    for (STimedPush& push : m_pushes)
        if (push.IsActive())
            UpdateTimedPush(push, now);
}

void CEffectCache::UpdateTimedPush(STimedPush& push, uint32_t now)
{
    // A signed difference keeps the test right across counter wraparound: now 5 against an end of
    // 0xFFFFFFF0 gives +21, so the push has expired.
    if (static_cast<int32_t>(now - push.end) > 0)
    {
        push = STimedPush();
        return;
    }
    // A push without growing time is at its full radius at once.
    const float growth = push.end == push.start
                             ? 1.0f
                             : static_cast<float>(now - push.start) / static_cast<float>(push.end - push.start);
    // The radius grows linearly from 0 at start to full at end. With start 1000, end 2000 and
    // radius 300, the growth at 1500 is 0.5 and the radius is 150.
    const float radius = growth * static_cast<float>(push.radius);
    CGameServices* game = GetGameServices();
    // A radius of zero at the start instant touches nothing; the negated test also turns away NaN.
    if (!(radius > 0.0f) || !game || !game->GetQuadtree())
        return;
    std::vector<CGameObject*> objects;
    game->GetQuadtree()->QueryObjects(push.centre, radius, objects, true, true);
    for (CGameObject* object : objects)
    {
        object->TakeDamage(push.sourceType, nullptr, 2, push.damage);
        CVector2D away = object->GetPosition() - push.centre;
        // An object exactly at the centre has no direction, so it takes damage but no shove.
        if (away.x != 0.0f || away.y != 0.0f)
        {
            away.Normalise();
            // The shove grows with the current radius and the damage: radius 150 and damage 4 add
            // 150 × 4 × 2.5 = 1500 along the away direction.
            object->GetBody().velocity += away * (radius * static_cast<float>(push.damage) * 2.5f);
        }
    }
}

STimedPush& CEffectCache::TakeTimedPush()
{
    // The first inactive push is taken. When all are active, the one with the earliest start is
    // overwritten.
    STimedPush* taken = nullptr;
    for (STimedPush& push : m_pushes)
    {
        if (!push.IsActive())
        {
            taken = &push;
            break;
        }
        if (!taken || push.start < taken->start)
            taken = &push;
    }
    // Only sourceType is reset here; the caller fills in the rest.
    taken->sourceType = 0;
    return *taken;
}

void CEffectCache::Reset()
{
    for (const std::unique_ptr<CEffectDef>& definition : m_definitions)
    {
        CEmitter* emitter = definition->GetEmitter();
        if (!emitter)
            continue;
        // Every instance sheds its trail and attached children before any pool is released in the
        // second pass.
        for (int32_t i = 0; i < emitter->GetPoolSize(); ++i)
        {
            emitter->GetPoolEffect(i)->MakeTrailChildrenIdle();
            emitter->GetPoolEffect(i)->ReleaseAttachedChildren();
        }
        emitter->ResetOwn();
        // A delayed event must not fire into the next level.
        emitter->ClearDelayedEvents();
    }
    // The second pass gives every instance back to its pool.
    for (const std::unique_ptr<CEffectDef>& definition : m_definitions)
        if (CEmitter* emitter = definition->GetEmitter())
            for (int32_t i = 0; i < emitter->GetPoolSize(); ++i)
                emitter->GetPoolEffect(i)->Release(true);
    for (STimedPush& push : m_pushes)
        push = STimedPush();
    // Every slot is emptied, whatever Release left in it.
    for (CEffect*& slot : m_live)
        slot = nullptr;
}

void CEffectCache::FreeAll()
{
    Reset();
    // Definitions go only after Reset, which needs their emitters to idle the pooled instances.
    m_definitions.clear();
    for (CEffect*& slot : m_live)
        slot = nullptr;
}
