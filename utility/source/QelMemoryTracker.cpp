/*
 * Keeps one record per tracked block in 256 doubly linked lists, picked by a hash of the block's
 * address, all behind one mutex, and reports through assertions when a release finds no record.
 * QelDebugNew records a block after the caller allocates it, and QelDebugDelete forgets it before
 * the caller frees it. QelRealloc removes the old record, reallocates, then records the new block
 * or puts the old record back. The tracker is a function-local static, so it is built on first
 * use.
 */
#include "utility/source/QelMemoryTracker.h"

#include "utility/source/QelAssert.h"

#include <cstdlib>
#include <cstring>

CMemoryTrackerAllocContainer::~CMemoryTrackerAllocContainer()
{
    // Records only; blocks still recorded belong to their owners.
    for (SMemoryTrackerAlloc*& head : m_hashLists)
    {
        while (head)
        {
            SMemoryTrackerAlloc* next = head->m_next;
            delete head;
            head = next;
        }
    }
}

int CMemoryTrackerAllocContainer::GetListIndex(const void* address)
{
    // Blocks are 16-byte aligned on this platform, so the lowest bits carry no
    // information; fold higher bits in to use all lists.
    uintptr_t value = reinterpret_cast<uintptr_t>(address) >> 4;
    // The mask needs kListCount to be a power of two: an address of 0x12340 shifts to 0x1234, and
    // 0x1234 ^ 0x12 ^ 0 = 0x1226, masked to 0x26, which is list 38.
    return static_cast<int>((value ^ (value >> 8) ^ (value >> 16)) & (kListCount - 1));
}

bool CMemoryTrackerAllocContainer::Allocate(const void* address, const char* typeName, size_t size, const char* file,
                                            int line)
{
    // The record is made before the lock is taken, so this allocation happens outside it; if it
    // fails, the block stays untracked and false is returned.
    SMemoryTrackerAlloc* record = new (std::nothrow) SMemoryTrackerAlloc;
    QEL_ASSERT(record);
    if (!record)
        return false;
    record->m_address = address;
    record->m_size = size;
    record->m_file = file;
    record->m_line = line;
    // strncpy copies at most 63 characters, and the last byte of the zero-initialised array is
    // never written, so a long type name is cut short but always terminated.
    std::strncpy(record->m_typeName, typeName ? typeName : "", sizeof(record->m_typeName) - 1);

    std::lock_guard<std::mutex> hold(m_lock);
    SMemoryTrackerAlloc*& head = m_hashLists[GetListIndex(address)];
    // New records go in at the head, so only the head has a null m_prev; Remove relies on that to
    // know when to move the head.
    record->m_next = head;
    if (head)
        head->m_prev = record;
    head = record;
    ++m_liveCount;
    return true;
}

bool CMemoryTrackerAllocContainer::Remove(const void* address, const char* file, int line)
{
    SMemoryTrackerAlloc* found = nullptr;
    bool listEmpty = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        int hashListIdx = GetListIndex(address);
        SMemoryTrackerAlloc*& head = m_hashLists[hashListIdx];
        // This is taken under the lock, so the reports below can tell an empty list apart from an
        // address missing from a list that has records.
        listEmpty = head == nullptr;
        for (SMemoryTrackerAlloc* record = head; record; record = record->m_next)
        {
            if (record->m_address == address)
            {
                found = record;
                break;
            }
        }
        if (found)
        {
            // The record is unlinked from both sides; a head record moves the list's head to its
            // successor instead.
            if (found->m_prev)
                found->m_prev->m_next = found->m_next;
            else
                head = found->m_next;
            if (found->m_next)
                found->m_next->m_prev = found->m_prev;
            --m_liveCount;
        }
    }
    // Reported outside the lock: a handler may allocate.
    static bool s_ignoreEmpty = false;
    static bool s_ignoreMissing = false;
    // Each report site has its own static ignore flag, so silencing one kind of report leaves the
    // other active.
    if (listEmpty)
        ReportAssert("m_hashLists[hashListIdx]", file, line, "CMemoryTrackerAllocContainer::Remove", &s_ignoreEmpty);
    else if (!found)
        ReportAssert("pAlloc", file, line, "CMemoryTrackerAllocContainer::Remove", &s_ignoreMissing);
    // A null found makes this delete do nothing, so an unrecorded address frees nothing here.
    delete found;
    return found != nullptr;
}

