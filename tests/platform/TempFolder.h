// A fresh folder under the test temp dir for one test, removed afterwards; never the user's folders.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace mw::testing_support {

// Gives a test a directory named after its suite, test and process id, emptied and created by the
// constructor and deleted with the object. Copying is off, so a single object owns the removal.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("moonwick_") + (info ? info->test_suite_name() : "suite") + "_" +
                           (info ? info->name() : "test") + "_" + std::to_string(::getpid());
        // Parameterised tests have '/' in their names, which would otherwise make nested folders.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = (std::filesystem::path(::testing::TempDir()) / name).string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace mw::testing_support
