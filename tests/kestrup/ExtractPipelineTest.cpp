/*
 * Tests that RunExtractPipeline hands each file of a pack to the writer callback in pack order,
 * whatever the thread count and memory budget, and that a false return from that callback ends the
 * run. SMemoryPack holds the names and bytes in its own vectors, and Finish points the file
 * records and the items into them, so every Add must come before Finish. MakeMixedPack mixes 40
 * images, mostly small and some large, with six plain text files so that conversion costs differ
 * widely.
 */
#include "kestrup/ExtractPipeline.h"
#include "tests/kestrup/KestrupFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Files of one pack in memory: images of many sizes, a few large ones among them, with
// plain copies between.
struct SMemoryPack
{
    std::vector<std::string> m_names;
    std::vector<std::string> m_bytes;
    // The side is also the expected image width and height, which lets the callback work out the
    // converted size.
    std::vector<uint32_t> m_sides; // 0 for a copied file
    std::vector<SQelPakFileFile> m_files;
    std::vector<SExtractItem> m_items;

    void Add(const std::string& name, const std::string& bytes, uint32_t side)
    {
        m_names.push_back(name);
        m_bytes.push_back(bytes);
        m_sides.push_back(side);
    }

    void Finish()
    {
        // Sized once before any item takes an address, so the pointers stored in m_items never
        // move; a push_back per file could reallocate and leave them dangling.
        m_files.resize(m_names.size());
        for (size_t i = 0; i < m_names.size(); ++i)
        {
            m_files[i].m_name = m_names[i].c_str();
            // The size counts the terminating zero of the name.
            m_files[i].m_nameSize = uint32_t(m_names[i].size() + 1);
            m_files[i].m_data = reinterpret_cast<const uint8_t*>(m_bytes[i].data());
            m_files[i].m_dataSize = uint32_t(m_bytes[i].size());
            m_items.push_back({"data", &m_files[i]});
        }
    }
};

SMemoryPack MakeMixedPack()
{
    SMemoryPack pack;
    for (uint32_t i = 0; i < 40; ++i)
    {
        // Every tenth image is large; a text file follows every seventh.
        const uint32_t side = i % 10 == 0 ? 400 : 4 + i;
        pack.Add("img" + std::to_string(i) + ".jp2", EncodeImage(MakePixels(side, side, uint8_t(i)), side, side, true),
                 side);
        if (i % 7 == 0)
            pack.Add("note" + std::to_string(i) + ".txt", "note " + std::to_string(i), 0);
    }
    pack.Finish();
    return pack;
}

TEST(ExtractPipeline, DeliversEveryFileInPackOrderWhateverTheMemoryBudget)
{
    const SMemoryPack pack = MakeMixedPack();
    // File 0 is img0 (side 400) and file 2 is img1 (side 5), because note0 sits between them.
    const uint64_t largeCost = EstimateConvertCost(pack.m_files[0]);
    const uint64_t smallCost = EstimateConvertCost(pack.m_files[2]);
    ASSERT_GT(largeCost, smallCost * 2);
    // Room for one large file and a few small ones (small ones then overtake a large one
    // while it waits), for less than one large file, and the default.
    for (uint64_t budget : {largeCost + smallCost * 4, largeCost / 2, uint64_t(0)})
        for (int threads : {1, 4})
        {
            SCOPED_TRACE(testing::Message() << "budget " << budget << ", " << threads << " threads");
            SExtractPlan plan;
            plan.m_threadCount = threads;
            plan.m_memoryBudget = budget;
            std::vector<size_t> order;
            const bool ran = RunExtractPipeline(pack.m_items, plan, [&](size_t index, SConvertedFile& file) {
                order.push_back(index);
                EXPECT_TRUE(file.m_ok) << file.m_error;
                const uint32_t side = pack.m_sides[index];
                // A converted image is an 18-byte header plus 4 bytes a pixel, e.g. side 5 gives
                // 18 + 100 = 118; a copied file keeps its size.
                const size_t expected = side ? 18 + size_t(side) * side * 4 : pack.m_bytes[index].size();
                EXPECT_EQ(file.m_size, expected) << pack.m_names[index];
                if (side == 0)
                {
                    EXPECT_EQ(std::memcmp(file.m_data, pack.m_bytes[index].data(), file.m_size), 0);
                }
                return true;
            });
            EXPECT_TRUE(ran);
            // Each index must arrive exactly once and in ascending order, even when four threads
            // finish files out of order.
            ASSERT_EQ(order.size(), pack.m_items.size());
            for (size_t i = 0; i < order.size(); ++i)
                EXPECT_EQ(order[i], i);
        }
}

TEST(ExtractPipeline, AStopFromTheWriterEndsTheRun)
{
    const SMemoryPack pack = MakeMixedPack();
    for (int threads : {1, 4})
    {
        SExtractPlan plan;
        plan.m_threadCount = threads;
        size_t delivered = 0;
        EXPECT_FALSE(RunExtractPipeline(pack.m_items, plan, [&](size_t index, SConvertedFile&) {
            ++delivered;
            // Indexes 0 to 4 return true and index 5 returns false, so six files are delivered,
            // nothing follows the stop, and the run reports false.
            return index < 5;
        }));
        EXPECT_EQ(delivered, 6u);
    }
}
} // namespace
