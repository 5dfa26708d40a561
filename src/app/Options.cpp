#include "src/app/Options.h"

#include <charconv>

namespace Rollshot::App {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string Usage() {
    return "usage: rollshot [--headless] [--scene NAME] [--frames N] [--seed S] [--data-dir DIR]\n"
           "                [--screenshot FILE] [--window WxH] [--assets DIR] [--record FILE]\n"
           "       rollshot [--headless] --replay FILE [--assets DIR]";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                result.error = arg + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) {
                return result;
            }
            o.scene = *v;
        } else if (arg == "--frames") {
            const std::string* v = value("a number of frames");
            int frames = 0;
            if (!v) {
                return result;
            }
            if (!ParseNumber(*v, frames) || frames <= 0) {
                result.error = "--frames needs a positive whole number, not '" + *v + "'";
                return result;
            }
            o.frames = frames;
        } else if (arg == "--seed") {
            const std::string* v = value("a seed");
            uint64_t seed = 0;
            if (!v) {
                return result;
            }
            if (!ParseNumber(*v, seed)) {
                result.error = "--seed needs a whole number, not '" + *v + "'";
                return result;
            }
            o.seed = seed;
        } else if (arg == "--data-dir") {
            const std::string* v = value("a directory");
            if (!v) {
                return result;
            }
            o.dataDir = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) {
                return result;
            }
            o.screenshot = *v;
        } else if (arg == "--assets") {
            const std::string* v = value("a directory");
            if (!v) {
                return result;
            }
            o.assetsDir = *v;
        } else if (arg == "--window") {
            const std::string* v = value("a size such as 1280x720");
            if (!v) {
                return result;
            }
            size_t x = v->find('x');
            WindowSize size;
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), size.width) ||
                !ParseNumber(v->substr(x + 1), size.height) || size.width < 160 ||
                size.height < 160 || size.width > 8192 || size.height > 8192) {
                result.error =
                    "--window needs WIDTHxHEIGHT in pixels, each 160 to 8192, not '" + *v + "'";
                return result;
            }
            o.window = size;
        } else if (arg == "--record" || arg == "--replay") {
            const std::string* v = value("a file name");
            if (!v) {
                return result;
            }
            (arg == "--record" ? o.recordFile : o.replayFile) = *v;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    if (o.headless && o.screenshot) {
        result.error = "--screenshot needs a window; leave out --headless";
    } else if (o.headless && o.window) {
        result.error = "--window needs a window; leave out --headless";
    } else if (o.recordFile && o.replayFile) {
        result.error = "--record and --replay cannot go together";
    } else if (o.replayFile && (o.scene || o.seed || o.frames || o.dataDir)) {
        result.error =
            "--replay takes the scene, seed, length and saved data from its file; leave out "
            "--scene, --seed, --frames and --data-dir";
    }
    return result;
}

}  // namespace Rollshot::App
