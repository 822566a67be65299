#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel {

// A file of the editor's own making (a text form, a patch, a map picture) that could not be written. The
// message names the file, says why, and says what became of it, ready to show.
class OutputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `bytes` as the whole of the file `path` names, which must not be one of `inputs` (the images the
// bytes are made from) nor any other image.
//
// - A regular file, or a name that does not exist yet, is written beside and renamed over once whole and
//   synced: a failure never leaves half a file where a whole one was. A symbolic link is followed, so the
//   link stays and the file it names is replaced; an existing file keeps its permissions.
// - Anything else that can be written (a FIFO, a terminal, a device) is written into directly, never renamed
//   over: a reader waiting on a FIFO gets the bytes, and a full device fails.
// - /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are the process's own descriptors, written as
//   writeOutputDescriptor writes them, whatever file or pipe they stand for.
// - The file one of `inputs` names (the same device and inode, through any link or other name), and any
//   existing regular file that begins with the iNES header, are refused with nothing written: a slip of the
//   arguments must never turn an image into a text.
//
// Throws OutputFileError, naming the file as `shown`.
void writeOutputFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     const std::vector<std::filesystem::path>& inputs, const std::string& shown);

// Writes `bytes` where the open descriptor `fd` stands (standard output, for an output named "-"), under the
// same refusals as writeOutputFile: never into one of `inputs`, nor into a regular file that holds an image.
// Throws OutputFileError, naming it as `shown`, saying whether part of it was written.
void writeOutputDescriptor(int fd, std::span<const std::uint8_t> bytes,
                           const std::vector<std::filesystem::path>& inputs, const std::string& shown);

// Whether `path` names the same file as `other`: the same device and inode. False when either is missing.
bool sameFile(const std::filesystem::path& path, const std::filesystem::path& other);

}  // namespace varnel
