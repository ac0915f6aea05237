// XDG folders and a temporary folder of the test process's own, so that no test touches
// the user's settings, saves or session, and what the process and the processes it starts
// leave in the temporary folder is removed with the rest when the process ends.
#pragma once

namespace testing_support
{

void UsePrivateFolders();

} // namespace testing_support
