/*
 * Maps a plain file read-only and private through mmap and keeps the view until Unmap or the
 * destructor gives it back. Map always unmaps first, so one object holds at most one view.
 * ReleasePages lets a reader drop whole pages it has already passed.
 */
#include "utility/source/QelMappedFile.h"

#include "utility/source/QelPathResolve.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>

bool CQelMappedFile::Map(const char* path, EFileRefusal* refusal)
{
    Unmap();
    EFileRefusal why = EFileRefusal::None;
    uint32_t size = 0;
    // A null path is resolved as an empty name rather than dereferenced.
    int handle = OpenPlainFile(ResolvePathNoCase(path ? path : ""), UINT32_MAX, size, why);
    bool ok = handle >= 0;
    // mmap refuses a length of 0, so an empty file is not mapped; ok stays true and m_mapped is
    // set while m_data stays null.
    if (ok && size > 0)
    {
        void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, handle, 0);
        ok = view != MAP_FAILED;
        if (ok)
        {
            m_data = static_cast<const uint8_t*>(view);
            m_size = size;
        }
        else
            why = EFileRefusal::Unreadable;
    }
    // The mapping holds its own reference to the file, so the descriptor is closed on every path.
    if (handle >= 0)
        close(handle);
    m_mapped = ok;
    if (refusal)
        *refusal = why;
    return ok;
}

void CQelMappedFile::Unmap()
{
    if (m_mapped && m_data)
        munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}

void CQelMappedFile::ReleasePages(const uint8_t* data, size_t size) const
{
    // Any range not wholly inside the view is ignored; the offset is compared against m_size -
    // size, so data + size is never formed past the view.
    if (!m_mapped || !m_data || data < m_data || size > m_size || data - m_data > static_cast<ptrdiff_t>(m_size - size))
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end rounded down, so only whole pages are dropped: with
    // 4096-byte pages, data at 0x1010 and size 0x2000 give first 0x2000 and end 0x3000, one page.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}
