/*
 * Turns a command line into one run of the simulator: the demo, a bot's plays, or a script of
 * commands. SimMain binds the options to a SimOptions and has them checked while parsing; run then
 * picks the form, loading the level set first unless the demo was asked for. A script is read and
 * parsed whole before a runner is built, and its commands are then played in order. Failures
 * become one line on err with status 2, so the output stream carries only results.
 */
#include "apps/sim/SimMain.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <limits>
#include <sstream>

#include "apps/sim/DemoLevel.h"
#include "apps/sim/SimBots.h"
#include "apps/sim/SimOptions.h"
#include "apps/sim/SimRunner.h"
#include "apps/sim/SimScript.h"
#include "level/LevelSet.h"
#include "level/ResourceStore.h"
#include "storage/BoundedFile.h"

namespace Velbo::Sim {
namespace {

// Loads the set strictly: a runner must not play a damaged file as if it were whole.
bool loadLevels(const SimOptions& o, LevelSet& set, std::string& error) {
    std::string name;
    // Both reporters are silenced before loading; failure is judged from the report instead.
    set.GlobalBug = [](std::string_view) {};
    set.LogError = [](std::string_view) {};
    LevelSet::LoadReport report;
    if (o.levels) {
        name = *o.levels;
        report = set.LoadFile(name);
    } else {
        // The store's own error text, when it has one, is preferred to the general message, so a
        // read failure is not shown as a missing file.
        const auto store = ResourceStore::Default();
        auto r = store.Read(LevelSet::RESOURCE);
        if (!r.Found) {
            error = r.Error.empty() ? "the shipped level file was not found" : r.Error;
            return false;
        }
        name = (store.Root() / std::string(LevelSet::RESOURCE)).string();
        report = set.LoadBytes(r.Bytes, name);
    }
    // One error is enough to refuse the file, even if other levels in it could be played. Only the
    // first is passed on, which keeps the message to one line.
    if (!report.Errors.empty()) {
        error = report.Errors.front();
        return false;
    }
    // A file can load without errors and still hold nothing to play, so this is checked apart from
    // the errors.
    if (report.Playable == 0) {
        error = name + ": holds no level";
        return false;
    }
    return true;
}

// Returns 2 for a script or level that cannot be used, and 0 once the commands have run, even if
// some were refused or the board did not settle.
int runScript(const SimOptions& o, const Level& level, std::istream& in, std::ostream& out,
              std::ostream& err) {
    std::vector<SimCommand> commands;
    ScriptError se;
    std::istringstream file;
    // Points at the caller's stream unless a file is named. The file's stream is declared at
    // function level because this pointer is still used after the block that fills it.
    std::istream* script = &in;
    if (o.script) {
        std::string text, error;
        if (!Velbo::Storage::ReadBoundedFile(*o.script, MAX_SCRIPT_BYTES, "script", text, error)) {
            err << "velbo-sim: " << error << "\n";
            return 2;
        }
        file.str(std::move(text));
        script = &file;
    }
    const std::string scriptName = o.script ? *o.script : std::string("<stdin>");
    if (!ParseScript(*script, commands, se)) {
        err << "velbo-sim: " << scriptName;
        if (se.line > 0) err << ":" << se.line;
        err << ": " << se.message << "\n";
        return 2;
    }
    // Output is buffered and written whole: a run never stops halfway through a line.
    std::ostringstream buffer;
    // Events share the buffer with dumps and refusals, so the lines come out in the order of play.
    // The buffer is declared before the runner and so outlives it.
    SimRunner::Config config{level, o.level, o.seed, o.ease, o.events ? &buffer : nullptr};
    SimRunner runner(std::move(config));
    // The constructor leaves a setup failure in Error() rather than throwing it, so this must be
    // read before the first command.
    if (!runner.Error().empty()) {
        err << "velbo-sim: level " << o.level << ": " << runner.Error() << "\n";
        return 2;
    }
    for (const auto& cmd : commands) {
        // Both start true for each command, so a command that returns nothing counts as accepted.
        // Only the settle command can clear settled: a tap settles too, but does not pass its
        // result on.
        bool accepted = true;
        bool settled = true;
        switch (cmd.kind) {
        case SimCommand::Kind::Tap:
            runner.Tap(cmd.x, cmd.y);
            break;
        case SimCommand::Kind::Settle:
            settled = runner.Settle();
            break;
        case SimCommand::Kind::Frames:
            runner.Frames(cmd.count);
            break;
        case SimCommand::Kind::Hammer:
            accepted = runner.Hammer(cmd.x, cmd.y);
            break;
        case SimCommand::Kind::Row:
            accepted = runner.Row(cmd.x, cmd.y);
            break;
        case SimCommand::Kind::Col:
            accepted = runner.Col(cmd.x, cmd.y);
            break;
        case SimCommand::Kind::Shuffle:
            accepted = runner.Shuffle();
            break;
        case SimCommand::Kind::BuyMoves:
            accepted = runner.BuyMoves();
            break;
        case SimCommand::Kind::Dump:
            buffer << runner.State().dump() << '\n';
            break;
        }
        // A refused command is a result, not a failure: it gets its own line and the script goes
        // on.
        if (!accepted) {
            nlohmann::ordered_json j;
            j["type"] = "refused";
            j["command"] = CommandName(cmd.kind);
            buffer << j.dump() << '\n';
        }
        if (!settled)
            err << "velbo-sim: " << scriptName << ":" << cmd.line << ": the board did not settle in 60 s\n";
    }
    // Reached only after the last command. An exception on the way leaves out empty and is
    // reported by SimMain.
    out << buffer.str();
    return 0;
}

// A whole number in [lo, hi], checked on the text so that a value out of range, a sign where none
// is allowed or trailing junk is refused rather than clamped or wrapped by the conversion.
template <typename T> CLI::Validator wholeNumber(T lo, T hi) {
    // Built once and captured by value, since the validator is used after this function has
    // returned.
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            // from_chars takes no leading space or plus sign, and no minus for an unsigned type.
            // It stops at the first character it cannot use, so "12x" leaves ptr short of end. An
            // empty result string means the text is accepted.
            T v{};
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (ptr == end && ec == std::errc() && v >= lo && v <= hi) return {};
            // Chooses between two messages. For 1 to 5000, "5001" and "-5" are out of range, while
            // "12x", "5-5" and a lone "-" are not whole numbers. Digits too long for T fail the
            // conversion but still count as out of range.
            const bool digits = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos &&
                                text.find('-', 1) == std::string::npos && text != "-";
            const std::string shown = ShortenedWord(text);
            return (digits ? shown + " is out of range" : "'" + shown + "' is not a whole number") + " (" +
                   range + ")";
        },
        range, "");
}

