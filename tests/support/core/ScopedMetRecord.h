#pragma once
// The record of what a run met, kept in memory for one scope: a test plays a behaviour
// and asks whether its key was noted; the record stops when the scope ends, also when a
// failed assertion leaves the test early.

#include "core/MetRecord.h"

class CScopedMetRecord
{
public:
    CScopedMetRecord() { StartMetRecord(nullptr); }
    ~CScopedMetRecord() { StopMetRecord(); }
    CScopedMetRecord(const CScopedMetRecord&) = delete;
    CScopedMetRecord& operator=(const CScopedMetRecord&) = delete;

    bool Has(const char* key) const { return HasMet(key); }
};
