#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lj {

// The bytes of a file, read-only, for as long as the view lives. Where the system maps files
// (Linux, Android, macOS) the bytes are the file's own pages, brought in only where they are
// read: a font of thousands of glyphs costs the few pages of the glyphs drawn. Elsewhere the file
// is read into memory in one go.
class FileView {
public:
    FileView() = default;
    ~FileView();
    FileView(FileView&& ioOther) noexcept;
    FileView& operator=(FileView&& ioOther) noexcept;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Empty, with a reason in outError, when the file cannot be opened or read (or is empty).
    static FileView Open(const std::string& inPath, std::string& outError);

    std::span<const unsigned char> Bytes() const { return {m_data, m_size}; }
    bool Empty() const { return m_size == 0; }

private:
    void Close();

    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
    std::vector<unsigned char> m_read; // the bytes, where the file could not be mapped
};

} // namespace lj
