// Next File and Previous File over a real folder: what the system lists,
// in natural order, videos only, folders and odd entries left out.
#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileNameBytes.h"
#include "Files.h"
#include "NaturalOrder.h"
#include "RecentMenu.h"

namespace lumivo {
namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

TEST(FolderWalk, WalksTheFolderAsAFileManagerSortsIt) {
  char pattern[] = "/tmp/lumivo-walk-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  const std::string folder = root + "/vid\xff\nos";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (const char* name : {"clip1.flv", "clip10.flv", "clip2.flv", "Clip3.FLV", "notes.txt", "odd \xfe\n.f4v"}) {
    const int fd = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0) << name;
    close(fd);
  }
  ASSERT_EQ(mkdir((folder + "/clip5.flv").c_str(), 0700), 0);                           // a folder
  ASSERT_EQ(symlink("clip1.flv", (folder + "/clip7.flv").c_str()), 0);                 // a link to a file
  ASSERT_EQ(symlink("missing.flv", (folder + "/clip8.flv").c_str()), 0);               // a link to nothing
  ASSERT_EQ(mkfifo((folder + "/clip9.flv").c_str(), 0600), 0);                         // not a file

  const std::wstring current = FileNameFromBytes(folder + "/clip1.flv");
  std::vector<std::wstring> names;
  ASSERT_TRUE(tk::FileNamesInFolder(FolderPart(current), names));
  EXPECT_EQ(names.size(), 7u);

  std::vector<std::wstring> walk;
  std::vector<std::wstring> skip = {L"clip2.flv"};  // failed to open before
  std::wstring at = FileNamePart(current), next;
  while (NextInFolder(names, at, true, skip, next)) {
    walk.push_back(next);
    at = next;
  }
  const std::vector<std::wstring> expected = {L"Clip3.FLV", L"clip7.flv", L"clip10.flv",
                                              FileNameFromBytes("odd \xfe\n.f4v")};
  EXPECT_EQ(walk, expected);
  EXPECT_FALSE(NextInFolder(names, L"clip1.flv", false, skip, next));

  // The size that tells a replaced file from the one left, through the
  // link too; none for a folder or a name that is gone.
  {
    const int fd = open((folder + "/clip1.flv").c_str(), O_WRONLY);
    ASSERT_EQ(write(fd, "FLV\x01", 4), 4);
    close(fd);
  }
  uint64_t size = 99;
  EXPECT_TRUE(tk::FileSizeOf(current, size));
  EXPECT_EQ(size, 4u);
  EXPECT_TRUE(tk::FileSizeOf(FileNameFromBytes(folder + "/clip7.flv"), size));
  EXPECT_EQ(size, 4u);
  EXPECT_FALSE(tk::FileSizeOf(FileNameFromBytes(folder + "/clip5.flv"), size));
  EXPECT_FALSE(tk::FileSizeOf(FileNameFromBytes(folder + "/clip8.flv"), size));
  EXPECT_EQ(size, 0u);

  EXPECT_FALSE(tk::FileNamesInFolder(FileNameFromBytes(root + "/gone"), names));
  EXPECT_TRUE(names.empty());
  nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace
}  // namespace lumivo
