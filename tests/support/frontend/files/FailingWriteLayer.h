#pragma once
// A file-write layer for tests that makes the player's files fail part-way: the Nth
// write call (counted over every file opened while it is installed) writes half its
// bytes and fails, or the Nth file's Close (its rename) fails, or the Nth file's Close
// renames it and then fails (as when its folder cannot be flushed), or the process is
// killed (SIGKILL) as the Nth file's Close begins, before its rename: run that in a
// death test. Installed for the object's life.
//
//   CFailingWriteLayer failing;
//   failing.FailWrite(2);            // the second write call fails
//   EXPECT_FALSE(hall.Save(folder)); // the old file is still there

#include "frontend/files/FileWriteLayer.h"

class CFailingWriteLayer : public CFileWriteLayer
{
public:
    CFailingWriteLayer();
    ~CFailingWriteLayer() override;

    // 0: never.
    void FailWrite(int n) { m_failWrite = n; }
    void FailClose(int n) { m_failClose = n; }
    void FailOpen(int n) { m_failOpen = n; }
    void FailFlush(int n) { m_failFlush = n; }
    void KillAtClose(int n) { m_killClose = n; }

    std::unique_ptr<CFileInterface> OpenForWriting(const std::string& path) override;

    // Counted by the files it opened.
    bool TakeWrite();
    bool TakeClose();
    // After the close counted last renamed its file.
    bool TakeFlush() const { return m_closes != m_failFlush; }

private:
    int m_failWrite = 0;
    int m_failClose = 0;
    int m_failOpen = 0;
    int m_failFlush = 0;
    int m_killClose = 0;
    int m_writes = 0;
    int m_opens = 0;
    int m_closes = 0;
};
