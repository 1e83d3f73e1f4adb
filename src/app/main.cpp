#include <iostream>
#include <memory>

#include "app/AppOptions.h"
#include "app/ProgressCommands.h"
#include "app/ScriptPlayer.h"
#include "app/Session.h"
#include "platform/PrintableText.h"
#include "platform/sdl/ErrorBox.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/SqliteStore.h"

using namespace tangrelle;

namespace {

int fail(const std::string& message, int code) {
    std::cerr << "tangrelle: " << printableText(message) << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = parseArguments(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "tangrelle: " << printableText(parsed.error) << "\n" << "Try 'tangrelle --help'.\n";
        return 2;
    }
    const AppOptions& options = parsed.options;
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "tangrelle " << TANGRELLE_VERSION << "\n";
        return 0;
    }

    // Start-up failures also go to a message box for a player who started the game from the
    // desktop and sees no terminal; automated runs (screenshots, counted frames, scripts)
    // keep to stderr and never wait for a click. The exit code stays 1.
    const bool automated = !options.screenshotPath.empty() || options.frames > 0 || !options.scriptPath.empty() ||
                           wantsProgressCommand(options);
    auto failAtStart = [automated](const std::string& message) {
        const int code = fail(message, 1);
        if (!automated) sdl::showErrorBox("Tangrelle", message);
        return code;
    };

    sdl::FrontEnd frontEnd(frontEndConfigOf(options, argc > 0 ? argv[0] : ""));

    std::string error;
    if (!frontEnd.initFolders(error)) return failAtStart(error);
    // One copy of the game per data folder: a second one would write over the first's
    // progress. Without the lock there is no telling whether another copy runs, so the
    // game does not start either.
    DataFolderLock folderLock;
    if (folderLock.acquire(frontEnd.writableDir(), error) != DataFolderLock::Result::Locked)
        return failAtStart(error);
    // The store comes first: nothing else starts when the player's data cannot be kept.
    std::unique_ptr<SqliteStore> sqlite = SqliteStore::open(frontEnd.writableDir(), frontEnd.log(), error);
    if (!sqlite) return failAtStart("cannot open the settings store: " + error);
    // Exporting or importing progress needs the store only: no window opens.
    if (wantsProgressCommand(options))
        return runProgressCommand(options, *sqlite, options.japanese.value_or(false), std::cout, std::cerr);
    // A lock file deleted while the game runs (alone or with the folder) is taken again
    // before the next write, so that a copy started later is refused. When a copy started
    // meanwhile holds it, this one goes on writing all the same: each write reads what it
    // changes inside its own transaction, so the two copies' clears add up, and stopping
    // would lose this player's progress instead.
    std::string lockTrouble;
    sqlite->setWriteCheck([&folderLock, &frontEnd, &lockTrouble] {
        std::string problem;
        switch (folderLock.renew(problem)) {
            case DataFolderLock::Result::Locked: problem.clear(); break;
            case DataFolderLock::Result::HeldByAnother:
                problem = "the lock file was deleted and another copy of the game took it; this copy goes on saving";
                break;
            case DataFolderLock::Result::Failed: break;
        }
        if (!problem.empty() && problem != lockTrouble) frontEnd.log().write("data folder: " + problem);
        lockTrouble = problem;
        return true;
    });
    if (!frontEnd.initVideo(error)) return failAtStart(error);

    Session session(options, frontEnd, *sqlite);
    // At quit: one last try for anything still waiting. Progress that stays unsaved is
    // said, and the exit code is 1.
    auto saveAtQuit = [&](int code) {
        PendingWritesStore& store = session.store();
        if (store.flush()) return code;
        const size_t waiting = store.pendingCount();
        const std::string message =
            "progress could not be saved at quit" +
            (waiting ? ": " + std::to_string(waiting) + " settings are lost" : std::string()) +
            " (the disk is full or failing, or the data folder " + frontEnd.writableDir() +
            " cannot be written)";
        std::cerr << "tangrelle: " << printableText(message) << "\n";
        if (!automated) sdl::showErrorBox("Tangrelle", message);
        return code != 0 ? code : 1;
    };
    if (!session.start(error)) return failAtStart(error);

    if (!options.scriptPath.empty()) {
        ScriptPlayer script;
        if (!script.load(options.scriptPath, error)) return fail(error, 2);
        const int scriptCode = script.run(frontEnd, session.director());
        session.director().stop();
        return saveAtQuit(scriptCode);
    }

    sdl::RunLimits limits;
    limits.screenshotPath = options.screenshotPath;
    limits.screenshotAfter = options.screenshotAfter;
    limits.maxFrames = options.frames;
    const int code = frontEnd.run(limits);
    frontEnd.prepareForProcessExit();
    // The screen's players and ad objects refer to the services: it goes first.
    session.director().stop();
    return saveAtQuit(code);
}
