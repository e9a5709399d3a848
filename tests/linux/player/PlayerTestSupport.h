// What the player layer's tests share: a private folder, scripts that stand
// in for the player, the fixtures, and looks at our own children.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumivo::test {

// The player the product plays with on Linux; the tests that need it fail
// without it, they never skip.
inline constexpr char kRealPlayer[] = "/usr/bin/mplayer";

// The X window id the tests' stand-in for the toolkit gives every widget.
inline constexpr uint64_t kTestWindowId = 0x3a00007;

// A fresh folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  // The path of name (bytes) inside the folder.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Works in another folder for its span, so that relative names are tried.
class CurrentDirScope {
 public:
  explicit CurrentDirScope(const std::string& path);
  ~CurrentDirScope();
  CurrentDirScope(const CurrentDirScope&) = delete;
  CurrentDirScope& operator=(const CurrentDirScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  std::string previous_;
  bool entered_ = false;
};

std::string FixturePath(const std::string& name);

// Writes an executable /bin/sh script; its path.
std::string WriteScript(const std::string& path, const std::string& body);

// The text's lines, each ended by '\n' (an unended last line is left out).
std::vector<std::string> Lines(const std::string& text);
bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
bool CopyFile(const std::string& from, const std::string& to);
// Empty when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Our children, reaped or not, as /proc lists them.
std::vector<pid_t> ChildrenOf(pid_t parent);

// Looks again and again until done() or boundMs have passed; never a fixed
// sleep, so a slow machine only takes longer.
bool WaitFor(const std::function<bool()>& done, uint32_t boundMs = 10000);

}  // namespace lumivo::test
