/*
 * Reads, writes and queries a ship design. Parse reads the ident, hull and pod count, then reads
 * each pod block through ReadPods, turning definition idents into indices within the owner
 * database's categories. CompleteFromHull then adds empty pods for hull slots the file did not
 * name, and the two weapon groups are read last. Write emits the same keys, so Parse can read its
 * output back. Weapon-group edits locate a pod by its top-left cell, and AssignToWeaponGroup takes
 * the pod out of the other group.
 */
#include "ships/ShipConfig.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "ships/ShipComponentDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
std::string ReadText(const CDataTree& section, const char* key, size_t maxChars, bool& found)
{
    // The buffer has room for maxChars characters plus the terminator; an absent key yields an
    // empty string.
    std::vector<char> buffer(maxChars + 1);
    found = section.GetString(key, buffer.data(), buffer.size());
    return found ? std::string(buffer.data()) : std::string();
}

int32_t FindDefIndex(const CShipComponentDatabase* owner, int32_t kind, const std::string& ident)
{
    // Without an owner database, or for a kind with no category, the index is 0, the same as for
    // an ident that no definition has.
    const SComponentCategory* category = owner ? owner->GetCategory(kind) : nullptr;
    return category ? category->FindDef(ident.c_str()) : 0;
}
} // namespace

bool SWeaponGroup::Contains(int32_t pod) const
{
    // Only the first m_count entries are live; entries past them hold leftover values.
    return std::find(m_pods, m_pods + m_count, pod) != m_pods + m_count;
}

bool SWeaponGroup::Remove(int32_t pod)
{
    int32_t* end = m_pods + m_count;
    int32_t* at = std::find(m_pods, end, pod);
    if (at == end)
        return false;
    // Later entries shift down by one to keep the list packed: removing 7 from {3, 7, 9} gives {3,
    // 9} with a count of 2.
    std::copy(at + 1, end, at);
    --m_count;
    return true;
}

bool CShipConfig::Parse(const CDataTree& section, CDefinitionProblems& problems, bool exactCounts)
{
    bool found = false;
    // An absent ident or hull leaves that field as it was.
    std::string ident = ReadText(section, "ident", SHIP_CONFIG_IDENT_MAX, found);
    if (found)
        m_ident = ident;
    std::string hull = ReadText(section, "hull", 64, found);
    if (found)
        m_hull = FindDefIndex(m_owner, COMPONENT_HULL, hull);
    section.GetInt("storageSlot", m_storageSlot);
    section.GetInt("numPods", m_podCount);
    // Without exactCounts the count is cut into range: 40 pods become 35, and -3 becomes 0.
    if (!exactCounts)
        m_podCount = std::clamp(m_podCount, 0, SHIP_CONFIG_POD_MAX);
    else if (m_podCount < 0 || m_podCount > SHIP_CONFIG_POD_MAX)
    {
        problems.AddFatal(section.FindValue("numPods"), "design \"%s\" has %d pods, not 0 to %d", m_ident.c_str(),
                          m_podCount, SHIP_CONFIG_POD_MAX);
        return false;
    }
    // Pods are read before the hull completion, which needs m_podCount and the positions just read
    // to tell which hull slots are already named.
    if (!ReadPods(section, problems))
        return false;
    CompleteFromHull();
    // Group 2 is read only when group 1 succeeded.
    return ReadWeaponGroup(section.FindBlock("weaponGroup1"), m_group1, exactCounts, problems) &&
           ReadWeaponGroup(section.FindBlock("weaponGroup2"), m_group2, exactCounts, problems);
}