// Help lines show the option and its value's name only; ranges, defaults and what goes with what
// are said in words in the description and the footer.
class PlainFormatter : public CLI::Formatter {
  public:
    // An option with no text of its own, such as --events, gets an empty string without the
    // leading space.
    std::string make_option_opts(const CLI::Option* opt) const override {
        return opt->get_option_text().empty() ? std::string() : " " + opt->get_option_text();
    }
};

// Sets done when the caller must stop with the returned status. The status alone cannot tell,
// because help and a normal parse both give 0.
int parse(CLI::App& app, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          bool& done) {
    // CLI11 takes arguments from the back of the vector, so they are handed over in reverse.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    done = true;
    // CLI11 signals help and version with exceptions derived from ParseError. Their handlers must
    // stand first, or both would be printed as errors with status 2.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "velbo-sim: " << e.what() << "\n";
        return 2;
    }
    done = false;
    return 0;
}

int run(const SimOptions& o, std::istream& in, std::ostream& out, std::ostream& err, bool inIsTerminal) {
    // The demo comes before loading because it needs no level file.
    if (o.demo) return RunDemo(out, err);

    LevelSet set;
    std::string error;
    if (!loadLevels(o, set, error)) {
        err << "velbo-sim: " << error << "\n";
        return 2;
    }
    const Level level = set.GetLevel(o.level);
    // A set that loads may still give an empty level for this number; it is stopped here, before a
    // bot or a runner gets it.
    if (level.IsEmpty()) {
        err << "velbo-sim: level " << o.level << " cannot be played from this file\n";
        return 2;
    }
    // Bots read no script, so they branch off before the hint about standard input.
    if (o.bot) return RunBots(o, level, out, err);
    if (!o.script && inIsTerminal)
        err << "velbo-sim: reading commands from standard input, one a line; end with Ctrl-D (--help lists "
               "them)\n";
    return runScript(o, level, in, out, err);
}

} // namespace

int SimMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
            bool inIsTerminal) {
    // The parser keeps references to these fields and fills them in parse, so they are declared
    // before it and outlive it.
    SimOptions o;
    CLI::App app{"Plays a level headless and prints what happens, one JSON object a line.", "velbo-sim"};
    app.formatter(std::make_shared<PlainFormatter>());
    app.set_version_flag("--version", std::string("velbo-sim ") + VELBO_VERSION);
    app.footer(
        "Usage forms:\n"
        "  velbo-sim [--levels FILE] [--level N] [--seed S] [--ease E] [--script FILE] [--events]\n"
        "  velbo-sim [--levels FILE] [--level N] --bot random|greedy|lookahead [--plays K] [--seed S]"
        " [--jobs J]\n"
        "  velbo-sim --demo\n"
        "Options that would do nothing in a form are refused (--plays and --jobs need --bot).\n"
        "Script commands, one a line ('#' starts a comment; x 0-8 from the left, y 0-8 from the bottom):\n"
        "  tap X Y, settle, frames N, hammer X Y, row X Y, col X Y, shuffle, buy-moves, dump");
    // An untouched copy, so that the help text takes its default values from SimOptions itself.
    const SimOptions defaults;
    auto* levels =
        app.add_option("--levels", o.levels, "level file (the packed set); the shipped set when absent")
            ->option_text("FILE");
    auto* level =
        app.add_option("--level", o.level,
                       "level number, 1 to " + std::to_string(MAX_LEVEL) + " (default " +
                           std::to_string(defaults.level) + "); past the file's end levels repeat from 100")
            ->option_text("N")
            ->check(wholeNumber(1, MAX_LEVEL));
    // The type is spelled out because the literal 0 and the uint64_t maximum would deduce
    // different types for T.
    auto* seed = app.add_option("--seed", o.seed,
                                "seed of the game's random numbers, 0 to 2^64-1 (default " +
                                    std::to_string(defaults.seed) + ")")
                     ->option_text("S")
                     ->check(wholeNumber<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    auto* ease = app.add_option("--ease", o.ease,
                                "retry ease, 0 to 1000 (default " + std::to_string(defaults.ease) +
                                    ", none): refill bricks make one colour rare, another every E+1 bricks")
                     ->option_text("E")
                     ->check(wholeNumber(0, 1000));
    auto* script =
        app.add_option("--script", o.script, "script file; standard input when absent")->option_text("FILE");
    auto* events = app.add_flag("--events", o.events, "print every analytics event as it is reported");
    auto* demo = app.add_flag("--demo", o.demo, "play the built-in demo board with a short scripted game");
    // Names are matched exactly, so "Greedy" is refused.
    auto* bot = app.add_option("--bot", o.bot, "play with a bot instead of a script")
                    ->option_text("random|greedy|lookahead")
                    ->check(CLI::IsMember({"random", "greedy", "lookahead"}));
    auto* plays = app.add_option("--plays", o.plays,
                                 "bot plays, with seeds S, S+1, ...; 1 to 1000000 (default " +
                                     std::to_string(defaults.plays) + ")")
                      ->option_text("K")
                      ->check(wholeNumber(1, 1000000))
                      ->needs(bot);
    auto* jobs = app.add_option("--jobs", o.jobs,
                                "bot threads, 0 to 1024 (default " + std::to_string(defaults.jobs) +
                                    ": every core); the figures do not depend on it")
                     ->option_text("J")
                     ->check(wholeNumber(0, 1024))
                     ->needs(bot);
    // Options that would do nothing are refused, so that a mistyped command line never looks as if it worked.
    bot->excludes(script)->excludes(events);
    // An option cannot exclude itself, so demo is left out of the list. CLI11 applies an exclusion
    // both ways.
    for (auto* other : {levels, level, seed, ease, script, events, bot, plays, jobs})
        demo->excludes(other);

    bool done = false;
    // Tests done rather than status, because help and version must also stop here although their
    // status is 0.
    if (const int status = parse(app, args, out, err, done); done) return status;
    // Whatever escapes below (a reader's exception, memory) is still one line and status 2, never an abort.
    try {
        return run(o, in, out, err, inIsTerminal);
    } catch (const std::exception& e) {
        err << "velbo-sim: " << e.what() << "\n";
    } catch (...) {
        err << "velbo-sim: unexpected failure\n";
    }
    return 2;
}

} // namespace Velbo::Sim
