// XDG folders of the test process's own, so that no test touches the user's settings,
// saves or session; removed when the process ends.
#pragma once

namespace testing_support
{

void UsePrivateFolders();

} // namespace testing_support
