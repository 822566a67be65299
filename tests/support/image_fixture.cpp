/*
 * Supplies the file helpers the image tests share. These are a temporary folder per test,
 * whole-file reads and writes that throw when they fail, pattern and demo images written into that
 * folder, and a byte diff of two images. The pattern image holds patternByte at every offset.
 */
#include "tests/support/image_fixture.h"

#include "tools/demo_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace varnel::test {

namespace fs = std::filesystem;

// The folder is named after the current test, with every character other than letters, digits and
// '.' turned into '_', and a random number added so that runs of the same test do not share a
// folder. Outside a running test the name is "x".
TempDir::TempDir() {
    std::random_device random;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "x";
    std::string safe;
    for (char c : name) {
        safe += (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.') ? c : '_';
    }
    path_ = fs::temp_directory_path() / ("varnel-" + safe + "-" + std::to_string(random()));
    fs::create_directories(path_);
}

// Only the error_code overloads are used, so the destructor never throws; any failure to clean up
// is ignored.
TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken the write permission away; give it back so the folder can go.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    std::vector<std::uint8_t> bytes(fs::file_size(path, ec));
    // A file that cannot be opened, whose size cannot be read, or that yields fewer bytes than its
    // size all end in the same exception.
    if (!in || ec ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

fs::path writePatternImage(const TempDir& dir, std::size_t size, const char* name) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = patternByte(i);
    }
    const fs::path path = dir / name;
    writeFile(path, bytes);
    return path;
}

fs::path writeDemoImage(const TempDir& dir, const char* name) {
    const fs::path path = dir / name;
    demo::writeDemoImage(path);
    return path;
}

// Only the common length is compared. For example, before {1,2,3} and after {1,9,3,4} give {1: 9},
// and the extra byte is not reported here.
std::map<std::size_t, std::uint8_t> changedBytes(const std::vector<std::uint8_t>& before,
                                                 const std::vector<std::uint8_t>& after) {
    std::map<std::size_t, std::uint8_t> changes;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        if (before[i] != after[i]) {
            changes[i] = after[i];
        }
    }
    return changes;
}

}  // namespace varnel::test
