#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace Testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rollshot-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace Testing
