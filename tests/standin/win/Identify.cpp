/*
 * Lets LoadMediaKind sort the media, then either replays a script's steps as output, pauses and an
 * exit code, or reads the picture size and prints it as ID_ lines. Both paths write straight to
 * the standard handles and log the exit code before returning it. Failures go through Fail, with 1
 * for media that cannot be read or shows no size and 2 for a bad script.
 */
#include "Identify.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "FileSource.h"
#include "MediaInfo.h"
#include "ScriptFile.h"
#include "WinText.h"

namespace standin {

namespace {

constexpr size_t kRepeatBuffer = 64 << 10;

// Exactly one WriteFile, even for no bytes: a script controls read borders.
bool WriteOnce(DWORD which, const std::string& bytes) {
  DWORD written = 0;
  return WriteFile(GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
}

// count copies of text in writes of about 64 KiB.
void WriteRepeated(const std::string& text, uint64_t count) {
  if (text.empty() || count == 0) return;
  // The buffer holds whole copies: 3 bytes of text give 21845 copies, or 65535 bytes. A text over
  // 64 KiB divides to 0 and is raised to 1, since with 0 copies a round the loop below would never
  // count down.
  const uint64_t perBuffer = std::max<uint64_t>(1, kRepeatBuffer / text.size());
  std::string buffer;
  for (uint64_t i = 0; i < std::min(perBuffer, count); ++i) buffer += text;
  while (count > 0) {
    const uint64_t copies = std::min(perBuffer, count);
    // The last write may take only the front of the buffer: 50000 copies of 3 bytes go out as
    // 21845, 21845 and 6310.
    const size_t bytes = static_cast<size_t>(copies * text.size());
    DWORD written = 0;
    if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), buffer.data(), static_cast<DWORD>(bytes), &written, nullptr)) {
      return;  // the reader has gone
    }
    count -= copies;
  }
}

int Fail(const std::string& message, int code, const StandinLog& log) {
  WriteOnce(STD_ERROR_HANDLE, message + "\r\n");
  log.Line("error " + message);
  log.Line("exit " + std::to_string(code));
  return code;
}

std::string IdentifyText(const std::string& name, const MediaInfo& info) {
  char numbers[160];
  // A negative length prints as ID_LENGTH=0.00.
  std::snprintf(numbers, sizeof numbers,
                "ID_VIDEO_WIDTH=%d\r\nID_VIDEO_HEIGHT=%d\r\nID_LENGTH=%.2f\r\n", info.width, info.height,
                info.seconds < 0 ? 0.0 : info.seconds);
  return "Lumivo test stand-in (not a media player)\r\n"
         "Playing " + name + ".\r\n"
         "ID_VIDEO_ID=0\r\n"
         "ID_FILENAME=" + name + "\r\n"
         "ID_DEMUXER=lavfpref\r\n"
         "ID_VIDEO_FORMAT=" + info.format + "\r\n"
         "ID_VIDEO_BITRATE=0\r\n" +
         numbers +
         "ID_EXIT=EOF\r\n";
}

// Steps run in order, and an exit step ends the replay at once, so steps after it are not run. A
// script without one ends with code 0.
int ReplayScript(const Script& script, const StandinLog& log) {
  for (const Step& step : script.steps) {
    switch (step.kind) {
      case StepKind::kWrite: WriteOnce(STD_OUTPUT_HANDLE, step.bytes); break;
      case StepKind::kStderr: WriteOnce(STD_ERROR_HANDLE, step.bytes); break;
      case StepKind::kRepeat: WriteRepeated(step.bytes, step.count); break;
      case StepKind::kSleep: Sleep(static_cast<DWORD>(step.count)); break;
      case StepKind::kExit:
        log.Line("exit " + std::to_string(step.code));
        return static_cast<int>(step.code);
    }
  }
  log.Line("exit 0");
  return 0;
}

}  // namespace

int RunIdentify(const std::wstring& media, const StandinLog& log) {
  const std::string name = Ansi(media);
  Script script;
  std::string error;
  switch (LoadMediaKind(media, script, error)) {
    case MediaKind::kUnreadable: return Fail("Cannot read " + name, 1, log);
    case MediaKind::kBadScript: return Fail("Lumivo stand-in script: " + error, 2, log);
    case MediaKind::kScript: return ReplayScript(script, log);
    case MediaKind::kMedia: break;
  }
  FileSource file;
  MediaInfo info;
  if (!file.Open(media)) return Fail("Cannot read " + name, 1, log);
  if (!ReadMediaInfo(file, info)) return Fail("No video size found in " + name, 1, log);
  WriteOnce(STD_OUTPUT_HANDLE, IdentifyText(name, info));
  log.Line("identify " + std::to_string(info.width) + "x" + std::to_string(info.height));
  log.Line("exit 0");
  return 0;
}

}  // namespace standin
