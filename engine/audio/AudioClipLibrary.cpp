/*
 * Keeps one clip per requested path and decodes it on the first request. Load looks in the map
 * first, then tries files under the root of the AssetDatabase service, while Add fills the same
 * map with clips made in code. Added clips are therefore found even when no asset folder is
 * installed.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <stdexcept>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"

namespace Engine {

AudioClipLibrary& AudioClipLibrary::Instance() {
    return Runtime::Instance().Service<AudioClipLibrary>();
}

const AudioClip* AudioClipLibrary::Find(std::string_view path) const {
    auto it = _clips.find(std::string(path));
    return it == _clips.end() ? nullptr : it->second.get();
}

const AudioClip& AudioClipLibrary::Load(std::string_view path) {
    if (const AudioClip* clip = Find(path)) {
        return *clip;
    }
    AssetDatabase* db = Runtime::Instance().FindService<AssetDatabase>();
    if (!db) {
        throw AssetError("no sound \"" + std::string(path) + "\": no asset folder is installed");
    }
    std::filesystem::path relative(path);
    std::vector<std::filesystem::path> candidates;
    std::string extension = relative.extension().string();
    if (extension == ".wav" || extension == ".ogg") {
        candidates.push_back(relative);
    } else {
        // The extension is appended, not swapped, so "audio/shot.v2" looks for
        // "audio/shot.v2.wav".
        candidates.push_back(std::string(path) + ".wav");
        candidates.push_back(std::string(path) + ".ogg");
    }
    for (const auto& candidate : candidates) {
        std::filesystem::path file = db->Root() / candidate;
        if (std::filesystem::is_regular_file(file)) {
            std::string display = (db->Root().filename() / candidate).generic_string();
            // A file that exists but cannot be decoded throws here: the next candidate is not
            // tried and nothing is cached.
            auto clip = std::make_unique<AudioClip>(AudioClip::Load(file, display));
            const AudioClip& ref = *clip;
            // The key is the path as requested, so the same request hits Find next time. The
            // reference stays valid because only the owning pointer moves.
            _clips.emplace(std::string(path), std::move(clip));
            return ref;
        }
    }
    std::string tried = (db->Root().filename() / candidates.front()).generic_string();
    if (candidates.size() > 1) {
        tried += " or .ogg";
    }
    throw AssetError("no sound \"" + std::string(path) + "\" (" + tried + ")");
}

const AudioClip& AudioClipLibrary::Add(std::string path, AudioClip clip) {
    // Must come before the insert: emplace keeps an existing entry, which would leave the returned
    // reference without an owner.
    if (_clips.contains(path)) {
        throw std::logic_error("a sound is already known as \"" + path + "\"");
    }
    auto owned = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip& ref = *owned;
    _clips.emplace(std::move(path), std::move(owned));
    return ref;
}

}  // namespace Engine