bool CShipConfig::ReadPods(const CDataTree& section, CDefinitionProblems& problems)
{
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        char name[16];
        // The blocks are named pod0 to pod(numPods-1), and each one must exist.
        std::snprintf(name, sizeof(name), "pod%d", i);
        const CDataTree* block = section.FindBlock(name);
        if (!block)
        {
            problems.AddFatal(&section, "design \"%s\" has %d pods but no block \"%s\"", m_ident.c_str(), m_podCount,
                              name);
            return false;
        }
        SShipPod& pod = m_pods[i];
        // A position that is there must be two finite numbers: beyond a float it would
        // put the pod at infinity, unread at the hull's corner.
        const bool placed = block->GetVec2("topLeftPos", pod.m_topLeft);
        if ((!placed && block->FindValue("topLeftPos")) || !std::isfinite(pod.m_topLeft.x) ||
            !std::isfinite(pod.m_topLeft.y))
        {
            problems.AddFatal(block->FindValue("topLeftPos"),
                              "design \"%s\", %s: the position is not two finite numbers", m_ident.c_str(), name);
            return false;
        }
        bool found = false;
        std::string type = ReadText(*block, "type", 64, found);
        // A missing type leaves the kind as it was; only a type that is present but unknown fails.
        if (found && !ComponentKindFromName(type.c_str(), pod.m_kind))
        {
            problems.AddFatal(block->FindValue("type"), "design \"%s\", %s: unknown component kind \"%s\"",
                              m_ident.c_str(), name, type.c_str());
            return false;
        }
        // The index is reset for every pod, so an empty pod stores 0; an ident that no definition
        // has also gives 0.
        pod.m_defIndex = 0;
        if (pod.m_kind != COMPONENT_NONE)
            pod.m_defIndex = FindDefIndex(m_owner, pod.m_kind, ReadText(*block, "ident", 64, found));
    }
    return true;
}

void CShipConfig::CompleteFromHull()
{
    // Nothing is added without a hull, or when the design already lists as many pods as the hull
    // has slots.
    const CHullDef* hull = m_owner ? m_owner->GetHullDef(m_hull) : nullptr;
    if (!hull || m_podCount >= static_cast<int32_t>(hull->m_podSlots.size()))
        return;
    // Only pods read from the file are compared, not the ones this loop adds.
    int32_t listed = m_podCount;
    for (const SHullPodSlot& slot : hull->m_podSlots)
    {
        bool named = false;
        for (int32_t i = 0; i < listed && !named; ++i)
            named = SamePodPosition(m_pods[i].m_topLeft, slot.m_position);
        // A hull slot matching a listed pod's position is skipped; each other slot becomes an
        // empty pod there until the 35-pod table is full. A 6-slot hull with 4 listed pods on 4 of
        // its slots gains 2 empty pods, for 6 in total.
        if (named || m_podCount >= SHIP_CONFIG_POD_MAX)
            continue;
        SShipPod& pod = m_pods[m_podCount++];
        pod = SShipPod();
        pod.m_topLeft = slot.m_position;
    }
}

bool CShipConfig::ReadWeaponGroup(const CDataTree* block, SWeaponGroup& group, bool exactCounts,
                                  CDefinitionProblems& problems) const
{
    if (!block)
        return true;
    // The count starts from the group's current count, so an absent numItems keeps it.
    int32_t count = group.m_count;
    block->GetInt("numItems", count);
    if (!exactCounts)
        count = std::clamp(count, 0, WEAPON_GROUP_MAX);
    else if (count < 0 || count > WEAPON_GROUP_MAX)
    {
        problems.AddFatal(block->FindValue("numItems"), "design \"%s\": a weapon group of %d items, not 0 to %d",
                          m_ident.c_str(), count, WEAPON_GROUP_MAX);
        return false;
    }
    // The group is refilled from scratch, and dropped items shorten it: items 0, 9 and 2 in a
    // 5-pod design give 2 entries.
    group.m_count = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "item%d", i);
        int32_t pod = -1;
        // An item that names no pod of the design is dropped.
        if (block->GetInt(name, pod) && pod >= 0 && pod < m_podCount)
            group.m_pods[group.m_count++] = pod;
    }
    return true;
}