void CMemoryTrackerAllocContainer::ReleaseAll()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (SMemoryTrackerAlloc*& head : m_hashLists)
    {
        while (head)
        {
            SMemoryTrackerAlloc* next = head->m_next;
            // Only records typed "malloc" have their blocks freed, with free; all other records
            // are deleted while their blocks are left alone.
            if (std::strcmp(head->m_typeName, "malloc") == 0)
                std::free(const_cast<void*>(head->m_address));
            delete head;
            head = next;
        }
    }
    m_liveCount = 0;
}

size_t CMemoryTrackerAllocContainer::GetLiveCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_liveCount;
}

bool CMemoryTrackerAllocContainer::FindRecord(const void* address, SMemoryTrackerAlloc& out) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const SMemoryTrackerAlloc* record = m_hashLists[GetListIndex(address)]; record; record = record->m_next)
    {
        if (record->m_address == address)
        {
            // The record is copied under the lock and its links are cleared, so the caller's copy
            // points at no list nodes that could later be deleted.
            out = *record;
            out.m_prev = out.m_next = nullptr;
            return true;
        }
    }
    return false;
}

CMemoryTrackerAllocContainer& GetMemoryTracker()
{
    static CMemoryTrackerAllocContainer s_tracker;
    return s_tracker;
}

void* QelDebugNew(void* pointer, const char* typeName, size_t size, const char* file, int line)
{
    if (!pointer)
    {
        static bool s_ignore = false;
        ReportAssertMessage("Memory allocation failed, ", "pObj", file, line, "QelDebugNew", &s_ignore);
        return nullptr;
    }
    GetMemoryTracker().Allocate(pointer, typeName, size, file, line);
    return pointer;
}

void QelDebugDelete(const void* pointer, const char* file, int line)
{
    static bool s_ignoreNull = false;
    static bool s_ignoreInvalid = false;
    if (!pointer)
    {
        ReportAssertMessage("Deletion of NULL pointer, ", "pObj", file, line, "QelDebugDelete", &s_ignoreNull);
        return;
    }
    // Addresses from 0 to 4095 are reported and never looked up in the tracker.
    if (reinterpret_cast<uintptr_t>(pointer) <= 4095)
    {
        ReportAssertMessage("Deletion of invalid pointer", "(t_uint32)pObj > 4095", file, line, "QelDebugDelete",
                            &s_ignoreInvalid);
        return;
    }
    GetMemoryTracker().Remove(pointer, file, line);
}

void* QelRealloc(void* pointer, size_t size, const char* file, int line)
{
    // The old record goes before the block may move; it comes back when the
    // reallocation fails and the old block stays live.
    SMemoryTrackerAlloc old;
    // The record is copied before Remove deletes it, so its type name, size and source line can be
    // restored if realloc fails. A pointer that was never recorded makes Remove report an
    // assertion.
    bool recorded = pointer && GetMemoryTracker().FindRecord(pointer, old);
    if (pointer)
        GetMemoryTracker().Remove(pointer, file, line);
    // A size of 0 asks for the smallest block: realloc may otherwise free the old
    // one and give null, which reads as a failure that kept it.
    void* block = std::realloc(pointer, size ? size : 1);
    if (!block)
    {
        // Only a block that had a record gets it back; the failure is then reported by passing
        // null to QelDebugNew, which returns null.
        if (recorded)
            GetMemoryTracker().Allocate(pointer, old.m_typeName, old.m_size, old.m_file, old.m_line);
        return QelDebugNew(nullptr, "realloc", size, file, line);
    }
    // The new record names this call site, not the place where the block was first allocated.
    GetMemoryTracker().Allocate(block, "realloc", size, file, line);
    return block;
}
