/*
 * Builds the thirteen texts of a component's info panel and sets them on a layout.
 * BuildComponentInfo starts every row at a placeholder: NO_LABEL for row 0 and the odd rows,
 * NO_VALUE for the even rows. When the database yields a definition, it fills the description,
 * mass and size rows and hands the rest to helpers that each own their own rows. Rows a kind
 * leaves alone keep their placeholders. ShowComponentInfo sends each row as a string-table id or
 * as a literal.
 */
#include "frontend/screens/ComponentInfoPanel.h"

#include "frontend/layouts/ScreenLayout.h"
#include "ships/ShipComponentDatabase.h"

#include <cmath>

namespace
{
// The panel's label texts.
enum EInfoLabel : uint32_t
{
    LABEL_MASS = 0x89000001,
    LABEL_AMMO = 0x14000003,
    LABEL_SIZE = 0x60000002,
    TEXT_UNLIMITED = 0xbf000005,
    LABEL_OUTPUT = 0x25000004,
    LABEL_CAPACITY = 0xf0000002,
    LABEL_ENERGY_USE = 0x97000003,
    LABEL_RATED_MASS = 0xc6000001,
    LABEL_MAX_FITTED = 0xa0000001,
    LABEL_CHARGE_RATE = 0x0f000006,
    LABEL_RECHARGE_RATE = 0x99000002,
    LABEL_CARGO_HOLD = 0x6f000002,
    LABEL_THRUST = 0x1d000000,
    LABEL_CHARGEABLE = 0x92000002,
    TEXT_YES = 0x56000003,
    TEXT_NO = 0xab000003,
    LABEL_COUNT = 0xf9000004,
};

SInfoText Number(int64_t value)
{
    return Literal(FormatNumber(value));
}

// A float value shown cut to a whole number.
SInfoText Whole(float value)
{
    // A non-finite value shows 0, which avoids an undefined cast; 12.9 shows 12 and -3.7 shows -3.
    return Number(std::isfinite(value) ? static_cast<int64_t>(std::trunc(value)) : 0);
}

const SInfoText NO_LABEL = Literal(u"...");
const SInfoText NO_VALUE = Literal(u".");

bool IsStationMount(int32_t kind)
{
    return kind == COMPONENT_STATION_WEAPON || kind == COMPONENT_STATION_VAC;
}

bool IsChargeableGun(int32_t kind)
{
    return kind == COMPONENT_PROJECTILE_GUN || kind == COMPONENT_LASER;
}

bool UsesRounds(int32_t kind)
{
    return kind == COMPONENT_MISSILE || kind == COMPONENT_BOMB || kind == COMPONENT_AMMO_MISSILE ||
           kind == COMPONENT_AMMO_BOMB;
}

SInfoText ShapeText(const CShipComponentDef& def)
{
    // Hulls show NO_VALUE for size, and station mounts show unlimited under the ammo label that
    // BuildComponentInfo gives them.
    if (def.m_kind == COMPONENT_HULL)
        return NO_VALUE;
    if (IsStationMount(def.m_kind))
        return TextId(TEXT_UNLIMITED);
    static const char16_t* const shapes[] = {u".", u"1", u"2x1", u"1x2", u"2x2"};
    // A shape index outside 0 to POD_SHAPE_TWO_BY_TWO shows NO_VALUE.
    return def.m_podShape >= 0 && def.m_podShape <= POD_SHAPE_TWO_BY_TWO ? Literal(shapes[def.m_podShape]) : NO_VALUE;
}

// Rows 5 and 6: what the part does with energy.
void FillEnergyRows(const CShipComponentDef& def, SComponentInfo& info)
{
    // Generators show their output and batteries their capacity. Hulls and station mounts keep the
    // placeholders, and every other kind shows its energy requirement.
    switch (def.m_kind)
    {
    case COMPONENT_GENERATOR:
        info.rows[5] = TextId(LABEL_OUTPUT);
        // These casts rely on m_kind matching the definition's derived type.
        info.rows[6] = Number(static_cast<const CGeneratorDef&>(def).m_outputPerSec);
        break;
    case COMPONENT_BATTERY:
        info.rows[5] = TextId(LABEL_CAPACITY);
        info.rows[6] = Whole(static_cast<const CBatteryDef&>(def).m_maxEnergy);
        break;
    case COMPONENT_HULL:
    case COMPONENT_STATION_WEAPON:
    case COMPONENT_STATION_VAC:
        break;
    default:
        info.rows[5] = TextId(LABEL_ENERGY_USE);
        info.rows[6] = Number(def.m_energyRequirement);
        break;
    }
}

// Rows 7 and 8.
void FillFirstKindRow(const CShipComponentDef& def, SComponentInfo& info)
{
    switch (def.m_kind)
    {
    case COMPONENT_ENGINE:
        info.rows[7] = TextId(LABEL_RATED_MASS);
        info.rows[8] = Number(static_cast<const CEngineDef&>(def).m_massDampingRated);
        break;
    case COMPONENT_GENERATOR:
        info.rows[7] = TextId(LABEL_MAX_FITTED);
        info.rows[8] = Literal(u"1");
        break;
    case COMPONENT_DRONE:
        info.rows[7] = TextId(LABEL_MAX_FITTED);
        info.rows[8] = Literal(u"2");
        break;
    case COMPONENT_BATTERY:
        info.rows[7] = TextId(LABEL_CHARGE_RATE);
        info.rows[8] = Whole(static_cast<const CBatteryDef&>(def).m_chargeRateSec);
        break;
    case COMPONENT_SHIELD:
        info.rows[7] = TextId(LABEL_RECHARGE_RATE);
        info.rows[8] = Whole(static_cast<const CShieldDef&>(def).m_maxChargeRateSec);
        break;
    case COMPONENT_CARGO:
        info.rows[7] = TextId(LABEL_CARGO_HOLD);
        info.rows[8] = Literal(u"25");
        break;
    // These kinds keep rows 7 and 8 as placeholders.
    case COMPONENT_ANY_WEAPON:
    case COMPONENT_HULL:
    case COMPONENT_GRAVITY_BEAM:
    case COMPONENT_STATION_WEAPON:
    case COMPONENT_STATION_VAC:
        break;
    // Projectile guns, lasers and pinbeams show unlimited ammo, and missiles, bombs and their
    // rounds show the definition's m_ammo. Any other kind that reaches here gets the ammo label
    // over a NO_VALUE value.
    default: // the weapons and both kinds of rounds
        info.rows[7] = TextId(LABEL_AMMO);
        if (def.m_kind == COMPONENT_PROJECTILE_GUN || def.m_kind == COMPONENT_LASER || def.m_kind == COMPONENT_PINBEAM)
            info.rows[8] = TextId(TEXT_UNLIMITED);
        else if (UsesRounds(def.m_kind))
            info.rows[8] = Number(def.m_ammo);
        break;
    }
}

// Rows 9 and 10.
void FillSecondKindRow(const CShipComponentDef& def, SComponentInfo& info)
{
    switch (def.m_kind)
    {
    case COMPONENT_ENGINE:
        info.rows[9] = TextId(LABEL_THRUST);
        info.rows[10] = Number(static_cast<const CEngineDef&>(def).m_thrust);
        break;
    case COMPONENT_PROJECTILE_GUN:
    case COMPONENT_MISSILE:
    case COMPONENT_BOMB:
    case COMPONENT_LASER:
    case COMPONENT_PINBEAM:
        // Of these five weapon kinds, only projectile guns and lasers answer yes.
        info.rows[9] = TextId(LABEL_CHARGEABLE);
        info.rows[10] = TextId(IsChargeableGun(def.m_kind) ? TEXT_YES : TEXT_NO);
        break;
    case COMPONENT_SHIELD:
        info.rows[9] = TextId(LABEL_MAX_FITTED);
        info.rows[10] = Literal(u"1");
        break;
    case COMPONENT_DRONE:
        info.rows[9] = TextId(LABEL_AMMO);
        info.rows[10] = TextId(TEXT_UNLIMITED);
        break;
    default:
        break;
    }
}

// Rows 11 and 12: the fitting limit of engines and bombs, or the caller's count.
void FillLastRow(const CShipComponentDef& def, int32_t count, SComponentInfo& info)
{
    // A count of 1 or more takes rows 11 and 12 for every kind, engines and bombs included. At 0
    // or below, only engines (1) and bombs (4) show a fitting limit, and other kinds keep the
    // placeholders.
    if (count >= 1)
    {
        info.rows[11] = TextId(LABEL_COUNT);
        info.rows[12] = Number(count);
        return;
    }
    if (def.m_kind == COMPONENT_ENGINE || def.m_kind == COMPONENT_BOMB)
    {
        info.rows[11] = TextId(LABEL_MAX_FITTED);
        info.rows[12] = Literal(def.m_kind == COMPONENT_ENGINE ? u"1" : u"4");
    }
}
} // namespace

