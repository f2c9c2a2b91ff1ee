/*
 * Gives a test a uniquely named directory under the current one, owned by a TempDir object, and
 * helpers that read or write whole files as raw bytes for exact comparison.
 */
#pragma once
// A fresh directory for one test's files, removed with everything in it when the test ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fio_test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::current_path() / "tdXXXXXX").string();
        // On failure path_ stays empty, so ok() is false and the destructor removes nothing.
        if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
    }
    ~TempDir() {
        // The error_code form reports failure without throwing a filesystem error from the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace fio_test
