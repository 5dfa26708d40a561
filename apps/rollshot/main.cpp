#include <cstdio>
#include <string>
#include <vector>

#include "src/app/Game.h"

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
