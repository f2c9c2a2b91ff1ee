#pragma once
// A unit opened on a file of a fresh directory for one test, and the lines written to it.
#include <fstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "platform/fortran_io.hpp"

namespace runtime_test {

class UnitOnFile {
public:
    explicit UnitOnFile(int unit, const std::string& name = "listing.lis") : unit_(unit), path_(dir_.file(name)) {
        fio::OpenOptions o;
        o.file = path_;
        o.status = "REPLACE";
        status_ = fio::open_unit(unit_, o);
    }
    // Closes every unit; the standard units are connected again as at start.
    ~UnitOnFile() { fio::close_all_units(); }

    int open_status() const { return status_; }
    const std::string& path() const { return path_; }
    const fio_test::TempDir& dir() const { return dir_; }
    // The lines of the file once the unit is closed.
    std::vector<std::string> lines() {
        fio::close_unit(unit_);
        std::vector<std::string> out;
        std::ifstream in(path_, std::ios::binary);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

private:
    int unit_;
    fio_test::TempDir dir_;
    std::string path_;
    int status_ = -1;
};

}  // namespace runtime_test
