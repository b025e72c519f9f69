/*
 * Writes a file by way of a temporary neighbour and reads one back whole under a size limit. The
 * writer goes through write, flush, close and rename in that order, and a failure along the way
 * removes the temporary file. Both functions report through a bool and an error text.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lj {

namespace {

// A write may accept fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the other
// 6. An interruption by a signal is retried.
bool WriteAll(int inFd, const uint8_t* inData, size_t inSize) {
    while (inSize > 0) {
        const ssize_t written = ::write(inFd, inData, inSize);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        inData += written;
        inSize -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& inPath, std::span<const uint8_t> inBytes, std::string& outError,
                         const std::function<void()>& inMidWrite) {
    // Staying in the same directory keeps the rename within one file system, and the process id
    // separates writers in different processes.
    const std::string temporary = inPath + ".part-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        outError = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    // An odd size puts the extra byte in the second part: 5 bytes are written as 2 and 3.
    const size_t half = inBytes.size() / 2;
    bool ok = WriteAll(fd, inBytes.data(), half);
    if (ok && inMidWrite) inMidWrite();
    ok = ok && WriteAll(fd, inBytes.data() + half, inBytes.size() - half);
    // Without the flush a crash soon after the rename could leave an empty file under the new name.
    ok = ok && ::fsync(fd) == 0;
    // Saved at once because close and unlink may change errno before the message is built.
    const int savedErrno = errno;
    // The close stands first in the expression so that it also runs after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        outError = "cannot write " + temporary + ": " + std::strerror(savedErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), inPath.c_str()) != 0) {
        outError = "cannot rename " + temporary + " to " + inPath + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& inPath, size_t inMaxBytes, std::vector<uint8_t>& outBytes,
                   std::string& outError) {
    std::error_code error;
    const auto size = std::filesystem::file_size(inPath, error);
    if (error) {
        outError = inPath + ": cannot be read (" + error.message() + ")";
        return false;
    }
    // Checked before the resize, so an oversized file is refused without allocating memory for it.
    if (size > inMaxBytes) {
        outError = inPath + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(inMaxBytes) +
                   " a replay may have";
        return false;
    }
    std::FILE* file = std::fopen(inPath.c_str(), "rb");
    if (file == nullptr) {
        outError = inPath + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    // The output is already resized if the read then falls short, so callers should use it only
    // after true.
    outBytes.resize(size);
    const size_t read = size > 0 ? std::fread(outBytes.data(), 1, size, file) : 0;
    std::fclose(file);
    if (read != size) {
        outError = inPath + ": cannot be read to the end";
        return false;
    }
    return true;
}

} // namespace lj
