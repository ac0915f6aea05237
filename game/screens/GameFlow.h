// The small enumerations that the game's screens, boards and dialogs share with the
// application: where the screen flow stands, the ids of the game's dialogs, the kinds of
// board a level file asks for and the music tracks.
#pragma once

namespace Dudi
{

enum class GameFlowState : int
{
    None = 0,
    MainMenu = 1,      // asked for
    SelectLevel = 2,   // asked for or shown
    Competition = 3,   // asked for or shown
    MainMenuShown = 4, // on show
    Level = 5,         // asked for or played
};

// The ids under which the game registers its dialogs with the application.
namespace DialogId
{
enum : int
{
    Help = 0,
    ExitLevel = 1,
    Lose = 2,
    UserManager = 3,
    CreateUser = 4,
    DeleteUser = 5,
    Options = 6,
    Stats = 7,
    NoTurns = 8,
    CloseApp = 9,
};
} // namespace DialogId

namespace BoardKind
{
enum : int
{
    Simple = 1,
    Pairs = 2,
    Puzzle = 3,
};
} // namespace BoardKind

// The track ids the game gives the music player.
namespace MusicTrack
{
enum : int
{
    None = -1,
    Menu = 0,
    Level = 1,
    Contests = 2,
};
} // namespace MusicTrack

} // namespace Dudi