SComponentInfo BuildComponentInfo(const CShipComponentDatabase* database, int32_t kind, int32_t definition, bool empty,
                                  int32_t count)
{
    SComponentInfo info;
    info.rows[0] = NO_LABEL;
    // The loop gives the odd rows labels and the even rows values: row 1 NO_LABEL, row 2 NO_VALUE,
    // and so on up to row 12.
    for (int row = 1; row < COMPONENT_INFO_ROWS; ++row)
        info.rows[row] = row % 2 == 1 ? NO_LABEL : NO_VALUE;
    // A definition index from a save may lie beyond the kind's table: the empty form.
    const CShipComponentDef* def =
        kind != COMPONENT_NONE && !empty && database ? database->GetComponentDef(kind, definition) : nullptr;
    // Kind none, the empty flag, a null database, or a null from GetComponentDef each leave every
    // placeholder in place.
    if (!def)
        return info;
    info.rows[0] = TextId(def->m_descriptionStringId);
    info.rows[1] = TextId(LABEL_MASS);
    info.rows[2] = Number(def->m_mass);
    // Station mounts label row 3 as ammo; hulls keep NO_LABEL there and get NO_VALUE from
    // ShapeText.
    if (IsStationMount(def->m_kind))
        info.rows[3] = TextId(LABEL_AMMO);
    else if (def->m_kind != COMPONENT_HULL)
        info.rows[3] = TextId(LABEL_SIZE);
    info.rows[4] = ShapeText(*def);
    FillEnergyRows(*def, info);
    FillFirstKindRow(*def, info);
    FillSecondKindRow(*def, info);
    FillLastRow(*def, count, info);
    return info;
}

void ShowComponentInfo(const CScreenLayout& layout, int firstId, const CShipComponentDatabase* database, int32_t kind,
                       int32_t definition, bool empty, int32_t count)
{
    const SComponentInfo info = BuildComponentInfo(database, kind, definition, empty, count);
    for (int row = 0; row < COMPONENT_INFO_ROWS; ++row)
    {
        // Ids are looked up in the string table, while literals are set as they are.
        if (info.rows[row].isId)
            layout.SetTextById(firstId + row, info.rows[row].id);
        else
            layout.SetText(firstId + row, info.rows[row].literal);
    }
}
