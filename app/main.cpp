/*
 * Parses the command line, then either exits with the parser's code or runs the game.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<bg::LaunchOptions> options = bg::CommandLine::Parse(argc, argv, exitCode);
    if (!options)
        return exitCode;
    return bg::GameApp(std::move(*options)).Run();
}
