// The folders of the program: its own folder (the executable's), the user's
// documents folder and the data folder inside it ("Oxil/Tarsion") that holds
// the configuration, the log, the event data file and its backups. Each can
// be pointed elsewhere by an environment variable (TARSION_PROGRAM_DIR,
// TARSION_DOCUMENTS_DIR, TARSION_DATA_DIR), which tests use.
//
// When the data folder cannot be made, files go to the per-user fallback
// folder ($XDG_DATA_HOME or ~/.local/share, then "Oxil/Tarsion"), and when
// that cannot be made either, to the program folder. Saving and loading walk
// the same order.
#pragma once

#include <filesystem>
#include <vector>

namespace Folders {

std::filesystem::path ProgramFolder();
// TARSION_DOCUMENTS_DIR, the desktop's documents folder, ~/Documents when it
// exists, else the home folder; empty when there is none.
std::filesystem::path DocumentsFolder();
// TARSION_DATA_DIR, else the documents folder + "Oxil/Tarsion"; empty when
// there is no documents folder. Not created here.
std::filesystem::path DataFolder();
std::filesystem::path FallbackDataFolder();
// The folders files go to, in the order they are tried: data folder,
// fallback folder, program folder (empty ones left out).
std::vector<std::filesystem::path> DataFolderChoices();
// The first choice that exists or can be created now; empty when none.
std::filesystem::path PrepareDataFolder();
// The first choice that holds a file of that name; empty when none does.
std::filesystem::path FindDataFile(const std::filesystem::path& name);

}  // namespace Folders
