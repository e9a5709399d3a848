#include "PlayerArguments.h"

#include <initializer_list>

namespace lumivo {

namespace {

std::string Decimal(uint64_t value) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::string text;
  while (count > 0) text += digits[--count];
  return text;
}

std::vector<std::string> Arguments(const std::string& player,
                                   std::initializer_list<const char*> options,
                                   const std::string& mediaPath) {
  std::vector<std::string> words;
  words.reserve(options.size() + 4);
  words.push_back(player);
  // A user's ~/.mplayer/config (really-quiet, loop, fs...) would silence
  // the answers or change what we drive; this also keeps
  // /etc/mplayer/input.conf out.
  words.push_back("-noconfig");
  words.push_back("all");
  for (const char* option : options) words.push_back(option);
  // The player ends its options at "--"; "./" keeps a relative name from
  // being taken for a URL such as dvd://1.
  words.push_back("--");
  words.push_back(!mediaPath.empty() && mediaPath[0] == '/' ? mediaPath : "./" + mediaPath);
  return words;
}

}  // namespace

std::vector<std::string> ProbeArguments(const std::string& player, const std::string& mediaPath) {
  return Arguments(player,
                   {"-ao", "null", "-vo", "null", "-frames", "0", "-identify", "-nolirc",
                    "-noconsolecontrols"},
                   mediaPath);
}

std::vector<std::string> PlayArguments(const std::string& player, uint64_t windowId,
                                       const std::string& mediaPath, int volume, uint32_t startTenths) {
  const std::string id = Decimal(windowId);
  // xv where the X server has it, else gl, which scales in software (Xvfb);
  // x11 last, unscaled. No trailing comma: the drivers after these draw
  // outside our window or onto the terminal, which is our answer pipe.
  // Audio as Debian's own system config orders it, then null at once:
  // without a sound server the others take seconds to fail.
  // No -autosync: with the null output it runs the clock fast.
  // -quiet, as -really-quiet drops the slave answers too.
  // Keys reach the player only as slave commands, never through bindings.
  // The mouse is ours (a click on the video is Play/Pause), and so is the
  // display of position and volume: the player's own bars would stay over
  // a paused picture.
  std::vector<std::string> words =
      Arguments(player,
                {"-wid", id.c_str(), "-vo", "xv,gl,x11", "-ao", "pulse,alsa,null", "-framedrop",
                 "-vf", "screenshot", "-slave", "-quiet", "-identify", "-input",
                 "nodefault-bindings:conf=/dev/null", "-noconsolecontrols", "-nolirc",
                 "-nomouseinput", "-osdlevel", "0", "-af", "scaletempo"},
                mediaPath);
  // The user's volume from the first frame on; before "--" and the media.
  if (volume >= 0) words.insert(words.end() - 2, {"-volume", Decimal(volume > 100 ? 100 : volume)});
  // Where the file was left: the player seeks before its first frame.
  if (startTenths > 0) {
    words.insert(words.end() - 2, {"-ss", Decimal(startTenths / 10) + "." + static_cast<char>('0' + startTenths % 10)});
  }
  return words;
}

}  // namespace lumivo
