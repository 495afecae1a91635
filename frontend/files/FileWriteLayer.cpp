/*
 * Sends whole-file writes through a replaceable write layer and wraps plain user-file reads so
 * callers also learn why a read was refused.
 */
#include "frontend/files/FileWriteLayer.h"

#include "utility/source/QelFile.h"

namespace
{
CFileWriteLayer s_gameLayer;
// Set by SetFileWriteLayer; while null, GetFileWriteLayer hands out s_gameLayer.
CFileWriteLayer* s_layer = nullptr;
} // namespace

std::unique_ptr<CFileInterface> CFileWriteLayer::OpenForWriting(const std::string& path)
{
    auto file = std::make_unique<CQelFile>();
    // A path that will not open yields null, which WriteWholeFile turns into false.
    if (!OpenFileByPath(*file, path.c_str(), FILE_OPEN_WRITE))
        return nullptr;
    return file;
}

CFileWriteLayer& GetFileWriteLayer()
{
    return s_layer ? *s_layer : s_gameLayer;
}

void SetFileWriteLayer(CFileWriteLayer* layer)
{
    s_layer = layer;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<CFileInterface> file = GetFileWriteLayer().OpenForWriting(path);
    if (!file)
        return false;
    uint32_t written = 0;
    // An empty vector skips Write, so the file is opened and closed empty.
    if (!bytes.empty() &&
        (!file->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) || written != bytes.size()))
        return false; // abandoned as the file goes
    return file->Close();
}

bool ReadWholeUserFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit, EFileRefusal* refusal)
{
    // Starts as None so the refusal passed back is defined whatever ReadPlainFile sets.
    EFileRefusal why = EFileRefusal::None;
    const bool read = ReadPlainFile(path, limit, bytes, why);
    if (refusal)
        *refusal = why;
    return read;
}

std::string DescribeUserFileRefusal(const std::string& path, EFileRefusal refusal)
{
    return path + " " + DescribeFileRefusal(refusal);
}
