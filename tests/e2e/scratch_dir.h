// A test fixture with a scratch directory of its own, named after the test and
// the process, made before each test and removed after it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace dravont::e2e {

class ScratchDirTest : public ::testing::Test {
 protected:
  // `kind` names the suite in the directory's name, as in "dravont_<kind>_<pid>_<test>".
  explicit ScratchDirTest(std::string kind) : kind_(std::move(kind)) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("dravont_" + kind_ + "_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }

  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;

 private:
  std::string kind_;
};

}  // namespace dravont::e2e
