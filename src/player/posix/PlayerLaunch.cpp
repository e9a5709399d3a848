/*
 * Runs one player child at a time through the globals in PlayerState. StartPlayer creates the
 * pipes, opens the media and spawns, recording the process only on success. PlayerHasEnded polls
 * without ending anything, and EndPlayer undoes it all.
 */
#include "PlayerLaunch.h"

#include "ChildProcess.h"
#include "FileNameBytes.h"
#include "KeyForward.h"
#include "PlayerWatch.h"
#include "PlayerArguments.h"
#include "PlayerState.h"

namespace lumivo {

const wchar_t* PlayerProgramName() { return L"mplayer"; }

bool StartPlayer(const PlayRequest& request) {
  PlayerChannel& channel = PlayerSlaveChannel;
  if (!channel.Create()) return false;
  OwnedFd media(OpenMediaFile(FileNameToBytes(request.fileName)));
  ChildFiles files;
  files.input = channel.Pipes().PlayerInput();
  files.output = channel.Pipes().PlayerOutput();
  files.error = channel.Pipes().PlayerOutput();
  files.media = media.Get();
  pid_t pid = 0;
  // A media file that would not open stops here, before any child exists.
  if (!media || !SpawnChild(PlayArguments(FileNameToBytes(request.player), tk::XWindowOf(request.host),
                                          kMediaPathInChild, request.volume, request.startTenths),
                            files, pid)) {
    channel.Close();
    return false;
  }
  channel.Pipes().ReleasePlayerEnds();
  PlayerProcess.Reset(pid);
  PlayerHostWindow = request.host;
  return true;
}

bool PlayerHasEnded(PlayerExit& exit) {
  if (!PlayerProcess) return false;
  if (!PlayerProcess.Ended()) {
    PlayerExit ended;
    if (!ChildHasEnded(PlayerProcess.Get(), ended)) return false;
    // Kept because a child can be reaped only once: later calls answer from this, and EndPlayer
    // skips EndChild.
    PlayerProcess.SetEnded(ended);
  }
  exit = PlayerProcess.Exit();
  return true;
}

void EndPlayer() {
  // Before the channel closes, so the event loop never watches a closed descriptor.
  UnwatchPlayer();
  if (PlayerProcess && !PlayerProcess.Ended()) EndChild(PlayerProcess.Get());
  PlayerProcess.Close();
  PlayerSlaveChannel.Close();
  // The window shows its own colour again.
  tk::ReclaimXWindow(PlayerHostWindow);
  PlayerHostWindow = nullptr;
  DropWaitingKeys();
}

}  // namespace lumivo
