#include <cstdio>
#include <string>
#include <vector>

#include "src/app/Game.h"

#ifdef ROLLSHOT_SDL_MAIN
// On a phone SDL owns the process's entry point and calls this one as SDL_main.
#include <SDL_main.h>
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Rollshot::App::ParsedOptions parsed = Rollshot::App::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "rollshot: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s\n", Rollshot::App::Usage().c_str());
        return 0;
    }
    return Rollshot::App::RunGame(parsed.options);
}
