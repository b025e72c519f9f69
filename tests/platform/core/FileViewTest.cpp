#include "core/FileView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string WriteFile(const std::string& inName, const std::string& inBytes) {
    const std::string path = (std::filesystem::temp_directory_path() / inName).string();
    std::ofstream(path, std::ios::binary) << inBytes;
    return path;
}

TEST(FileView, HoldsTheFilesBytesThroughAMoveAndTellsWhyItHasNone) {
    const std::string bytes("font\0data\xff", 10);
    const std::string path = WriteFile("lj-file-view.bin", bytes);
    std::string error;
    lj::FileView first = lj::FileView::Open(path, error);
    ASSERT_EQ(first.Bytes().size(), bytes.size());
    const unsigned char* where = first.Bytes().data();
    lj::FileView moved = std::move(first);
    EXPECT_TRUE(first.Empty());
    EXPECT_EQ(moved.Bytes().data(), where) << "the bytes stay where they were";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.Bytes().data()), moved.Bytes().size()), bytes);
    std::filesystem::remove(path);
    EXPECT_EQ(moved.Bytes()[9], 0xff) << "a removed file's bytes stay readable while viewed";

    struct Case {
        std::string path, error;
    };
    for (const Case& c :
         {Case{"no-such-file.bin", "cannot be opened"}, Case{WriteFile("lj-empty.bin", ""), "is empty"}}) {
        error.clear();
        EXPECT_TRUE(lj::FileView::Open(c.path, error).Empty()) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    std::filesystem::remove(std::filesystem::temp_directory_path() / "lj-empty.bin");
}

} // namespace
