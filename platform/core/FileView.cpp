#include "FileView.h"

#include <fstream>
#include <utility>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define LJ_FILE_VIEW_MAPS 1
#endif

namespace lj {

FileView::~FileView() { Close(); }

FileView::FileView(FileView&& ioOther) noexcept { *this = std::move(ioOther); }

FileView& FileView::operator=(FileView&& ioOther) noexcept {
    if (this == &ioOther) return *this;
    Close();
    m_read = std::move(ioOther.m_read);
    m_mapped = std::exchange(ioOther.m_mapped, false);
    m_size = std::exchange(ioOther.m_size, 0);
    m_data = std::exchange(ioOther.m_data, nullptr);
    // A moved vector keeps its buffer, so read bytes stay where they were.
    return *this;
}

void FileView::Close() {
#ifdef LJ_FILE_VIEW_MAPS
    if (m_mapped) munmap(const_cast<unsigned char*>(m_data), m_size);
#endif
    m_mapped = false;
    m_data = nullptr;
    m_size = 0;
    m_read.clear();
}

FileView FileView::Open(const std::string& inPath, std::string& outError) {
    FileView view;
#ifdef LJ_FILE_VIEW_MAPS
    const int descriptor = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor >= 0) {
        struct stat status {};
        void* mapped = MAP_FAILED;
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
            mapped = ::mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
        // The mapping outlives the descriptor.
        ::close(descriptor);
        if (mapped != MAP_FAILED) {
            view.m_data = static_cast<const unsigned char*>(mapped);
            view.m_size = static_cast<size_t>(status.st_size);
            view.m_mapped = true;
            return view;
        }
    }
#endif
    std::ifstream file(inPath, std::ios::binary | std::ios::ate);
    if (!file) {
        outError = "cannot be opened";
        return view;
    }
    // Read in one go at its known size: no growing buffer, no second copy.
    const std::streamoff size = file.tellg();
    if (size <= 0) {
        outError = "is empty";
        return view;
    }
    view.m_read.resize(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(view.m_read.data()), static_cast<std::streamsize>(size))) {
        outError = "cannot be read";
        view.m_read.clear();
        return view;
    }
    view.m_data = view.m_read.data();
    view.m_size = view.m_read.size();
    return view;
}

} // namespace lj
