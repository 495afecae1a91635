// The database's design slots: reading and writing design files, and the flight
// check of a design.

#include "core/Console.h"
#include "core/DataFile.h"
#include "core/DataTextWriter.h"
#include "core/FileBytes.h"
#include "ships/ShipComponentDatabase.h"

bool CShipComponentDatabase::LoadShipConfigs(const char* path)
{
    CDataNodeList nodes;
    // An unreadable file is reported through Fail, and no slot changes.
    if (!LoadDataFileNodes(path, nodes))
        return Fail(path, "the design file cannot be read");
    // Designs read this way use the lenient count handling.
    return LoadShipConfigNodes(nodes, path);
}

bool CShipComponentDatabase::LoadShipConfigNodes(const CDataNodeList& nodes, const char* sourceName, bool exactCounts)
{
    StartLoad(sourceName);
    // Every design is read before any slot changes, so a damaged file changes nothing.
    std::vector<std::unique_ptr<CShipConfig>> read;
    bool ok = true;
    for (const auto& node : nodes)
    {
        // Blocks whose names do not begin with SHIP_CONFIG, in any letter case, are ignored.
        if (!BlockNameBegins(*node, "SHIP_CONFIG"))
            continue;
        // Each design points back to this database to resolve its hull and component idents.
        auto config = std::make_unique<CShipConfig>(this);
        // Reading continues after a failure, so the problem in every damaged design is reported,
        // not only the first.
        if (!config->Parse(static_cast<const CDataTree&>(*node), m_problems, exactCounts))
            ok = false;
        else if ((config->m_storageSlot < 0 || config->m_storageSlot >= SHIP_CONFIG_SLOTS) && exactCounts)
        {
            m_problems.AddFatal(static_cast<const CDataTree&>(*node).FindValue("storageSlot"),
                                "design \"%s\": storage slot %d is not 0 to %d", config->m_ident.c_str(),
                                config->m_storageSlot, SHIP_CONFIG_SLOTS - 1);
            ok = false;
        }
        else if (config->m_storageSlot < 0 || config->m_storageSlot >= SHIP_CONFIG_SLOTS)
        {
            m_problems.AddWarning(static_cast<const CDataTree&>(*node).FindValue("storageSlot"),
                                  "design \"%s\" is left out: storage slot %d is not 0 to %d", config->m_ident.c_str(),
                                  config->m_storageSlot, SHIP_CONFIG_SLOTS - 1);
            if (g_console)
                g_console->Printf("Ship design \"%s\" left out: storage slot %d", config->m_ident.c_str(),
                                  config->m_storageSlot);
        }
        else
            read.push_back(std::move(config));
    }
    if (!ok)
        return false;
    // A later design in the same slot replaces an earlier one, since StoreShipConfig deletes the
    // design already there.
    for (auto& config : read)
        StoreShipConfig(std::move(config));
    return true;
}

bool CShipComponentDatabase::SaveShipConfigs(const char* path) const
{
    return WriteFileBytes(path, EncodeShipConfigs(GetDataTreeScramble()));
}

std::vector<uint8_t> CShipComponentDatabase::EncodeShipConfigs(bool scrambled) const
{
    CDataNodeList nodes;
    // Slots are visited in order, so slot 0 is written first, and empty slots leave no block.
    for (const auto& config : m_configs)
        if (config)
            nodes.emplace_back(config->Write());
    return EncodeDataNodes(nodes, true, scrambled);
}

void CShipComponentDatabase::CheckShipConfig(int32_t slot, bool& beamAndWeapon, bool& engine) const
{
    beamAndWeapon = false;
    engine = false;
    const CShipConfig* config = GetShipConfig(slot);
    if (!config)
        return;
    int32_t engineNeed = 0;
    int32_t generatorOutput = 0;
    bool hasWeapon = false;
    bool hasBeam = false;
    bool hasEngine = false;
    for (int32_t i = 0; i < config->m_podCount; ++i)
    {
        const SShipPod& pod = config->m_pods[i];
        // A pod whose definition does not exist (a damaged save) counts as empty.
        const CShipComponentDef* def = GetComponentDef(pod.m_kind, pod.m_defIndex);
        if (!def)
            continue;
        if (pod.m_kind == COMPONENT_ENGINE)
        {
            hasEngine = true;
            // Each later engine or generator overwrites the value, so only the last of each
            // counts.
            engineNeed = def->m_energyRequirement;
        }
        else if (pod.m_kind == COMPONENT_GENERATOR)
            generatorOutput = static_cast<const CGeneratorDef*>(def)->m_outputPerSec;
        hasWeapon = hasWeapon || IsWeaponKind(pod.m_kind);
        hasBeam = hasBeam || pod.m_kind == COMPONENT_GRAVITY_BEAM;
    }
    // With a last generator of 20 per second and a last engine needing 30, the check fails and
    // both flags stay false; a design with no engine needs 0 and passes.
    if (generatorOutput < engineNeed)
        return;
    // A beam without a weapon, or a weapon without a beam, leaves this flag false.
    beamAndWeapon = hasBeam && hasWeapon;
    engine = hasEngine;
}
