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
           "                [--stage K] [--bot [--bot-runs N] [--bot-rooms M] [--bot-reaction "
           "MS]]\n"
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
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--bot-reaction") {
            const std::string* v = value("a time in milliseconds");
            int ms = 0;
            if (!v) {
                return result;
            }
            if (!ParseNumber(*v, ms) || ms < 0 || ms > 5000) {
                result.error = "--bot-reaction needs milliseconds from 0 to 5000, not '" + *v + "'";
                return result;
            }
            o.botReactionMs = ms;
        } else if (arg == "--bot-runs" || arg == "--bot-rooms" || arg == "--stage") {
            const std::string* v = value(arg == "--stage" ? "a stage index" : "a number");
            int n = 0;
            if (!v) {
                return result;
            }
            bool stage = arg == "--stage";
            if (!ParseNumber(*v, n) || n < (stage ? 0 : 1)) {
                result.error = arg +
                               (stage ? " needs a stage index (0 or more)"
                                      : " needs a positive whole number") +
                               ", not '" + *v + "'";
                return result;
            }
            (arg == "--bot-runs" ? o.botRuns : arg == "--bot-rooms" ? o.botRooms : o.stage) = n;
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
    } else if ((o.botRuns || o.botRooms || o.botReactionMs) && !o.bot) {
        result.error = "--bot-runs, --bot-rooms and --bot-reaction are for the bot; add --bot";
    } else if (o.bot && o.replayFile) {
        result.error = "--bot and --replay cannot go together: a replay plays its own input";
    } else if ((o.botRuns || o.botRooms) && o.recordFile) {
        result.error = "--record records one run; leave out --bot-runs and --bot-rooms";
    } else if (o.stage && o.scene && *o.scene != "GameScene") {
        result.error = "--stage plays in GameScene; leave out --scene " + *o.scene;
    } else if (o.stage && o.replayFile) {
        result.error = "--replay takes the stage from its file; leave out --stage";
    } else if (o.stage && o.recordFile) {
        // A recording names its scene, not the stage chosen for it: its replay would differ.
        result.error = "--record cannot keep --stage yet; record a run from home or a scene";
    } else if (o.replayFile && (o.scene || o.seed || o.frames || o.dataDir)) {
        result.error =
            "--replay takes the scene, seed, length and saved data from its file; leave out "
            "--scene, --seed, --frames and --data-dir";
    }
    return result;
}

}  // namespace Rollshot::App
