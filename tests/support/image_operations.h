#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace varnel::test {

using Bytes = std::vector<std::uint8_t>;

// An operation with the object it works on, made fresh for each run. What that object holds in memory must
// not change when the operation fails.
struct Operation {
    std::string name;
    bool writes = false;
    std::uint64_t needs = 0;  // the file size that is just enough
    std::function<void(const std::filesystem::path&)> run;
    std::function<Bytes()> state;
};

// Every operation of the data layer that touches the image, each made fresh for a run. A new reader or writer
// joins every case of the fault test (tests/data/test_image_faults.cpp) with one row in this table.
const std::vector<std::function<Operation()>>& imageOperations();

}  // namespace varnel::test
