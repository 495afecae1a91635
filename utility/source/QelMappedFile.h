#pragma once
// A whole file mapped read-only into memory, for readers that use records in
// place. The name is found ignoring case and with either separator. Only a plain
// file is mapped: a named pipe, a device, a folder or a link to nothing under the
// name is refused without blocking (see QelPlainFile.h).

#include "utility/source/QelPlainFile.h"

#include <cstddef>
#include <cstdint>

class CQelMappedFile
{
public:
    CQelMappedFile() = default;
    ~CQelMappedFile() { Unmap(); }
    CQelMappedFile(const CQelMappedFile&) = delete;
    CQelMappedFile& operator=(const CQelMappedFile&) = delete;

    // False when the file is missing, no plain file, unreadable or cannot be
    // mapped, with the reason in `refusal` when asked for (Unreadable when only the
    // mapping failed). An empty file maps as zero bytes.
    bool Map(const char* path, EFileRefusal* refusal = nullptr);
    void Unmap();

    const uint8_t* GetData() const { return m_data; }
    size_t GetSize() const { return m_size; }

    // Gives back the memory of the whole pages within [data, data + size), a part of the
    // mapping that has been read and is not needed again soon: the view stays valid and
    // reads those bytes from the file again if they are touched. Keeps a long pass over a
    // large file from holding all of it in memory.
    void ReleasePages(const uint8_t* data, size_t size) const;

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
};
