/*
 * Picks the command named by the first argument, hands it the remaining words and returns its
 * result as the exit status.
 */
#include <iostream>
#include <string>

#include "Args.h"

namespace {

constexpr const char* HELP =
    "usage: tangrelle-stages COMMAND [options]   (COMMAND --help for its options)\n"
    "  generate  grow random stages and print their stage info strings\n"
    "  check     check stage lines against every stage rule\n"
    "  solve     count the finished boards of one stage under the play rules\n"
    "  rate      count finished boards and search nodes for many stage lines\n"
    "  dump      print the built-in stage table\n"
    "  dups      report stages of a level that use the same pieces\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace tangrelle::stagetool;
    // argc is tested first because argv[1] is a null pointer without arguments, and no std::string
    // may be built from that. Help that was asked for exits 0, a missing command 2.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
        std::cout << HELP;
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    // Index 2 skips the program name and the command.
    Args args(argc, argv, 2);
    if (command == "generate") return runGenerate(args);
    if (command == "check") return runCheck(args);
    if (command == "solve") return runSolve(args);
    if (command == "rate") return runRate(args);
    if (command == "dump") return runDump(args);
    if (command == "dups") return runDups(args);
    std::cerr << "unknown command \"" << command << "\"\n" << HELP;
    return 2;
}
