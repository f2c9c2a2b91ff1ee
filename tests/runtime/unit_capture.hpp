#pragma once
// Test helpers: a numbered unit connected to a file of a fresh directory, whose records the test
// reads back; and a working directory of the test's own for files the code names itself.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel_test {

// The lines of a text file, without their line ends.
inline std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class UnitCapture {
public:
    explicit UnitCapture(int unit) : unit_(unit), path_(dir_.file("unit.txt")) {
        fio::OpenOptions o;
        o.file = path_;
        o.status = "REPLACE";
        o.form = "FORMATTED";
        status_ = fio::open_unit(unit_, o);
    }
    ~UnitCapture() { fio::close_unit(unit_); }
    UnitCapture(const UnitCapture&) = delete;
    UnitCapture& operator=(const UnitCapture&) = delete;

    bool ok() const { return status_ == 0; }
    // The records written so far.
    std::vector<std::string> lines() {
        fio::flush_unit(unit_);
        return read_lines(path_);
    }

private:
    fio_test::TempDir dir_;
    int unit_;
    std::string path_;
    int status_ = -1;
};

// Runs the test in a fresh directory and goes back when it ends.
class InTempDir {
public:
    InTempDir() : old_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.file("")); }
    ~InTempDir() { std::filesystem::current_path(old_); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    fio_test::TempDir dir_;
    std::filesystem::path old_;
};

}  // namespace tuvel_test
