/*
 * Keeps the hall of fame in memory and moves it to and from its file. Load resets to the defaults,
 * reads the whole file into memory and hands it to Read. Read parses into a separate object and
 * copies it over only when every field and the file's end check out. Save builds the stream with
 * Write in memory first. Insert and the two Record methods change the tables between loads and
 * saves, and a new survival best also takes a code from MakeScoreCode.
 */
#include "frontend/records/HallOfFame.h"

#include "core/PlayerFiles.h"
#include "frontend/files/FileTag.h"
#include "frontend/files/FileWriteLayer.h"
#include "frontend/records/ScoreCode.h"
#include "utility/source/QelBlockReader.h"
#include "utility/source/QelMemoryFile.h"

#include <cstring>

namespace
{
const char* const RECORDS_TAG = "V_3";
const char* const FRESH_START = "the hall of fame starts afresh";
// Far more than eight records with the longest names take.
constexpr size_t RECORDS_FILE_LIMIT = 65536;

// The low and high words of a code.
uint32_t Low(uint64_t code)
{
    // Example: 0x0000000500000007 has the low word 7 here and, in High below, the high word 5.
    return static_cast<uint32_t>(code & 0xFFFFFFFFu);
}

uint32_t High(uint64_t code)
{
    return static_cast<uint32_t>(code >> 32);
}
} // namespace

void CHallOfFame::SetDefaults()
{
    for (SPilotRecord& record : m_table)
        record.Clear();
    m_bestQuickActionTime = DEFAULT_QUICK_ACTION_TIME;
    for (int v = 0; v < SURVIVAL_VARIANTS; ++v)
    {
        m_bestSurvival[v] = 0;
        m_survivalCode[v] = 0;
    }
    m_firstPlay = true;
}

bool CHallOfFame::Load(const char* folder)
{
    // Reset first so that every failure below leaves the defaults, not whatever was in memory
    // before.
    SetDefaults();
    const std::string path = std::string(folder) + FILE_NAME;
    std::vector<uint8_t> bytes;
    EFileRefusal refusal = EFileRefusal::None;
    if (!ReadWholeUserFile(path, bytes, RECORDS_FILE_LIMIT, &refusal))
    {
        ReportRefusedPlayerFile("The records file", path, refusal, FRESH_START);
        return false;
    }
    CQelMemoryFile file(std::move(bytes));
    std::string why;
    if (Read(file, why))
        return true;
    ReportUnreadPlayerFile("The records file", path, "is damaged (" + why + ")", FRESH_START);
    return false;
}

bool CHallOfFame::Save(const char* folder) const
{
    CQelMemoryFile file;
    return Write(file) && WriteWholeFile(std::string(folder) + FILE_NAME, file.GetBytes());
}

bool CHallOfFame::Write(CFileInterface& file) const
{
    bool ok = WriteFileTag(file, RECORDS_TAG);
    for (const SPilotRecord& record : m_table)
        ok = ok && record.Write(file);
    ok = ok && file.WriteU32(m_bestQuickActionTime) && file.WriteU8(m_firstPlay ? 1 : 0);
    ok = ok && file.WriteU32(m_bestSurvival[0]) && file.WriteU32(m_bestSurvival[1]);
    // Low words go first, code 0 before code 1 in each pair, so Read rebuilds code 0 from words 4
    // and 2 and code 1 from words 5 and 3.
    return ok && file.WriteU32(Low(m_survivalCode[0])) && file.WriteU32(Low(m_survivalCode[1])) &&
           file.WriteU32(High(m_survivalCode[0])) && file.WriteU32(High(m_survivalCode[1]));
}

bool CHallOfFame::Read(CFileInterface& file, std::string& why)
{
    // Parsed into a fresh object so that a failure part way leaves this one as it was; an untagged
    // file leaves that object's survival scores and codes at 0.
    CHallOfFame read;
    CQelBlockReader in(file);
    const bool tagged = in.Tag(RECORDS_TAG);
    for (int i = 0; i < HALL_OF_FAME_SIZE; ++i)
        if (!read.m_table[i].Read(in))
        {
            why = "pilot record " + std::to_string(i) + " is damaged: " + in.GetReason();
            return false;
        }
    in.U32(read.m_bestQuickActionTime, "the best time");
    in.Flag(read.m_firstPlay, "the first-play flag");
    if (tagged)
    {
        uint32_t words[6] = {};
        for (uint32_t& word : words)
            in.U32(word, "the survival scores");
        read.m_bestSurvival[0] = words[0];
        read.m_bestSurvival[1] = words[1];
        read.m_survivalCode[0] = static_cast<uint64_t>(words[4]) << 32 | words[2];
        read.m_survivalCode[1] = static_cast<uint64_t>(words[5]) << 32 | words[3];
    }
    uint8_t beyond = 0;
    uint32_t got = 0;
    // One more byte is asked for, and getting any means the file runs past its last field. The
    // check is skipped after an earlier failure so that the earlier reason is the one given.
    if (!in.Failed() && file.Read(&beyond, 1, &got) && got != 0)
        in.Fail("bytes follow the last field");
    if (in.Failed())
    {
        why = in.GetReason();
        return false;
    }
    *this = read;
    return true;
}

bool CHallOfFame::Insert(const SPilotRecord& record)
{
    for (int i = 0; i < HALL_OF_FAME_SIZE; ++i)
    {
        if (std::strcmp(m_table[i].name, record.name) != 0)
            continue;
        if (m_table[i].score >= record.score)
            return false;
        // Taking the pilot's old entry out shifts the rest up and leaves a cleared entry at the
        // bottom for the second loop.
        for (int j = i; j + 1 < HALL_OF_FAME_SIZE; ++j)
            m_table[j] = m_table[j + 1];
        m_table[HALL_OF_FAME_SIZE - 1].Clear();
        break;
    }
    for (int i = 0; i < HALL_OF_FAME_SIZE; ++i)
    {
        // Equal scores are passed over, so a new record goes after older ones of the same score.
        // Example: with scores 900, 700, 700, 500, a new 700 lands at index 3, 500 moves to index
        // 4 and the last entry drops out.
        if (m_table[i].score >= record.score)
            continue;
        for (int j = HALL_OF_FAME_SIZE - 1; j > i; --j)
            m_table[j] = m_table[j - 1];
        m_table[i].CopyFrom(record);
        return true;
    }
    return false;
}

bool CHallOfFame::RecordQuickActionTime(uint32_t ms)
{
    // An equal time does not count; from the default of 90000 ms, a run must last longer than that
    // to be recorded.
    if (ms <= m_bestQuickActionTime)
        return false;
    m_bestQuickActionTime = ms;
    return true;
}

bool CHallOfFame::RecordSurvivalScore(int variant, uint32_t score, const char* pilotName)
{
    if (variant < 0 || variant >= SURVIVAL_VARIANTS || score <= m_bestSurvival[variant])
        return false;
    m_bestSurvival[variant] = score;
    // The kind enters the code alongside the score and the pilot's name.
    const uint32_t kind = variant == 1 ? SCORE_CODE_SURVIVAL_TIMED : SCORE_CODE_SURVIVAL_OPEN;
    m_survivalCode[variant] = MakeScoreCode(score, kind, pilotName);
    return true;
}

uint32_t CHallOfFame::GetBestSurvivalScore(int variant) const
{
    return variant >= 0 && variant < SURVIVAL_VARIANTS ? m_bestSurvival[variant] : 0;
}

uint64_t CHallOfFame::GetSurvivalCode(int variant) const
{
    return variant >= 0 && variant < SURVIVAL_VARIANTS ? m_survivalCode[variant] : 0;
}
