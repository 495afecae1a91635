#include "kestrup/DataFileWriter.h"
#include "kestrup/ExtractPipeline.h"
#include "kestrup/KestrupDlg.h"

#include "utility/source/QelErrorLog.h"
#include "utility/source/QelMemoryTracker.h"
#include "utility/source/QelPathResolve.h"
#include "utility/source/QelPlainFile.h"
#include "utility/source/QelTempFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
CKestrupDlg* s_logDialog = nullptr;
// The output is written under this name beside its own until it is complete.
const char* const PART_SUFFIX = ".part";

// Reasons the utility library reports (a malformed pack, say) go to the log box.
void LogError(const char* text, uint32_t)
{
    if (s_logDialog)
        s_logDialog->Log("%s\r\r\n", text);
}

std::string InFolder(const SKestrupOptions& options, const std::string& name)
{
    return ResolvePathNoCase(options.m_folder + "/" + name);
}

// A path of the folder as the user would find it: from the root, "./" gone.
std::string AbsolutePath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    char* real = realpath(folder.c_str(), nullptr);
    if (!real)
        return path;
    std::string whole = std::string(real) + (std::string(real) == "/" ? "" : "/") + path.substr(slash + 1);
    std::free(real);
    return whole;
}

void PostKind(CKestrupDlg& dialog, SKestrupMessage::EKind kind, uint32_t value = 0)
{
    SKestrupMessage message;
    message.m_kind = kind;
    message.m_value = value;
    dialog.Post(std::move(message));
}

// The pack's bytes of stored files are given back in runs of a few MiB: each release
// makes the kernel drop the pages from the address caches of every core running one of
// the program's threads, and once a file would be some hundreds of such stops a run.
class CStoredBytes
{
public:
    explicit CStoredBytes(const CQelPakFile& pak) : m_pak(pak) {}

    void Add(const uint8_t* data, size_t size)
    {
        // A file a little after the run (past a folder's records) joins it.
        const uint8_t* end = m_begin + m_size;
        if (m_size && data >= end && size_t(data - end) <= kGap)
            m_size = size_t(data - m_begin) + size;
        else
        {
            Flush();
            m_begin = data;
            m_size = size;
        }
        if (m_size >= kRun)
            Flush();
    }

    void Flush()
    {
        if (m_size)
            m_pak.ReleaseData(m_begin, m_size);
        m_size = 0;
    }

private:
    static const size_t kRun = size_t(4) << 20;
    static const size_t kGap = 64 * 1024;
    const CQelPakFile& m_pak;
    const uint8_t* m_begin = nullptr;
    size_t m_size = 0;
};

// A run killed part way left its unfinished output beside the folder's files: the
// part file, or the file layer's temporary file of it (as large as the pack). Those go,
// and nothing else of the folder.
size_t RemoveUnfinishedOutput(const SKestrupOptions& options)
{
    const std::string part = LowerAscii(options.m_outputName + PART_SUFFIX);
    size_t removed =
        RemoveTemporaryFiles(options.m_folder.c_str(), [&](const std::string& name) { return name == part; });
    const std::string partPath = InFolder(options, options.m_outputName + PART_SUFFIX);
    struct stat info;
    if (lstat(partPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(partPath.c_str()) == 0)
        ++removed;
    return removed;
}

void ShowFatal(CKestrupDlg& dialog, const char* text)
{
    SKestrupMessage message;
    message.m_kind = SKestrupMessage::FATAL_BOX;
    message.m_caption = "Fatal Error";
    message.m_text = text;
    dialog.Post(std::move(message));
}
} // namespace

