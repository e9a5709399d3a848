/*
 * Checks where the search for the player's program looks and which names count as an existing
 * file. LocatePlayer gets a folder and goes by the process's PATH, so the tests build small trees
 * in a temporary folder, point PATH at them and compare the path found. PATH and the current
 * folder belong to the whole process: whatever a test changes has to be put back.
 */
#include "PlayerFile.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileNameBytes.h"
#include "PlayerTestSupport.h"
#include "gtest/gtest.h"

namespace lumivo {
namespace {

using test::TempDir;

// What a folder holds under the player's name.
enum class Held { kNothing, kProgram, kPlainFile, kFolder };

// The folder itself is made in every case, so kNothing means an empty folder, not a missing one.
// The plain file has a script's text but mode 0644: only the right to execute is lacking.
void Put(const std::string& folder, Held held) {
  mkdir(folder.c_str(), 0755);
  const std::string path = folder + "/mplayer";
  if (held == Held::kProgram) test::WriteScript(path, "exit 0");
  if (held == Held::kPlainFile) test::WriteFile(path, "#!/bin/sh\nexit 0\n", 0644);
  if (held == Held::kFolder) mkdir(path.c_str(), 0755);
}

// Sets PATH for a scope. Unset and empty are told apart, so the destructor removes the variable if
// there was none before.
class PathScope {
 public:
  explicit PathScope(const std::string& path) {
    const char* old = getenv("PATH");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~PathScope() {
    if (had_) {
      setenv("PATH", old_.c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(PlayerFile, PlayerBesideUsFirstThenAlongThePath) {
  // Folders of the search path by name; "" (an empty entry) and "." name
  // the current folder, which always holds a player and is never searched.
  const struct {
    const char* what;
    Held beside;
    std::vector<std::pair<std::string, Held>> path;
    const char* found;  // folder name, or nullptr for none
  } cases[] = {
      {"beside us wins", Held::kProgram, {{"a", Held::kProgram}}, "app"},
      {"path in order", Held::kNothing, {{"a", Held::kNothing}, {"b", Held::kProgram}, {"c", Held::kProgram}}, "b"},
      {"unfit ones passed over", Held::kPlainFile,
       {{"a", Held::kFolder}, {"b", Held::kPlainFile}, {"c", Held::kProgram}}, "c"},
      {"beside us a folder", Held::kFolder, {{"a", Held::kProgram}}, "a"},
      {"current folder never", Held::kNothing, {{"", Held::kNothing}, {".", Held::kNothing}}, nullptr},
      {"none", Held::kNothing, {{"a", Held::kPlainFile}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Put(dir.File("app"), c.beside);
    // A runnable player where the process will stand: a search that tried the current folder would
    // find it and fail the nullptr case.
    Put(dir.File("here"), Held::kProgram);
    std::string path;
    for (size_t i = 0; i < c.path.size(); ++i) {
      const auto& [name, held] = c.path[i];
      const bool current = name.empty() || name == ".";
      if (!current) Put(dir.File(name), held);
      // The entries "" and "." go in as they are, the others as full paths: the current folder's
      // case gives ":.", an empty entry before the colon and a dot after it.
      path += (i == 0 ? "" : ":") + (current ? name : dir.File(name));
    }
    PathScope pathScope(path);
    test::CurrentDirScope inDir(dir.File("here"));
    ASSERT_TRUE(inDir.Entered());

    std::wstring player = L"unchanged";
    const bool found = LocatePlayer(FileNameFromBytes(dir.File("app") + "/"), player);
    EXPECT_EQ(c.found != nullptr, found);
    if (c.found) {
      EXPECT_EQ(dir.File(c.found) + "/mplayer", FileNameToBytes(player));
    }
  }
}

TEST(PlayerFile, NoPathNoPlayer) {
  TempDir dir;
  const char* old = getenv("PATH");
  // Copied before unsetenv, which may invalidate the pointer; afterwards old only tells whether
  // there was a PATH.
  const std::string saved = old ? old : "";
  unsetenv("PATH");
  std::wstring player;
  EXPECT_FALSE(LocatePlayer(FileNameFromBytes(dir.Path() + "/"), player));
  if (old) setenv("PATH", saved.c_str(), 1);
}

TEST(PlayerFile, ExistingFileIsARegularFileOrALinkToOne) {
  TempDir dir;
  // A byte that is not valid UTF-8 and a line break: the name must survive FileNameFromBytes to be
  // found.
  const std::string odd = dir.File("odd \xff\n name");
  test::WriteFile(odd, "x");
  test::WriteFile(dir.File("file"), "x");
  mkdir(dir.File("folder").c_str(), 0755);
  ASSERT_EQ(0, symlink(dir.File("file").c_str(), dir.File("link").c_str()));
  ASSERT_EQ(0, symlink(dir.File("gone").c_str(), dir.File("dangling").c_str()));
  ASSERT_EQ(0, symlink(dir.File("folder").c_str(), dir.File("folder-link").c_str()));
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {dir.File("file"), true},   {odd, true},
      {dir.File("link"), true},   {dir.File("folder"), false},
      {dir.File("missing"), false}, {dir.File("dangling"), false},
      {dir.File("folder-link"), false}, {"/dev/null", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.exists, IsExistingFile(FileNameFromBytes(c.name)));
  }
}

}  // namespace
}  // namespace lumivo
