/*
 * Lists a folder's files, sorts them by relative path and feeds each path and its bytes into one
 * running Fnv1a64. An empty folder gives the starting value; one that cannot be listed throws.
 */
#include "engine/core/Hash.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

uint64_t HashFolder(const std::filesystem::path& root) {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            files.emplace_back(it->path().lexically_relative(root).generic_string(), it->path());
        }
    }
    if (ec) {
        throw std::runtime_error(root.string() + ": cannot list the folder: " + ec.message());
    }
    // The directory walk's order is the file system's; the hash must not be.
    std::sort(files.begin(), files.end());
    Fnv1a64 hash;
    std::array<char, 16384> buffer;
    for (const auto& [name, path] : files) {
        hash.Add(name);
        // The lengths mark where a path and a content end: file "a" holding "bc" and file "ab"
        // holding "c" feed in different bytes.
        hash.AddU64(name.size());
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error(path.string() + ": cannot read the file");
        }
        uint64_t size = 0;
        // The last block is usually short and makes read fail, so gcount decides: 40000 bytes come
        // as 16384, 16384 and 7232.
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
            auto n = static_cast<size_t>(in.gcount());
            hash.Add(std::span(reinterpret_cast<const uint8_t*>(buffer.data()), n));
            size += n;
        }
        hash.AddU64(size);
    }
    return hash.Value();
}

}  // namespace Engine
