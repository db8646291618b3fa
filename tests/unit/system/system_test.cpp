/*
 * Tests PosixSystem's file calls and LookPathIn against a real directory under the system temp
 * path. SetUp makes the directory, named with the process id, and TearDown removes it with
 * everything inside, so files, links and FIFOs made by one test never reach the next.
 */
#include "term/posix/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace dravont::term::posix {
namespace {

namespace fs = std::filesystem;

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dravont_system_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }

  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  PosixSystem sys_;
};

TEST_F(SystemTest, CreateTempMakesANewPrivateFileNamedByThePattern) {
  auto first = sys_.CreateTemp(dir_.string(), "dravont_", ".txt");
  auto second = sys_.CreateTemp(dir_.string(), "dravont_", ".txt");
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(second) << second.error();
  EXPECT_NE(*first, *second);
  const fs::path path(*first);
  EXPECT_EQ(path.parent_path(), dir_);
  // The name is the prefix, one or more digits, then the suffix, in the given directory.
  EXPECT_TRUE(std::regex_match(path.filename().string(), std::regex("dravont_[0-9]+\\.txt")));

  struct stat st {};

  ASSERT_EQ(::stat(first->c_str(), &st), 0);
  // Only the owner may read and write the new file, and it starts empty.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);
}

TEST_F(SystemTest, CreateTempFailsInAMissingDirectory) {
  auto made = sys_.CreateTemp((dir_ / "missing").string(), "dravont_", ".txt");
  ASSERT_FALSE(made);
  // The error text names the directory that does not exist.
  EXPECT_NE(made.error().find("missing"), std::string::npos);
}

TEST_F(SystemTest, WriteAndReadBackByteForByte) {
  auto path = sys_.CreateTemp(dir_.string(), "dravont_", ".txt");
  ASSERT_TRUE(path);
  // The length is passed because of the NUL byte; the data also holds CR LF and 0xff, so any
  // newline or byte change fails the comparison.
  const std::string data("a\r\nb\0c\xff", 7);
  ASSERT_TRUE(sys_.WriteFile(*path, data));
  auto read = sys_.ReadFile(*path);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, data);
  sys_.RemoveFile(*path);
  EXPECT_FALSE(fs::exists(*path));
  // After RemoveFile the file is gone and reading it fails.
  EXPECT_FALSE(sys_.ReadFile(*path));
}

// What an editor may leave in the file's place: only a regular file is read,
// and nothing waits on a FIFO or reads a device without end.
TEST_F(SystemTest, ReadRefusesAnythingButARegularFile) {
  std::ofstream(dir_ / "plain") << "texto";
  fs::create_symlink(dir_ / "plain", dir_ / "link");
  fs::create_symlink("/dev/zero", dir_ / "zero");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir_ / "dir");
  // A link is refused even when it leads to a regular file.
  for (const char* name : {"link", "zero", "fifo", "dir"}) {
    EXPECT_FALSE(sys_.ReadFile((dir_ / name).string())) << name;
  }
  EXPECT_TRUE(sys_.ReadFile((dir_ / "plain").string()));
}

TEST_F(SystemTest, WriteRefusesToFollowALink) {
  const fs::path target = dir_ / "target";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, dir_ / "link");
  // The write fails and the link's target keeps its old content.
  EXPECT_FALSE(sys_.WriteFile((dir_ / "link").string(), "changed"));
  std::ifstream in(target);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");
}

TEST_F(SystemTest, LookPathSearchesEachDirectoryInOrder) {
  const fs::path a = dir_ / "a";
  const fs::path b = dir_ / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  std::ofstream(a / "tool") << "not executable";
  std::ofstream(b / "tool") << "#!/bin/sh\n";
  fs::permissions(b / "tool", fs::perms::owner_all);
  const std::string path = a.string() + ":" + b.string();
  // a/tool comes first but is not executable, so the search goes on to b.
  EXPECT_EQ(LookPathIn("tool", path), (b / "tool").string());
  EXPECT_EQ(LookPathIn("absent", path), std::nullopt);
  // A full path comes back as it is, even with an empty search path.
  EXPECT_EQ(LookPathIn((b / "tool").string(), ""), (b / "tool").string());
  EXPECT_EQ(LookPathIn("", path), std::nullopt);
  EXPECT_EQ(LookPathIn("b", dir_.string()), std::nullopt);  // a directory is no program
}

}  // namespace
}  // namespace dravont::term::posix
