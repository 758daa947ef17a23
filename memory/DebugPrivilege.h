// The debug privilege in this process's own token, which every capture turns
// on before it opens the target process.
#pragma once

// Enables "SeDebugPrivilege" in this process's token, so that processes of
// other users can be opened. Failures are ignored: the capture goes on and
// finds out when it opens the process. The privilege is never disabled again.
void EnableDebugPrivilege();
