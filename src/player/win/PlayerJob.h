// Keeps every player process we start from outliving us, however we end.
#pragma once

namespace lumivo {

// Puts the process into a job that the system closes, killing its members,
// when our process ends. False when the system refused (the player then
// runs unguarded; our own termination paths still end it).
bool AddToPlayerJob(void* process);

}  // namespace lumivo
