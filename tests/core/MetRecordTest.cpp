// The record of what a run met: only the first occurrence of a key is written, stamped
// with the frame and clock set before it; nothing is kept while the record is off.

#include "core/MetRecord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(MetRecord, WritesEachKeyOnceAtItsFirstFrame)
{
    const std::string path = testing::TempDir() + "met_record_" + std::to_string(getpid());
    ASSERT_TRUE(StartMetRecord(path.c_str()));
    SetMetFrame(7, 280);
    NoteMet("mine.wake");
    SetMetFrame(9, 360);
    NoteMet("mine.wake");
    NoteMet("drone.beacon");
    NoteMetNumbered("chat.", 21);
    NoteMetNumbered("chat.", 21);
    NoteMet("");
    NoteMet(nullptr);
    EXPECT_TRUE(HasMet("mine.wake"));
    EXPECT_FALSE(HasMet("mine.creep"));
    StopMetRecord();
    EXPECT_EQ(ReadWhole(path), "mine.wake frame 7 time 280\ndrone.beacon frame 9 time 360\nchat.21 frame 9 time 360\n");
    std::remove(path.c_str());
}

TEST(MetRecord, OffByDefaultAndForgottenWhenStopped)
{
    StopMetRecord();
    NoteMet("station.docked");
    EXPECT_FALSE(HasMet("station.docked")) << "nothing is kept while the record is off";

    ASSERT_TRUE(StartMetRecord(nullptr)) << "in memory only";
    NoteMet("station.docked");
    EXPECT_TRUE(HasMet("station.docked"));
    StopMetRecord();
    ASSERT_TRUE(StartMetRecord(nullptr));
    EXPECT_FALSE(HasMet("station.docked")) << "a new record starts empty";
    StopMetRecord();

    EXPECT_FALSE(StartMetRecord("/nonexistent-folder/met")) << "a file that cannot be made";
    EXPECT_FALSE(IsMetRecordOn());
}