void DecompressThread(CKestrupDlg* dialog)
{
    CKestrupDlg& dlg = *dialog;
    const SKestrupOptions& options = dlg.GetOptions();
    std::unique_lock<std::mutex> section(dlg.m_lock);
    s_logDialog = &dlg;

    // Ends a run that could not start: the box is shown, the finished flag set. The
    // failure is said once, in the box: its fixed text, then what went wrong with which
    // file in plain words (on a terminal the log and the box are one screen, so the
    // log does not say it again).
    auto endFatal = [&](const char* boxText, const std::string& cause) {
        PostKind(dlg, SKestrupMessage::ENABLE_OK);
        ShowFatal(dlg, (std::string(boxText) + "\n" + cause).c_str());
        if (dlg.m_pakFile)
        {
            dlg.m_pakFile->Close();
            QEL_DELETE(dlg.m_pakFile);
            dlg.m_pakFile = nullptr;
        }
        g_errorLog.RemoveListener(&LogError, 0);
        s_logDialog = nullptr;
        section.unlock();
        dlg.m_finished = true;
        PostKind(dlg, SKestrupMessage::COMMAND_OK);
    };

    dlg.Log("Initializing...\r\r\n");
    if (const size_t removed = RemoveUnfinishedOutput(options))
        dlg.Log("Removed %d unfinished file(s) of an earlier run\r\r\n", static_cast<int>(removed));
    dlg.Log("Opening compressed pak file...\r\r\n");
    dlg.m_pakFile = QEL_NEW(CQelPakFile);
    if (!dlg.m_pakFile)
    {
        endFatal("A memory allocation error occurred, please ensure you have free memory and disk space",
                 "The resource pack's reader could not be made: out of memory.");
        return;
    }
    const std::string pakPath = InFolder(options, options.m_pakName);
    if (!dlg.m_pakFile->Open(pakPath.c_str()) || !dlg.m_pakFile->GetRootFolder(dlg.m_rootFolder))
    {
        endFatal("Failed to open compressed data pak file! Installation Failed",
                 "The resource pack " + AbsolutePath(pakPath) + " " + dlg.m_pakFile->GetLastReason() + ".");
        return;
    }
    // From here on the utility library's reasons (a picture that does not decode, say)
    // go to the log.
    g_errorLog.AddListener(&LogError, 0);
    dlg.m_fileCount = dlg.m_rootFolder->CountFiles();
    dlg.Log("Found %d files in pak file...\r\r\n", static_cast<int>(dlg.m_fileCount));
    PostKind(dlg, SKestrupMessage::PROGRESS_POSITION, 0);
    PostKind(dlg, SKestrupMessage::PROGRESS_RANGE, dlg.m_fileCount);
    dlg.m_doneCount = 0;

    // The new output is written beside the old one and replaces it only once it
    // is complete and reads back.
    const std::string outputPath = InFolder(options, options.m_outputName);
    const std::string partPath = outputPath + PART_SUFFIX;
    SDataFileWriter writer;
    errno = 0;
    if (!OpenDataFile(writer, partPath.c_str()))
    {
        const int error = errno;
        endFatal("Failed to create the output data file.\nPlease ensure you have at least 120MB free disk space\nand "
                 "try installing Tessavar again",
                 "The output file " + AbsolutePath(partPath) + " could not be created" +
                     (error ? std::string(": ") + std::strerror(error) : std::string()) + ".");
        return;
    }

    std::vector<SExtractItem> items;
    CollectExtractItems(*dlg.m_rootFolder, "", items);
    SExtractPlan plan;
    plan.m_threadCount = options.m_threadCount > 0 ? options.m_threadCount : GetDefaultExtractThreads();
    CStoredBytes stored(*dlg.m_pakFile);
    bool ok = RunExtractPipeline(items, plan, [&](size_t index, SConvertedFile& file) {
        const SExtractItem& item = items[index];
        dlg.Log("Extracting file - %d/%d - ", static_cast<int>(dlg.m_doneCount + 1), static_cast<int>(dlg.m_fileCount));
        if (!file.m_ok)
        {
            dlg.Log("failed! (%s: %s)\r\r\n", item.m_file->m_name, file.m_error.c_str());
            return false;
        }
        std::string name = GetEntryName(item.m_folderPath, item.m_file->m_name);
        if (!WriteDataFileEntry(writer, name.c_str(), file.m_size, file.m_data))
        {
            dlg.Log("failed!\r\r\n");
            return false;
        }
        // Stored: its bytes in the pack are not read again.
        stored.Add(item.m_file->m_data, item.m_file->m_dataSize);
        ++dlg.m_doneCount;
        dlg.UpdateProgressPicture();
        dlg.Log("ok!\r\r\n");
        PostKind(dlg, SKestrupMessage::PROGRESS_POSITION, dlg.m_doneCount);
        return true;
    });

    stored.Flush();
    if (ok && !CloseDataFile(writer))
    {
        dlg.Log("Failed to finish the output data file!\r\r\n");
        ok = false;
    }
    if (!ok)
        AbandonDataFile(writer);
    PostKind(dlg, SKestrupMessage::ENABLE_OK);
    dlg.m_pakFile->Close();
    QEL_DELETE(dlg.m_pakFile);
    dlg.m_pakFile = nullptr;
    dlg.m_rootFolder = nullptr;

    std::string error;
    if (ok && !VerifyDataFile(partPath.c_str(), writer.m_entries, error))
    {
        dlg.Log("The output data file does not read back: %s\r\r\n", error.c_str());
        ok = false;
    }
    if (ok && (std::rename(partPath.c_str(), outputPath.c_str()) != 0 || !SyncFolder(options.m_folder)))
    {
        dlg.Log("The output data file cannot be put in place!\r\r\n");
        ok = false;
    }
    if (ok)
    {
        // Only now that the new patch is in place may the old one and the pack go.
        dlg.Log("Removing old patch files...\r\r\n");
        // Every spelling of the old patch's name goes: the game would mount any of them.
        // One that stays would be mounted after the new output and hide its files, so
        // the run fails and keeps the pack for another try.
        std::string stuck;
        for (int spelling = 0; spelling < 8; ++spelling)
        {
            const std::string oldPatch = InFolder(options, options.m_oldPatchName);
            if (std::remove(oldPatch.c_str()) != 0)
            {
                if (errno != ENOENT)
                    stuck = oldPatch;
                break;
            }
        }
        if (stuck.empty())
        {
            dlg.Log("\r\r\nFile decompression completed successfully.\r\r\n");
            std::remove(pakPath.c_str());
        }
        else
        {
            dlg.Log("\r\r\nThe old patch file %s could not be removed; remove it and run again.\r\r\n", stuck.c_str());
            ok = false;
        }
    }
    else
    {
        std::remove(partPath.c_str());
        dlg.Log("\r\r\nFile decompression failed - check installer is valid and there is enough free disk "
                "space.\r\r\n");
    }

    g_errorLog.RemoveListener(&LogError, 0);
    s_logDialog = nullptr;
    dlg.m_succeeded = ok;
    section.unlock();
    dlg.m_finished = true;
    PostKind(dlg, SKestrupMessage::COMMAND_OK);
}
