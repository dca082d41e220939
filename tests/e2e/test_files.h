// Files for the end-to-end tests that run the built commands on files: a
// fresh folder per test, whole files read and written, and macros made by
// the converter.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "macro/macro_format.h"
#include "macro/macro_writer.h"
#include "support/conversion_run.h"

namespace test_files {

namespace fs = std::filesystem;

// A fresh folder for one test, removed at its end.
struct Folder {
    fs::path path;
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "text2macro-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(path))
            found.insert(entry.path().filename().string());
        return found;
    }
};

inline std::string read_whole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void write_whole(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The whole macro that types `text`, as text2macro writes it.
inline std::string macro_of(const std::string& text)
{
    t2m::Bytes header(t2m::MACRO_HEADER_SIZE);
    t2m::write_header(header.data());
    const t2m::Bytes records = t2m::convert_all(t2m::InputMode::Byte, t2m::bytes_of(text)).macro;
    return std::string(header.begin(), header.end()) + std::string(records.begin(), records.end());
}

}  // namespace test_files
