// Argument vectors for Debian's mplayer, run with execv: no shell, no
// quoting. Every word is bytes as the system takes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lumivo {

// player -noconfig all -ao null -vo null -frames 0 -identify -nolirc
//        -noconsolecontrols -- <media>
std::vector<std::string> ProbeArguments(const std::string& player, const std::string& mediaPath);

// player -noconfig all -wid <windowId> -vo xv,gl,x11 -ao pulse,alsa,null
//        -framedrop -vf screenshot -slave -quiet -identify
//        -input nodefault-bindings:conf=/dev/null -noconsolecontrols -nolirc
//        -nomouseinput -osdlevel 0 -af scaletempo -- <media>
// The id is written in unsigned decimal. A media path that does not start
// with '/' gets "./" in front, so that it can never read as an option or a
// stream URL. A volume of 0..100 comes as "-volume <volume>" before the "--"
// (-1 leaves the player's own), and a start after 0 as "-ss <seconds.tenth>".
// scaletempo keeps the pitch when the speed changes; at normal speed it
// takes itself out of the chain.
std::vector<std::string> PlayArguments(const std::string& player, uint64_t windowId,
                                       const std::string& mediaPath, int volume = -1,
                                       uint32_t startTenths = 0);

}  // namespace lumivo
