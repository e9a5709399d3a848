// Hands the player the commands the keyboard and the menus give it: P,
// Right and Left, as commands on its slave channel.
#pragma once
#include <cstddef>
#include <cstdint>

namespace lumivo {

// Keys given before the player can take them wait, up to this many; a
// user who presses more than that before the video shows means none of them.
inline constexpr size_t kMaxWaitingKeys = 32;

// keyCode given to the player after every key still waiting, so each key
// arrives once and in order and the caller never waits on the player. A
// player not yet able to take it, or not yet started by the open under
// way, keeps it waiting for DeliverWaitingKeys.
void SendKeyToPlayer(uint16_t keyCode);

// Hands over the waiting keys once the player can take them. True when none wait.
bool DeliverWaitingKeys();

size_t WaitingKeyCount();

// An open is under way (its probe, its launch): keys wait for the player
// it starts, until DropWaitingKeys.
void AwaitPlayer();
// Keys given now go to a player, running or on its way.
bool PlayerAwaited();

// A player started before its file has passed the identify run: keys wait
// until ReleaseWaitingKeys, as they would for a player not yet started.
void HoldWaitingKeys();
void ReleaseWaitingKeys();

// A playback that ends, or an open that starts none, takes its waiting keys along.
void DropWaitingKeys();

}  // namespace lumivo
