#include "apps/sim/SimMain.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/sim/DemoLevel.h"
#include "apps/sim/SimBots.h"
#include "apps/sim/SimOptions.h"
#include "apps/sim/SimRunner.h"
#include "apps/sim/SimScript.h"
#include "level/LevelSet.h"
#include "level/ResourceStore.h"

namespace Velbo::Sim {
namespace {

bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot open the level file";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(f), {});
    if (f.bad()) {
        error = path + ": cannot read the level file";
        return false;
    }
    return true;
}

// Loads the set strictly: a runner must not play a damaged file as if it were whole.
bool loadLevels(const SimOptions& o, LevelSet& set, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string name;
    if (o.levels) {
        name = *o.levels;
        if (!readFile(name, bytes, error)) return false;
    } else {
        const auto store = ResourceStore::Default();
        auto r = store.Read(LevelSet::RESOURCE);
        if (!r.Found) {
            error = r.Error.empty() ? "the shipped level file was not found" : r.Error;
            return false;
        }
        bytes = std::move(r.Bytes);
        name = (store.Root() / std::string(LevelSet::RESOURCE)).string();
    }
    set.GlobalBug = [](std::string_view) {};
    set.LogError = [](std::string_view) {};
    const auto report = set.LoadBytes(bytes, name);
    if (!report.Errors.empty()) {
        error = report.Errors.front();
        return false;
    }
    if (report.Playable == 0) {
        error = name + ": holds no level";
        return false;
    }
    return true;
}

int runScript(const SimOptions& o, const Level& level, std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<SimCommand> commands;
    ScriptError se;
    std::ifstream file;
    std::istream* script = &in;
    if (o.script) {
        file.open(*o.script);
        if (!file) {
            err << "velbo-sim: " << *o.script << ": cannot open the script\n";
            return 2;
        }
        script = &file;
    }
    const std::string scriptName = o.script ? *o.script : std::string("<stdin>");
    if (!ParseScript(*script, commands, se)) {
        err << "velbo-sim: " << scriptName << ":" << se.line << ": " << se.message << "\n";
        return 2;
    }
    // Output is buffered and written whole: a run never stops halfway through a line.
    std::ostringstream buffer;
    SimRunner::Config config{level, o.level, o.seed, o.ease, o.events ? &buffer : nullptr};
    SimRunner runner(std::move(config));
    if (!runner.Error().empty()) {
        err << "velbo-sim: level " << o.level << ": " << runner.Error() << "\n";
        return 2;
    }
    for (const auto& cmd : commands) {
        bool accepted = true;
        bool settled = true;
        switch (cmd.kind) {
        case SimCommand::Kind::Tap: runner.Tap(cmd.x, cmd.y); break;
        case SimCommand::Kind::Settle: settled = runner.Settle(); break;
        case SimCommand::Kind::Frames: runner.Frames(cmd.count); break;
        case SimCommand::Kind::Hammer: accepted = runner.Hammer(cmd.x, cmd.y); break;
        case SimCommand::Kind::Row: accepted = runner.Row(cmd.x, cmd.y); break;
        case SimCommand::Kind::Col: accepted = runner.Col(cmd.x, cmd.y); break;
        case SimCommand::Kind::Shuffle: accepted = runner.Shuffle(); break;
        case SimCommand::Kind::BuyMoves: runner.BuyMoves(); break;
        case SimCommand::Kind::Dump: buffer << runner.State().dump() << '\n'; break;
        }
        if (!accepted) {
            nlohmann::ordered_json j;
            j["type"] = "refused";
            j["command"] = CommandName(cmd.kind);
            buffer << j.dump() << '\n';
        }
        if (!settled) err << "velbo-sim: " << scriptName << ":" << cmd.line << ": the board did not settle in 60 s\n";
    }
    out << buffer.str();
    return 0;
}

} // namespace

int SimMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    SimOptions o;
    CLI::App app{"velbo-sim: plays a level headless and prints what happens, one JSON object per line"};
    app.add_option("--levels", o.levels, "level file (the binary container); the shipped set by default");
    app.add_option("--level", o.level, "level number, from 1")->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "seed of the game's random numbers")->check(CLI::NonNegativeNumber);
    app.add_option("--ease", o.ease, "retry ease value (0: none)")->check(CLI::Range(0, 1000));
    app.add_option("--script", o.script, "script file; standard input when absent");
    app.add_flag("--events", o.events, "print every analytics event as it is reported");
    app.add_flag("--demo", o.demo, "play the built-in demo board with a short scripted game");
    app.add_option("--bot", o.bot, "play with a bot instead of a script")
        ->check(CLI::IsMember({"random", "greedy", "lookahead"}));
    app.add_option("--plays", o.plays, "bot plays, with seeds S, S+1, ...")->check(CLI::Range(1, 1000000));
    app.add_option("--jobs", o.jobs, "bot threads (0: every core)")->check(CLI::Range(0, 1024));

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "velbo-sim: " << e.what() << "\n";
        return 2;
    }

    if (o.demo) return RunDemo(out, err);

    LevelSet set;
    std::string error;
    if (!loadLevels(o, set, error)) {
        err << "velbo-sim: " << error << "\n";
        return 2;
    }
    const Level level = set.GetLevel(o.level);
    if (level.IsEmpty()) {
        err << "velbo-sim: level " << o.level << " cannot be played from this file\n";
        return 2;
    }
    if (o.bot) return RunBots(o, level, out, err);
    return runScript(o, level, in, out, err);
}

} // namespace Velbo::Sim
