#pragma once
// An environment variable set for the life of one object: its earlier value (or its absence) is
// put back when the object goes, so that a test leaves the process's environment as it found it.
#include <cstdlib>
#include <optional>
#include <string>

namespace fio_test {

class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* v = std::getenv(name_.c_str())) before_ = v;
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (before_) ::setenv(name_.c_str(), before_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Sets the variable again for the rest of the object's life.
    void set(const std::string& value) const { ::setenv(name_.c_str(), value.c_str(), 1); }

private:
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace fio_test
