// The logical-to-screen scale: screen width / 1024. The game lays everything out on the
// 1024 x 768 screen and multiplies positions, sizes and font scales by it when it draws;
// the application sets it once it knows the screen.
#pragma once

namespace Dudi
{

extern float gUIScale;

} // namespace Dudi
