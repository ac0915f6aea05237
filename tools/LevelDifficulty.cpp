/*
 * Sorts level files into board kinds and measures how the auto-player fares on the match and
 * competition levels. GameLevels gathers the level paths, MeasureLevel plays one level over a row
 * of seeds and sums the outcomes into a LevelReport, and FormatTable turns the reports into
 * Markdown rows. MeasureLevel uses the shared test context's app, widget manager, user manager and
 * open-dialog set, and resets the profile, the shared motion and the random seed before each run
 * so every run depends only on its seed.
 */
#include "LevelDifficulty.h"

#include "AutoPlayer.h"
#include "TestBoardContext.h"

#include "game/boards/CSimpleBoard.h"
#include "game/particles/CParticleEmitter.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "widgets/WidgetManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace autoplay
{

// A missing, unreadable or rootless file counts as a match board.
BoardKind KindOfLevel(const std::string& levelFile)
{
    TiXmlDocument document;
    if (!document.LoadFile(levelFile.c_str()) || document.RootElement() == nullptr)
        return BoardKind::Match;
    const TiXmlElement* root = document.RootElement();
    // The checks run in this order, so a file with both puzzle and pairs settings is a puzzle.
    if (root->FirstChildElement("PuzzleConfig") != nullptr)
        return BoardKind::Puzzle;
    if (root->FirstChildElement("PairsConfig") != nullptr)
        return BoardKind::Pairs;
    if (root->FirstChildElement("AiSettings") != nullptr)
        return BoardKind::Competition;
    return BoardKind::Match;
}

const char* KindName(BoardKind kind)
{
    switch (kind)
    {
    case BoardKind::Match:
        return "match";
    case BoardKind::Competition:
        return "competition";
    case BoardKind::Pairs:
        return "pairs";
    case BoardKind::Puzzle:
        return "puzzle";
    }
    return "match";
}

namespace
{

// The profile name every run deletes and recreates.
const wchar_t* const kPlayer = L"auto";

// The level and the follow-up levels it chains to, guarding against a chain that loops.
void AddWithFollowUps(const std::string& level, std::vector<std::string>& levels)
{
    std::string next = level;
    // The walk ends at a level with no include_level attribute or at one already listed. This
    // covers a chain that loops back and a level reached earlier from another map entry. An
    // unreadable file is still listed but ends its chain.
    while (!next.empty() && std::find(levels.begin(), levels.end(), next) == levels.end())
    {
        levels.push_back(next);
        TiXmlDocument document;
        const char* follow = nullptr;
        if (document.LoadFile(next.c_str()) && document.RootElement() != nullptr)
            follow = document.RootElement()->Attribute("include_level");
        next = follow != nullptr ? follow : "";
    }
}

} // namespace

std::vector<std::string> GameLevels()
{
    std::vector<std::string> levels;
    TiXmlDocument map;
    // Without a readable map, only the competition chains are returned.
    if (map.LoadFile("data/levels.xml") && map.RootElement() != nullptr)
        for (const TiXmlElement* level = map.RootElement()->FirstChildElement("Level");
             level != nullptr; level = level->NextSiblingElement("Level"))
            if (const char* config = level->Attribute("config"))
                AddWithFollowUps(config, levels);
    for (const char* race : {"1", "2", "3", "4", "5", "6", "7", "shark"})
        AddWithFollowUps(std::string("data/configs/competition/") + race + ".xml", levels);
    return levels;
}

LevelReport MeasureLevel(board_testing::TestBoardContext& context, const std::string& levelFile,
                         unsigned firstSeed, int seeds, int maxUpdates)
{
    LevelReport report;
    report.level = levelFile;
    report.kind = KindOfLevel(levelFile);
    // These kinds return with played false and zero runs.
    if (report.kind == BoardKind::Pairs || report.kind == BoardKind::Puzzle)
        return report;
    report.played = true;

    // The particles seed their own generator from the grid's random stream when the
    // process makes its first emitter; making one here keeps that draw out of the runs.
    Dudi::CParticleEmitter(Dudi::ParticleParams(), nullptr);

    Dudi::WidgetManager* widgets = context.GetApp()->mWidgetManager;
    long totalMoves = 0;
    double totalSeconds = 0;
    for (int run = 0; run < seeds; ++run)
    {
        // Every run starts on a fresh profile with tips off: what an earlier run taught
        // the profile (help seen, ranks) would otherwise change the runs after it.
        Dudi::CUserManager& users = context.users;
        users.DeleteUser(kPlayer);
        users.AddUser(kPlayer);
        users.SetActiveUser(kPlayer, false);
        users.SetFlag("disable_tips", 1);
        // The boards share the oxygen bubbles' clock, which draws from the same random
        // stream as the grid.
        Dudi::CBaseBoard::ResetSharedMotion();
        // Seeds run firstSeed, firstSeed+1, and so on. For example, firstSeed 10 with seeds 3
        // plays 10, 11 and 12.
        Dudi::SRand(firstSeed + unsigned(run));
        context.openDialogs.clear();
        // The board is a widget for the length of one run only. It is removed at the end of the
        // loop body before the unique_ptr frees it.
        auto board = std::make_unique<Dudi::CSimpleBoard>(context, levelFile);
        board->Resize(0, 0, 1024, 768);
        widgets->AddWidget(board.get());
        // A level's own bubbles show even with tips off; the auto-player cannot read them,
        // and a person closes one in a moment.
        board->ClearHelp();
        int moves = 0;
        // Each update is one Step call and counts as a move when Step returns true. erase both
        // removes the no-turns dialog from the open set and tells Step whether it had been opened.
        for (int update = 0;
             update < maxUpdates && board->GetState() == Dudi::MatchBoardState::Playing; ++update)
            moves += Step(*board, context.openDialogs.erase(Dudi::DIALOG_NO_TURNS) != 0) ? 1 : 0;
        ++report.runs;
        if (board->GetState() == Dudi::MatchBoardState::Won)
        {
            // The first win sets fewestMoves outright, since its initial zero would otherwise win
            // every min.
            report.fewestMoves = report.wins == 0 ? moves : std::min(report.fewestMoves, moves);
            report.mostMoves = std::max(report.mostMoves, moves);
            ++report.wins;
            totalMoves += moves;
            totalSeconds += board->GetPlayTime();
        }
        widgets->RemoveWidget(board.get());
    }
    if (report.wins > 0)
    {
        // The means divide by wins, not runs, so undecided and lost runs do not pull them down.
        report.meanMoves = double(totalMoves) / report.wins;
        report.meanSeconds = totalSeconds / report.wins;
    }
    return report;
}

std::string FormatTable(const std::vector<LevelReport>& reports)
{
    std::string table = "| level | board | won | win rate | moves (mean) | moves (range) | "
                        "play time (mean, s) |\n| --- | --- | --- | --- | --- | --- | --- |\n";
    char line[256];
    for (const LevelReport& r : reports)
    {
        // The part after "configs/" names the level. For example, "data/configs/competition/1.xml"
        // becomes "competition/1.xml", and a path without it is kept whole.
        const std::string name = r.level.substr(
            r.level.find("configs/") == std::string::npos ? 0 : r.level.find("configs/") + 8);
        // The win rate is rounded to the nearest percent. For example, 2 of 3 gives 66.67 + 0.5,
        // truncated to 67.
        if (!r.played)
            std::snprintf(line, sizeof line, "| %s | %s | not played | | | | |\n", name.c_str(),
                          KindName(r.kind));
        else if (r.wins == 0)
            std::snprintf(line, sizeof line, "| %s | %s | 0/%d | 0%% | | | |\n", name.c_str(),
                          KindName(r.kind), r.runs);
        else
            std::snprintf(line, sizeof line, "| %s | %s | %d/%d | %d%% | %.1f | %d-%d | %.0f |\n",
                          name.c_str(), KindName(r.kind), r.wins, r.runs,
                          int(100.0 * r.wins / r.runs + 0.5), r.meanMoves, r.fewestMoves,
                          r.mostMoves, r.meanSeconds);
        table += line;
    }
    return table;
}

} // namespace autoplay
