// The floor of the editor's commands: a plain C++ program that moves the same bytes as each command, with
// nothing between them. bench_commands starts it as it starts the commands and compares their CPU.
//
//   command_floor version
//   command_floor check IMAGE OUTPUT_BYTES      reads the checked bytes, writes as many bytes as the findings
//   command_floor export IMAGE OUT SIZE         reads the exported bytes, writes SIZE bytes beside OUT,
//   renames command_floor import TEXT IMAGE             reads the text, reads and writes back the imported
//   bytes

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The bytes the commands read, as the data library lays them out: the check reads the header and the run
// from the first level record to the last, the export and the import the run from the layout table on.
constexpr off_t kHeaderSize = 16;
constexpr off_t kCheckedStart = 0x1817F;
constexpr off_t kLayoutStart = 0x160EE;
constexpr off_t kDungeonEnd = 0x19C3B;

bool readAt(int fd, std::vector<char>& bytes, off_t offset) {
    return ::pread(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size());
}

int check(const char* image, std::size_t outputBytes) {
    const int fd = ::open(image, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    std::vector<char> header(kHeaderSize);
    std::vector<char> bytes(kDungeonEnd - kCheckedStart);
    if (fd < 0 || ::fstat(fd, &status) != 0 || !readAt(fd, header, 0) || !readAt(fd, bytes, kCheckedStart)) {
        return 2;
    }
    ::close(fd);
    std::cout << std::string(outputBytes, 'x');
    return 0;
}

int exportText(const char* image, const std::string& out, std::size_t size) {
    const int fd = ::open(image, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    std::vector<char> bytes(kDungeonEnd - kLayoutStart);
    if (fd < 0 || ::fstat(fd, &status) != 0 || !readAt(fd, bytes, kLayoutStart)) {
        return 2;
    }
    ::close(fd);
    const std::string text(size, ' ');
    std::string beside = out + ".XXXXXX";
    const int file = ::mkstemp(beside.data());
    if (file < 0 || ::write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(file) != 0 || ::close(file) != 0 || ::rename(beside.c_str(), out.c_str()) != 0) {
        return 2;
    }
    return 0;
}

int importText(const char* text, const char* image) {
    const int in = ::open(text, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (in < 0 || ::fstat(in, &status) != 0) {
        return 2;
    }
    std::vector<char> json(static_cast<std::size_t>(status.st_size));
    if (!readAt(in, json, 0)) {
        return 2;
    }
    ::close(in);
    const int fd = ::open(image, O_RDWR | O_CLOEXEC);
    std::vector<char> bytes(kDungeonEnd - kLayoutStart);
    if (fd < 0 || ::fstat(fd, &status) != 0 || !readAt(fd, bytes, kLayoutStart) ||
        ::pwrite(fd, bytes.data(), bytes.size(), kLayoutStart) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0) {
        return 2;
    }
    std::cout << image << ": " << json.size() % 1000 << " bytes changed\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "version" && argc == 2) {
        std::cout << "Varnel Dungeon Editor 0.0\n";
        return 0;
    }
    if (command == "check" && argc == 4) {
        return check(argv[2], std::strtoul(argv[3], nullptr, 10));
    }
    if (command == "export" && argc == 5) {
        return exportText(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
    }
    if (command == "import" && argc == 4) {
        return importText(argv[2], argv[3]);
    }
    std::cerr
        << "usage: command_floor version | check IMAGE BYTES | export IMAGE OUT SIZE | import TEXT IMAGE\n";
    return 2;
}
