/*
 * Runs the command line that compiles, checks and converts level sets. RunLevelsCli describes the
 * subcommands to CLI11, parses the arguments into local variables and passes these to the one
 * function that does the chosen job. Those functions share a pattern: load or convert first, stop
 * through fail() with the messages on `err`, and write a file after everything before it has
 * succeeded. Results go to `out`, and the return value is EXIT_OK or EXIT_BAD_INPUT for the
 * process to exit with.
 */
#include "apps/levels/LevelsCli.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include <CLI/CLI.hpp>

#include "apps/levels/AtomicWrite.h"
#include "apps/levels/CellTokens.h"
#include "apps/levels/LevelChecks.h"
#include "apps/levels/LevelSetFiles.h"
#include "apps/levels/LevelSource.h"
#include "apps/levels/TiledMap.h"
#include "apps/levels/TiledTileset.h"
#include "apps/levels/TilesetImage.h"

#ifndef VELBO_VERSION
// Stands in when the build does not define a version, so that --version still has something to
// print.
#define VELBO_VERSION "0"
#endif

namespace Velbo::Levels {
namespace fs = std::filesystem;
namespace {

// Enough lines to find the cause; a damaged file could otherwise list thousands.
constexpr size_t kListedProblems = 20;

// Writes the first lines of a list and, when there are more, how many were left out.
void listCapped(std::ostream& os, const std::vector<std::string>& lines, size_t cap) {
    // With 23 lines and a cap of 20, this prints 20 lines and then "... and 3 more problem(s)". A
    // cap equal to the size prints the whole list and no closing line.
    for (size_t i = 0; i < std::min(lines.size(), cap); ++i)
        os << lines[i] << "\n";
    if (lines.size() > cap) os << "... and " << lines.size() - cap << " more problem(s)\n";
}

// Returns the exit code along with printing, so a command can end with `return fail(...)`.
int fail(std::ostream& err, const std::vector<std::string>& errors) {
    listCapped(err, errors, kListedProblems);
    return EXIT_BAD_INPUT;
}
int fail(std::ostream& err, const std::string& error) {
    return fail(err, std::vector<std::string>{error});
}

// Prints what CheckLevel finds without stopping the command: a level that is still being designed
// can be converted in either direction before it is playable.
void warnProblems(std::ostream& err, const std::string& where, const Level& level) {
    for (const Problem& p : CheckLevel(level)) {
        const std::string loc = p.Location(level);
        err << "warning: " << where << ": " << (loc.empty() ? "" : loc + ": ") << p.Message << "\n";
    }
}

int compile(const fs::path& src, const fs::path& outFile, bool check, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    // Nothing has been written at this point, so an existing container is left as it was when a
    // source is wrong.
    if (!CompileSources(src, check, bytes, errors)) return fail(err, errors);
    std::string error;
    if (!WriteFileAtomic(outFile, bytes, error)) return fail(err, error);
    // The count is stored low byte first: 2C 01 reads as 0x2C + 0x01 * 256 = 300. Reading two
    // bytes relies on CompileSources having succeeded, which takes at least one level.
    const int levels = bytes[0] | bytes[1] << 8; // the container's record count
    out << outFile.string() << ": " << levels << " level(s), " << bytes.size() << " bytes\n";
    return EXIT_OK;
}

int decompile(const fs::path& file, const fs::path& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Checked before the container is opened. Levels are numbered by file name, so a leftover
    // 0004.lvl beside three new sources would be compiled as level 4. A folder that does not exist
    // yet skips the scan.
    if (fs::is_directory(dir, ec))
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == SOURCE_EXTENSION)
                return fail(err, dir.string() + ": already holds level sources (" +
                                     it->path().filename().string() +
                                     "); decompile into a new or empty folder so no stale level is mixed in");
    std::vector<std::pair<std::string, std::string>> sources;
    std::vector<std::string> errors;
    // The sources are held in memory until the whole container has been converted, so a refused
    // container writes no files.
    if (!DecompileContainer(file, sources, errors)) return fail(err, errors);
    std::string error;
    if (!WriteFilesAtomic(dir, sources, error)) return fail(err, error);
    out << dir.string() << ": " << sources.size() << " level source(s)\n";
    return EXIT_OK;
}

// The list of problems is this command's result and goes to `out`; the line with the total goes to
// `err`. That total counts the problems that the cap left out, too.
int validate(const fs::path& file, bool all, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    LevelFile::Contents contents;
    std::string error;
    if (!LoadContainer(file, bytes, contents, error)) return fail(err, error);
    const std::vector<std::string> problems = ValidateContainer(file, bytes);
    // With --all the cap is the size of the list, so nothing is cut.
    listCapped(out, problems, all ? problems.size() : kListedProblems);
    if (!problems.empty()) {
        err << file.string() << ": " << problems.size() << " problem(s)\n";
        return EXIT_BAD_INPUT;
    }
    out << file.string() << ": " << contents.Length << " level(s), no problems\n";
    return EXIT_OK;
}

int info(const fs::path& file, int number, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    LevelFile::Contents contents;
    std::string error;
    if (!LoadContainer(file, bytes, contents, error)) return fail(err, error);
    // Levels count from 1 and Records from 0, so this test has to come before the lookup with
    // number - 1.
    if (number < 1 || number > contents.Length)
        return fail(err, file.string() + ": no level " + std::to_string(number) +
                             " (the file holds levels 1 to " + std::to_string(contents.Length) + ")");
    const LevelFile::Record& rec = contents.Records[number - 1];
    // Just the requested record has to be readable. Damage in other levels does not matter here,
    // and errors of the file as a whole are shown below as warnings.
    if (!rec.Ok())
        return fail(err,
                    file.string() + ": level " + std::to_string(number) + ": does not read: " + rec.Error);
    for (const RecordError& e : contents.FileErrors)
        err << "warning: " << file.string() << ": " << e.Message << "\n";

    const Level& lv = rec.Level;
    out << file.string() << ": level " << number << " of " << contents.Length << "\n";
    const std::string colors = ColorsText(lv.ActiveColors);
    out << "colors: " << (colors.empty() ? "(none)" : colors) << "\n";
    // Moves is a single byte, which a stream would print as a character; the cast makes it a
    // number.
    out << "moves:  " << static_cast<int>(lv.Moves) << "\n";
    out << "goals:" << (lv.Goals.empty() ? " (none)" : "") << "\n";
    for (const Goal& g : lv.Goals)
        out << "  " << GoalText(g) << "\n";
    out << "layer1 (" << lv.CellsLayer1.size() << " cells, top row first):\n" << FormatLayer1Rows(lv, "  ");
    out << "layer2 (" << lv.CellsLayer2.size() << " cells, top row first):\n";
    if (lv.CellsLayer2.empty())
        out << "  (none)\n";
    else
        out << FormatLayer2Rows(lv, "  ");

    // The sets drop repeated cells and sort by code, so the legend below names each token of a
    // layer once and in a fixed order.
    std::set<int> used1, used2;
    for (const CellLayer1& c : lv.CellsLayer1)
        used1.insert(ToInt(c.Layer1));
    for (const CellLayer2& c : lv.CellsLayer2)
        used2.insert(ToInt(c.Layer2));
    out << "tokens:\n";
    auto row = [&](std::string_view token, std::string_view meaning) {
        std::string t(token);
        t.resize(std::max<size_t>(t.size(), MAX_TOKEN_WIDTH) + 2, ' ');
        out << "  " << t << meaning << "\n";
    };
    for (int c : used1)
        row(TokenOf(static_cast<ECELL_L1_TYPE>(c)), MeaningOf(static_cast<ECELL_L1_TYPE>(c)));
    // The prefix separates these rows from the layer 1 rows above. The temporary string lives
    // until row() returns, so the view passed to it stays valid.
    for (int c : used2)
        row(TokenOf(static_cast<ECELL_L2_TYPE>(c)),
            std::string("layer 2: ") += MeaningOf(static_cast<ECELL_L2_TYPE>(c)));
    // "_" is explained when either layer has fewer cells than the board; a level without layer 2
    // counts as well.
    if (lv.CellsLayer1.size() < BOARD_CELLS || lv.CellsLayer2.size() < BOARD_CELLS)
        row(ABSENT_TOKEN, "not stored in the level");

    // Problems are part of the information shown and do not change the exit code; `validate` is
    // the command that fails on them.
    const std::vector<Problem> problems = CheckLevel(lv);
    if (!problems.empty()) {
        out << "problems:\n";
        for (const Problem& p : problems) {
            const std::string loc = p.Location(lv);
            out << "  " << (loc.empty() ? "" : loc + ": ") << p.Message << "\n";
        }
    }
    return EXIT_OK;
}

// Without an output file the level source itself goes to `out`. The warnings go to `err`, so the
// printed text can be redirected into a file and parsed again.
int importTiled(const fs::path& map, const std::string& outFile, std::ostream& out, std::ostream& err) {
    Level level;
    std::vector<std::string> errors, title;
    if (!ImportTiledMap(map, level, errors, &title)) return fail(err, errors);
    warnProblems(err, map.string(), level);
    // A map without a title gets its file name as the heading, so the source still says where it
    // came from.
    if (title.empty()) title.push_back("Imported from " + map.filename().string());
    const std::string text = FormatLevelSource(level, title);
    if (outFile.empty()) {
        out << text;
        return EXIT_OK;
    }
    std::string error;
    if (!WriteFileAtomic(outFile, text, error)) return fail(err, error);
    return EXIT_OK;
}

std::string joinedPaths(const std::vector<fs::path>& paths) {
    std::string out;
    for (const fs::path& p : paths)
        out += (out.empty() ? "" : ", ") + p.string();
    return out;
}

// Needs a source that parses, but not one that is playable: form errors stop the export, while
// CheckLevel problems are printed as warnings.
int exportTiled(const fs::path& src, const fs::path& map, const fs::path& tileset, std::ostream& err) {
    std::string text, error;
    if (!ReadWholeFile(src, text, error, MAX_SOURCE_BYTES, "level source")) return fail(err, error);
    // The path is empty when no default was found and --tileset was not given. The message lists
    // the places searched, so the user can put the tileset in one of them.
    if (tileset.empty())
        return fail(err, "no tileset found (looked for " + joinedPaths(TilesetSearchPaths()) +
                             "); give one with --tileset");
    ParsedSource parsed;
    std::vector<SourceError> parseErrors;
    if (!ParseLevelSource(text, parsed, parseErrors)) {
        std::vector<std::string> errors;
        for (const SourceError& e : parseErrors)
            errors.push_back(src.string() + (e.Line > 0 ? ":" + std::to_string(e.Line) : "") + ": " +
                             e.Message);
        return fail(err, errors);
    }
    warnProblems(err, src.string(), parsed.Level);
    std::string json;
    // The heading is passed on with the level, so the title lines of the source are available to
    // the export.
    if (!ExportTiledMap(parsed.Level, map, tileset, json, error, parsed.Heading)) return fail(err, error);
    if (!WriteFileAtomic(map, json, error)) return fail(err, error);
    return EXIT_OK;
}

} // namespace

