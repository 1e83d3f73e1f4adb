/*
 * Moves progress out of or into a settings store as a transfer code, prints the result and returns
 * the status that main exits with.
 */
#include "app/ProgressCommands.h"

#include <string>

#include "storage/ProgressTransfer.h"

namespace tangrelle {

bool wantsProgressCommand(const AppOptions& options) { return options.exportProgress || options.importCode; }

int runProgressCommand(const AppOptions& options, SettingsStore& store, bool japanese, std::ostream& out,
                       std::ostream& err) {
    // Export returns at once, so when both are asked for the import does not run.
    if (options.exportProgress) {
        out << encodeTransferCode(readSnapshot(store)) << "\n";
        return 0;
    }
    ImportOutcome outcome;
    const TransferError error = importTransferCode(store, options.importCode.value_or(""), outcome);
    if (error != TransferError::None) {
        std::string reason = transferErrorText(error, japanese);
        for (char& c : reason)
            if (c == '\n') c = ' ';
        err << "tangrelle: the progress was not imported: " << reason << "\n";
        return 2;
    }
    // An import is reported as done only after the flush has succeeded too; when the import itself
    // was not saved, the flush is not tried.
    if (!outcome.saved || !store.flush()) {
        err << "tangrelle: the progress could not be saved (the disk is full or the data folder cannot be written)\n";
        return 1;
    }
    out << "imported: " << outcome.newClears << " new clears, " << outcome.newBonusStages << " new bonus stages, "
        << outcome.hintsAfter << " hints\n";
    return 0;
}

}  // namespace tangrelle
