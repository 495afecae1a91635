#pragma once
// The record of what a run met: each behaviour of the game that a player can meet (an
// alien node visited, a mine waking, a laser bouncing...) notes its key where it
// happens, and the record keeps the first time each key came up. Automated runs name a
// file in TESSAVAR_MET and get one line per key, in the order they were first met:
//   KEY frame N time MS
// with the frame counted as TESSAVAR_SCRIPT and TESSAVAR_TRACE count them and the game
// clock of that frame. The program tests list the keys a run must meet, so a behaviour
// that the sample data stops reaching fails them.
//
// Keys are short dotted lower-case words ("alien.reward", "drone.mine"), written where
// the behaviour happens. Noting reads nothing of the simulation and changes nothing in
// it; with the record off (the default) a note costs one test.

#include <cstdint>

// Starts recording; PATH (may be null) is the file the first occurrences go to, else
// they are only kept in memory (the tests' harness). False when the file cannot be made.
bool StartMetRecord(const char* path);
// Starts recording to the file TESSAVAR_MET names; nothing without it. False when the
// file cannot be made.
bool StartMetRecordFromEnvironment();
void StopMetRecord();
bool IsMetRecordOn();

// The frame and game clock the next first occurrences are stamped with.
void SetMetFrame(uint32_t frame, uint32_t timeMs);

// Notes that KEY happened now; only its first occurrence is recorded.
void NoteMet(const char* key);
// The same for a key that ends in a number, PREFIX followed by it ("chat." and 21 make
// "chat.21", "wreck.carrier.z" and 0 "wreck.carrier.z0"), so that each chat or zone
// is a key of its own.
void NoteMetNumbered(const char* prefix, int number);
// Whether KEY has been noted since the record started.
bool HasMet(const char* key);