CDataTree* CShipConfig::Write() const
{
    // The tree and its child blocks are allocated here and handed to the caller.
    auto* tree = new CDataTree(u"SHIP_CONFIG");
    tree->AddString("ident", m_ident.c_str());
    const CHullDef* hull = m_owner ? m_owner->GetHullDef(m_hull) : nullptr;
    // A hull index with no definition is written as an empty ident, which Parse resolves back to
    // index 0.
    tree->AddString("hull", hull ? hull->m_ident.c_str() : "");
    tree->AddInt("numPods", m_podCount);
    tree->AddInt("storageSlot", m_storageSlot);
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        const SShipPod& pod = m_pods[i];
        char name[16];
        std::snprintf(name, sizeof(name), "pod%d", i);
        auto* block = new CDataTree();
        block->SetNameNarrow(name);
        block->AddVec2("topLeftPos", pod.m_topLeft.x, pod.m_topLeft.y);
        block->AddString("type", GetComponentKindName(pod.m_kind));
        const CShipComponentDef* def = m_owner ? m_owner->GetComponentDef(pod.m_kind, pod.m_defIndex) : nullptr;
        // Empty pods, and pods whose definition is missing, get an empty ident.
        block->AddString("ident", pod.m_kind != COMPONENT_NONE && def ? def->m_ident.c_str() : "");
        tree->AddChild(block);
    }
    // Both groups are written every time, even when empty.
    for (int group = 1; group <= 2; ++group)
    {
        const SWeaponGroup& list = GetWeaponGroup(group);
        auto* block = new CDataTree(group == 1 ? u"weaponGroup1" : u"weaponGroup2");
        block->AddInt("numItems", list.m_count);
        for (int32_t i = 0; i < list.m_count; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "item%d", i);
            block->AddInt(name, list.m_pods[i]);
        }
        tree->AddChild(block);
    }
    return tree;
}

uint32_t CShipConfig::GetTotalMass() const
{
    if (!m_owner)
        return 0;
    const CHullDef* hull = m_owner->GetHullDef(m_hull);
    // Pods of kind NONE, and pods whose definition is missing, add no mass.
    uint32_t mass = hull ? hull->m_mass : 0;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i].m_kind == COMPONENT_NONE)
            continue;
        const CShipComponentDef* def = m_owner->GetComponentDef(m_pods[i].m_kind, m_pods[i].m_defIndex);
        mass += def ? def->m_mass : 0;
    }
    return mass;
}

int32_t CShipConfig::FindPodAt(const CVector2D& position) const
{
    for (int32_t i = 0; i < m_podCount; ++i)
        if (SamePodPosition(m_pods[i].m_topLeft, position))
            return i;
    return -1;
}

int32_t CShipConfig::FindEnginePod() const
{
    // The loop keeps overwriting, so the last engine pod wins.
    int32_t found = -1;
    for (int32_t i = 0; i < m_podCount; ++i)
        if (m_pods[i].m_kind == COMPONENT_ENGINE)
            found = i;
    return found;
}

bool CShipConfig::IsInWeaponGroup(int group, int32_t pod) const
{
    // Any group number other than 1 selects group 2.
    return GetWeaponGroup(group == 1 ? 1 : 2).Contains(pod);
}

bool CShipConfig::AssignToWeaponGroup(int group, const CVector2D& position)
{
    int32_t pod = FindPodAt(position);
    if (pod < 0)
        return false;
    SWeaponGroup& to = GetWeaponGroup(group == 1 ? 1 : 2);
    SWeaponGroup& other = GetWeaponGroup(group == 1 ? 2 : 1);
    // A pod already in this group is still removed from the other group, and the call succeeds; a
    // full group refuses only a new pod.
    bool listed = to.Contains(pod);
    if (!listed && to.m_count >= WEAPON_GROUP_MAX)
        return false;
    other.Remove(pod);
    if (!listed)
        to.m_pods[to.m_count++] = pod;
    return true;
}

void CShipConfig::RemovePodFromWeaponGroup(float x, float y)
{
    int32_t pod = FindPodAt(CVector2D(x, y));
    // When no pod is at (x, y), pod is -1 and neither Remove finds it.
    if (!m_group1.Remove(pod))
        m_group2.Remove(pod);
}
