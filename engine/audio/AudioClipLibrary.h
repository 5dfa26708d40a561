#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace Engine {

// The sounds that content refers to, by asset path ("audio/shot"), loaded on first use from the
// asset database's folder and kept for the life of the engine. An engine service.
class AudioClipLibrary {
public:
    static AudioClipLibrary& Instance();

    // "audio/shot" finds audio/shot.wav, then audio/shot.ogg, under the asset folder; a path
    // with its extension names that file. Throws AssetError when there is none or it is broken.
    const AudioClip& Load(std::string_view path);
    // A clip made in code, found from now on under `path`. Throws std::logic_error when the
    // path is taken.
    const AudioClip& Add(std::string path, AudioClip clip);
    const AudioClip* Find(std::string_view path) const;

private:
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> _clips;
};

}  // namespace Engine