// args[0] is the program's own name, as in argv. An empty list is accepted and falls back to a
// fixed name. The checks before parsing replace the library's messages for a missing or unknown
// command.
int RunLevelsCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string prog = args.empty() ? "velbo-levels" : fs::path(args[0]).filename().string();
    CLI::App app{prog + ": compile, check and convert Velbo level sets"};
    app.name(prog);
    app.set_version_flag("--version", prog + " " + VELBO_VERSION);
    // Exactly one subcommand per run. This is what lets several subcommands bind the same
    // variables, such as `file` and `outPath`, without overwriting each other.
    app.require_subcommand(1);

    const fs::path foundTileset = FindDefaultTileset();
    // CLI11 keeps references to these variables and fills them while parsing, so they have to
    // outlive the parse call. What they hold now is what an option that is not given leaves
    // behind.
    std::string src, file, outPath, tileset = foundTileset.string();
    std::string tilesetDir = ".";
    bool noCheck = false, all = false;
    int number = 0;

    CLI::App* cCompile =
        app.add_subcommand("compile", "Build the level container from a folder of NNNN.lvl sources");
    cCompile->add_option("SRC_DIR", src, "Folder of level sources")->required();
    cCompile->add_option("-o,--output", outPath, "Container to write")->required();
    cCompile->add_flag("--no-check", noCheck,
                       "Only check the record rules, not whether each level can be won");

    CLI::App* cDecompile = app.add_subcommand("decompile", "Write one level source per level of a container");
    cDecompile->add_option("FILE", file, "Level container")->required();
    cDecompile->add_option("-o,--output", outPath, "New or empty folder for the sources")->required();

    CLI::App* cValidate = app.add_subcommand("validate", "List every problem of every level of a container");
    cValidate->add_option("FILE", file, "Level container")->required();
    cValidate->add_flag("-a,--all", all,
                        "List every problem (default: the first " + std::to_string(kListedProblems) + ")");

    CLI::App* cInfo = app.add_subcommand("info", "Show one level of a container");
    cInfo->add_option("FILE", file, "Level container")->required();
    cInfo->add_option("N", number, "Level number, from 1")->required();

    CLI::App* cImport = app.add_subcommand("import-tiled", "Turn a Tiled JSON map into a level source");
    cImport->add_option("MAP", file, "Tiled map (.json)")->required();
    cImport->add_option("-o,--output", outPath, "Level source to write (default: print it)");

    CLI::App* cExport = app.add_subcommand("export-tiled", "Turn a level source into a Tiled JSON map");
    cExport->add_option("SRC_FILE", src, "Level source")->required();
    cExport->add_option("-o,--output", outPath, "Tiled map (.json) to write")->required();
    // default_str changes just the text shown by --help; the real default is the value `tileset`
    // already holds.
    cExport->add_option("--tileset", tileset, "The project's tileset (.tsx)")
        ->default_str(foundTileset.empty() ? "none found beside the assets" : foundTileset.string());

    CLI::App* cTileset = app.add_subcommand("write-tileset", "Write the Tiled tileset (.tsx and .png)");
    cTileset->add_option("DIR", tilesetDir, "Folder to write into")->capture_default_str();

    std::string commands;
    std::set<std::string> names;
    // A filter that accepts everything returns the registered subcommands; without a filter the
    // call returns the ones that were parsed. Taking the names from there keeps the messages in
    // step with the commands above.
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        commands += (commands.empty() ? "" : ", ") + sub->get_name();
        names.insert(sub->get_name());
    }
    // The first word that is not an option names the command; say plainly when it names none.
    if (args.size() < 2) {
        err << prog << ": a command is required (" << commands << ")\n"
            << "Run '" << prog << " --help' for more information.\n";
        return EXIT_BAD_INPUT;
    }
    // Words that start with '-' are left to the parser, so --help and --version work without a
    // command.
    if (const std::string& first = args[1]; !first.empty() && first[0] != '-' && !names.count(first)) {
        err << prog << ": unknown command '" << first << "' (the commands are " << commands << ")\n";
        return EXIT_BAD_INPUT;
    }

    // CLI11 expects a vector of arguments in reverse order. {prog, info, FILE, 3} becomes {3,
    // FILE, info, prog}, and pop_back then removes the program name. The size check above
    // guarantees that there is an element to remove.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    reversed.pop_back();
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err) == 0 ? EXIT_OK : EXIT_BAD_INPUT;
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err) == 0 ? EXIT_OK : EXIT_BAD_INPUT;
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err) == 0 ? EXIT_OK : EXIT_BAD_INPUT;
    } catch (const CLI::ParseError& e) {
        // Adds the subcommand that was recognised, so a wrong option of `info` points to the help
        // of `info` and not to the general one.
        std::string where = prog;
        for (const CLI::App* sub : app.get_subcommands())
            if (sub->parsed()) where += " " + sub->get_name();
        err << prog << ": " << e.what() << "\n"
            << "Run '" << where << " --help' for more information.\n";
        return EXIT_BAD_INPUT;
    }

    // The flag is negative on the command line and positive in compile(), hence the `!`.
    if (cCompile->parsed()) return compile(src, outPath, !noCheck, out, err);
    if (cDecompile->parsed()) return decompile(file, outPath, out, err);
    if (cValidate->parsed()) return validate(file, all, out, err);
    if (cInfo->parsed()) return info(file, number, out, err);
    if (cImport->parsed()) return importTiled(file, outPath, out, err);
    if (cExport->parsed()) return exportTiled(src, outPath, tileset, err);
    if (cTileset->parsed()) {
        std::string error;
        if (!WriteTileset(tilesetDir, error)) return fail(err, error);
        out << tilesetDir << ": wrote " << TILESET_FILE << " and " << TILESET_IMAGE << "\n";
        return EXIT_OK;
    }
    // Parsing fails without a subcommand, so control is not expected here; the return gives the
    // function a value on this path as well.
    return EXIT_BAD_INPUT;
}

} // namespace Velbo::Levels
