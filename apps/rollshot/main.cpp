#include <cstdio>
#include <string>
#include <vector>

#include "src/app/Game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Rollshot::ParsedOptions parsed = Rollshot::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "rollshot: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s\n", Rollshot::Usage().c_str());
        return 0;
    }
    return Rollshot::RunGame(parsed.options);
}
