/*
 * Checks how one video is picked from a list of dropped names: the ending decides which names
 * qualify, and the first that qualifies wins.
 */
#include "DroppedFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivo {
namespace {

// The ending must close the name itself, so a trailing space or a folder called v.flv does not
// count, while a bare ".flv" does.
TEST(IsFlashVideoName, FlvAndF4vInAnyCase) {
  const struct {
    const wchar_t* name;
    bool video;
  } cases[] = {
      {L"C:\\v\\clip.flv", true},      {L"C:\\v\\clip.F4V", true},   {L"C:\\v\\clip.Flv", true},
      {L"\\\\server\\share\\a.f4v", true}, {L"C:\\v\\\u00e9t\u00e9.flv", true}, {L".flv", true},
      {L"C:\\v\\clip.mp4", false},     {L"C:\\v\\clip.flv.txt", false}, {L"C:\\v\\clip.flvx", false},
      {L"C:\\v\\clipflv", false},      {L"C:\\v\\clip.fl", false},  {L"flv", false},
      {L"", false},                    {L"C:\\v.flv\\clip", false},  {L"C:\\v\\clip.f4v ", false},
      // Only ASCII letters fold: a fullwidth "f" is another letter.
      {L"C:\\v\\clip.\uff46lv", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFlashVideoName(c.name), c.video) << static_cast<int>(std::wstring(c.name).size());
  }
}

// Names that do not qualify are passed over, not taken as the end of the search. The chosen name
// keeps its spelling; no match and an empty list both give an empty string.
TEST(ChooseDroppedFile, TheFirstFlashVideoInDropOrder) {
  using Names = std::vector<std::wstring>;
  EXPECT_EQ(ChooseDroppedFile(Names{L"C:\\a.flv"}), L"C:\\a.flv");
  EXPECT_EQ(ChooseDroppedFile(Names{L"C:\\b.f4v", L"C:\\a.flv"}), L"C:\\b.f4v");
  EXPECT_EQ(ChooseDroppedFile(Names{L"C:\\notes.txt", L"C:\\Folder", L"C:\\c.FLV", L"C:\\d.flv"}), L"C:\\c.FLV");
  EXPECT_EQ(ChooseDroppedFile(Names{L"C:\\notes.txt", L"C:\\clip.mp4"}), L"");
  EXPECT_EQ(ChooseDroppedFile(Names{}), L"");
}

}  // namespace
}  // namespace lumivo
