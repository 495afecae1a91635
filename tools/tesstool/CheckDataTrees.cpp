// Every definition file of the program folder must parse to its end: the grammar drops
// a broken block and everything after it without a word, so a slip in one line would
// silently empty the rest of a file; and a pack must be whole. The game makes the same
// checks at start-up.

#include "core/GameDataCheck.h"
#include "tools/tesstool/DataCheck.h"
#include "utility/source/QelPackArchive.h"

namespace
{
void CheckDataTrees(CDataCheckReport& report)
{
    // Definition files may also come from the packs, as the game finds them.
    if (!g_packArchive)
        InitPackArchive();
    for (const SPackArchiveDamage& pack : GetPackArchiveDamage())
        report.Add(pack.path, 0, pack.text);
    for (const std::string& file : ListDefinitionFiles())
        report.NoteChecked(file);
    for (const SDataFileProblem& problem : CheckDefinitionFiles())
        report.Add(problem.file, problem.line, problem.text);
}

CDataChecker s_dataTrees("data trees", &CheckDataTrees);
} // namespace
