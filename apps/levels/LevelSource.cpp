/*
 * Turns the text of a level into a Level and back again. ParseLevelSource drops a byte order mark,
 * refuses binary data and hands the rest to Parser, which walks it line by line: known keys go to
 * _entry, other text inside a layer goes to _row, and _finish moves the collected cells into the
 * level. Line numbers are recorded on the way, so that SourceLines::LineOf can later point a
 * CheckLevel problem at its line. The Format functions write the canonical text in the cell order
 * that the parser expects.
 */
#include "apps/levels/LevelSource.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "apps/levels/CellTokens.h"

namespace Velbo::Levels {
namespace {

std::string str(int v) {
    return std::to_string(v);
}

// Carriage returns count as blanks, so text with CRLF line ends parses like text with LF. The
// result is a view into the caller's text; blanks alone give an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The words are views into the text behind `s`, which therefore has to outlive the list.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
            ++i;
        // Blanks at the end of the text leave i equal to start; the test keeps an empty word out
        // of the list.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole word must be the number: "12x" stops before its end, and an empty word or one too
// large for int sets ec. The limit of 255 lets callers narrow the result to uint8_t without loss.
std::optional<int> byteNumber(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0 || v > 255) return std::nullopt;
    return v;
}

// Tries the full name first, then a single letter. The letter's position is cast straight to
// ECOLOR ('B' is at 3), so `letters` has to stay in the order of the enum.
std::optional<ECOLOR> colorOf(std::string_view w) {
    if (auto c = EColorFromString(w)) return c;
    static constexpr std::string_view letters = "RYPBOG";
    if (w.size() == 1 && letters.find(w[0]) != std::string_view::npos)
        return static_cast<ECOLOR>(letters.find(w[0]));
    return std::nullopt;
}

// Compared exactly, including case. A key added here also needs a branch in Parser::_entry, whose
// last branch takes whatever is left as layer2.
constexpr std::string_view kKeys[] = {"colors", "moves", "goal", "layer1", "layer2"};

// One layer as written: a token per cell, or nothing for "_".
struct LayerCells {
    // Both arrays use the board index y * BOARD_WIDTH + x. A token that could not be read also
    // leaves its code empty, but it adds an error as well.
    std::array<std::optional<int>, BOARD_CELLS> code{};
    std::array<int, BOARD_CELLS> line{};
    int rows = 0;
};

// A small state machine: _layer says whether a line without a known key is a row (1 or 2) or
// misplaced text (0). Problems are collected and reading goes on, so one run reports as many as it
// can.
class Parser {
  public:
    Parser(ParsedSource& out, std::vector<SourceError>& errors) : _out(out), _errors(errors) {}

    void Run(std::string_view text) {
        int lineNo = 0;
        size_t pos = 0;
        // With `<=` the piece after the last newline is read as a line too, even when it is empty;
        // the break at the end stops the loop there.
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            if (nl == std::string_view::npos) nl = text.size();
            std::string_view line = text.substr(pos, nl - pos);
            pos = nl + 1;
            ++lineNo;
            // Comment lines above everything else are the level's heading (its title).
            if (!_content) {
                // This looks at the line before its comment is cut off. Blank lines do not end the
                // heading; the first line with other text does, and later comments are dropped.
                const std::string_view t = trim(line);
                if (t.substr(0, 2) == "//")
                    _out.Heading.emplace_back(trim(t.substr(2)));
                else if (!t.empty())
                    _content = true;
            }
            if (const auto c = line.find("//"); c != std::string_view::npos) line = line.substr(0, c);
            line = trim(line);
            if (!line.empty()) _line(lineNo, line);
            if (nl == text.size()) break;
        }
        // No key follows the last layer, so its row count is checked here, before _finish uses the
        // cells.
        _endLayer();
        _finish();
    }

  private:
    bool _content = false;

    void _fail(int line, std::string msg) { _errors.push_back({line, std::move(msg)}); }

    void _line(int n, std::string_view line) {
        const auto colon = line.find(':');
        // Inside a layer, a colon after an unknown word is no entry error: the line falls through
        // to _row, which judges its tokens.
        if (colon != std::string_view::npos) {
            const std::string_view key = trim(line.substr(0, colon));
            for (std::string_view k : kKeys)
                if (k == key) {
                    // The running layer is closed first, because _entry may open the next one by
                    // setting _layer.
                    _endLayer();
                    _entry(n, key, trim(line.substr(colon + 1)));
                    return;
                }
            if (_layer == 0) {
                _fail(n, "unknown entry '" + std::string(key) +
                             "' (expected colors, moves, goal, layer1 or layer2)");
                return;
            }
        }
        if (_layer == 0) {
            _fail(n,
                  "unexpected text '" + std::string(line) + "' (rows belong after 'layer1:' or 'layer2:')");
            return;
        }
        _row(n, line);
    }

    void _entry(int n, std::string_view key, std::string_view value) {
        // `seen` is both the flag and the line number; 0 can mean "not yet" because lines count
        // from 1. It is set before the value is read, so a malformed "moves:" line is not also
        // reported as missing.
        auto once = [&](int& seen) {
            if (seen) {
                _fail(n, "'" + std::string(key) + ":' appears again (first on line " + str(seen) + ")");
                return false;
            }
            seen = n;
            return true;
        };
        SourceLines& L = _out.Lines;
        if (key == "colors") {
            if (!once(L.Colors)) return;
            std::string error;
            if (!ParseColors(value, _out.Level.ActiveColors, error)) _fail(n, error);
        } else if (key == "moves") {
            if (!once(L.Moves)) return;
            const auto v = byteNumber(value);
            if (!v)
                _fail(n, "moves '" + std::string(value) + "' is not a whole number from 0 to 255");
            else
                _out.Level.Moves = static_cast<uint8_t>(*v);
        } else if (key == "goal") {
            Goal g;
            std::string error;
            if (!ParseGoal(value, g, error)) {
                _fail(n, error);
                return;
            }
            if (_out.Level.Goals.size() == 255) {
                _fail(n, "more than 255 goals");
                return;
            }
            // The goal and its line are added together, so that index i means the same goal in
            // both lists; LineOf depends on this.
            _out.Level.Goals.push_back(g);
            L.Goals.push_back(n);
        } else {
            const bool first = key == "layer1";
            int& seen = first ? L.Layer1 : _layer2Line;
            // When a section is repeated, _layer stays 0 after _endLayer. The rows below it are
            // then reported as unexpected text and do not touch the cells read first.
            if (!once(seen)) return;
            if (!value.empty()) _fail(n, "rows start on the line after '" + std::string(key) + ":'");
            _layer = first ? 1 : 2;
            _layerLine = n;
        }
    }

    void _row(int n, std::string_view line) {
        LayerCells& cells = _layer == 1 ? _l1 : _l2;
        const char* name = _layer == 1 ? "layer1" : "layer2";
        // The board is square, so BOARD_WIDTH is also the number of rows.
        if (cells.rows == BOARD_WIDTH) {
            _fail(n, std::string("a 10th row for ") + name + "; a layer has exactly 9 rows");
            return;
        }
        // The text runs from the top row down while the board index starts at the bottom: the
        // first row written is y 8 (cells 72 to 80), the ninth is y 0 (cells 0 to 8).
        const int y = BOARD_WIDTH - 1 - cells.rows;
        // Counted before the tokens are checked, so a malformed row still takes its place and the
        // rows after it keep their y.
        ++cells.rows;
        (_layer == 1 ? _out.Lines.Layer1Rows : _out.Lines.Layer2Rows)[y] = n;
        const auto toks = words(line);
        if (toks.size() != BOARD_WIDTH) {
            _fail(n, "row " + str(cells.rows) + " of " + name + " (y " + str(y) + ") has " +
                         str(static_cast<int>(toks.size())) + " cells; every row has 9");
            return;
        }
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const int idx = y * BOARD_WIDTH + x;
            const std::string_view t = toks[x];
            cells.line[idx] = n;
            if (t == ABSENT_TOKEN) continue;
            std::optional<int> code;
            if (_layer == 1) {
                if (auto c = Layer1FromToken(t)) code = ToInt(*c);
            } else if (auto c = Layer2FromToken(t)) {
                code = ToInt(*c);
            }
            if (!code) {
                std::string msg = CellName(idx) + ": unknown " + name + " token '" + std::string(t) + "'";
                // A token known to the other layer usually means swapped sections, so the message
                // says where it belongs.
                if (_layer == 1 && Layer2FromToken(t)) msg += " (it is a layer-2 token)";
                if (_layer == 2 && Layer1FromToken(t)) msg += " (it is a layer-1 token)";
                _fail(n, msg);
                continue;
            }
            cells.code[idx] = code;
        }
    }

    // Does nothing when no layer is open, so it can be called before any entry and again at the
    // end of the text.
    void _endLayer() {
        if (_layer == 0) return;
        const LayerCells& cells = _layer == 1 ? _l1 : _l2;
        if (cells.rows < BOARD_WIDTH)
            _fail(_layerLine, std::string(_layer == 1 ? "layer1" : "layer2") + " has " + str(cells.rows) +
                                  " rows; 9 are needed, top row first");
        _layer = 0;
    }

    // Stored cells come first in index order; answers how many there are.
    int _storedCount(const LayerCells& cells, const char* name) {
        // Called only when every token was read, so a cell without a code is a "_".
        int absentAt = -1;
        int count = 0;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (!cells.code[i]) {
                if (absentAt < 0) absentAt = i;
                continue;
            }
            // The record holds just a run of cells from index 0, so a gap cannot be stored. With
            // "_" at cell 9 and a token at cell 10, the message names both; the first such cell
            // ends the check of this layer.
            if (absentAt >= 0) {
                _fail(cells.line[i],
                      CellName(i) + " of " + name + " is stored but " + CellName(absentAt) +
                          " before it is '_'; stored cells fill the board from the bottom row up, "
                          "left to right, so '_' may only follow them");
                return 0;
            }
            ++count;
        }
        return count;
    }

    void _finish() {
        SourceLines& L = _out.Lines;
        if (!L.Colors) _fail(0, "no 'colors:' line");
        if (!L.Moves) _fail(0, "no 'moves:' line");
        if (!L.Layer1) _fail(0, "no 'layer1:' section");
        // A token that failed to read looks like "_" to _storedCount, so going on after an error
        // would report gaps that are not in the text.
        if (!_errors.empty()) return;
        const int n1 = _storedCount(_l1, "layer1");
        const int n2 = _layer2Line ? _storedCount(_l2, "layer2") : 0;
        // Tested after both layers were counted, so a gap in each is reported in one run.
        if (!_errors.empty()) return;
        // _storedCount has shown that cells 0 to n1 - 1 hold a code, which makes the dereference
        // valid; the same goes for n2 below.
        for (int i = 0; i < n1; ++i)
            _out.Level.CellsLayer1.push_back({static_cast<ECELL_L1_TYPE>(*_l1.code[i])});
        for (int i = 0; i < n2; ++i)
            _out.Level.CellsLayer2.push_back({static_cast<ECELL_L2_TYPE>(*_l2.code[i])});
    }

    ParsedSource& _out;
    std::vector<SourceError>& _errors;
    LayerCells _l1, _l2;
    int _layer = 0; // layer whose rows are being read
    int _layerLine = 0;
    int _layer2Line = 0;
};

// Writes the top row first. Cells from `stored` on become "_": with 10 stored cells, row y 0 is
// full and row y 1 has one token followed by eight "_". tokenAt is not called for those. The last
// token of a row is not padded, so lines do not end in blanks.
std::string formatRows(int stored, std::string_view indent, auto tokenAt) {
    std::string out;
    for (int y = BOARD_WIDTH - 1; y >= 0; --y) {
        std::string line(indent);
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const int idx = y * BOARD_WIDTH + x;
            std::string tok(idx < stored ? tokenAt(idx) : ABSENT_TOKEN);
            if (x + 1 < BOARD_WIDTH) tok.resize(std::max<size_t>(tok.size(), MAX_TOKEN_WIDTH) + 1, ' ');
            line += tok;
        }
        out += line + "\n";
    }
    return out;
}

} // namespace

// Gathers the problems of the whole list into one message, joined by "; ". Colours that were valid
// are set in `out` even when the answer is false. Empty text is accepted and means no colours.
bool ParseColors(std::string_view text, ActiveClrs& out, std::string& error) {
    out = ActiveClrs{};
    std::string spaced(text);
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::vector<std::string> problems;
    for (std::string_view w : words(spaced)) {
        const auto c = colorOf(w);
        if (!c)
            problems.push_back("unknown colour '" + std::string(w) +
                               "' (use RED YELLOW PURPLE BLUE ORANGE GREEN)");
        else if (out.Get(*c))
            problems.push_back("colour " + std::string(ToString(*c)) + " listed twice");
        else
            out.Set(*c, true);
    }
    if (problems.empty()) return true;
    error = problems.front();
    for (size_t i = 1; i < problems.size(); ++i)
        error += "; " + problems[i];
    return false;
}

bool ParseGoal(std::string_view text, Goal& out, std::string& error) {
    const auto w = words(text);
    if (w.size() != 2) {
        error = "a goal is written 'KIND COUNT', e.g. 'BOX 10', not '" + std::string(trim(text)) + "'";
        return false;
    }
    // Kind and count are both tried before answering, so a line with two mistakes names both.
    // `out` is written on success alone.
    const auto kind = EGoalFromString(w[0]);
    const auto count = byteNumber(w[1]);
    if (!kind) error = "unknown goal kind '" + std::string(w[0]) + "'";
    if (!count)
        error += (error.empty() ? "" : "; ") +
                 ("goal count '" + std::string(w[1]) + "' is not a whole number from 0 to 255");
    if (!kind || !count) return false;
    out = {*kind, static_cast<uint8_t>(*count)};
    return true;
}

// Follows the enum's order, not the order in which a designer wrote the names; this makes the text
// canonical.
std::string ColorsText(const ActiveClrs& colors) {
    std::string out;
    for (int c = 0; c < ToInt(ECOLOR::LENGTH); ++c)
        if (colors.Get(static_cast<ECOLOR>(c)))
            out += (out.empty() ? "" : " ") + std::string(ToString(static_cast<ECOLOR>(c)));
    return out;
}

std::string GoalText(const Goal& goal) {
    return std::string(ToString(goal.GoalType)) + " " + str(goal.Count);
}

int SourceLines::LineOf(const Problem& p) const {
    switch (p.Place) {
    case Problem::Where::Colors:
        return Colors;
    case Problem::Where::Moves:
        return Moves;
    case Problem::Where::Goal:
        // The index is checked first, as a problem may carry one that fits no goal line.
        return p.Index >= 0 && p.Index < static_cast<int>(Goals.size()) ? Goals[p.Index] : 0;
    case Problem::Where::Layer1:
        // Dividing a cell index by the width gives its board row: cell 12 is in row y 1. A problem
        // without a cell falls back to the "layer1:" line; layer 2 has no such line in SourceLines
        // and answers 0.
        return p.Index >= 0 && p.Index < BOARD_CELLS ? Layer1Rows[p.Index / BOARD_WIDTH] : Layer1;
    case Problem::Where::Layer2:
        return p.Index >= 0 && p.Index < BOARD_CELLS ? Layer2Rows[p.Index / BOARD_WIDTH] : 0;
    case Problem::Where::Level:
        return 0;
    }
    return 0;
}

namespace {
// Where `text` stops being text (a control byte or broken UTF-8), or npos. Messages quote the
// lines of a source, so binary data is refused before it could reach the terminal.
size_t firstBinaryByte(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || c == 0x7F)
                return i;
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow. C0 and C1 could only start overlong forms,
        // and F5 and above would lie beyond the last Unicode code point, so neither range is
        // accepted.
        const int more = c >= 0xC2 && c <= 0xDF   ? 1
                         : c >= 0xE0 && c <= 0xEF ? 2
                         : c >= 0xF0 && c <= 0xF4 ? 3
                                                  : -1;
        // The sequence ends at i + more, so one cut off by the end of the text is refused before
        // the loop reads past it.
        if (more < 0 || i + static_cast<size_t>(more) >= text.size()) return i;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
        i += static_cast<size_t>(more) + 1;
    }
    return std::string_view::npos;
}
} // namespace

bool ParseLevelSource(std::string_view text, ParsedSource& out, std::vector<SourceError>& errors) {
    out = ParsedSource{};
    const size_t before = errors.size();
    // Editors on some systems start the file with a byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (const size_t at = firstBinaryByte(text); at != std::string_view::npos) {
        const int line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        errors.push_back({0, "not a level source: it holds binary data (line " + std::to_string(line) +
                                 ", byte " + std::to_string(at) + ")"});
        return false;
    }
    Parser(out, errors).Run(text);
    if (errors.size() == before) return true;
    // A failed parse hands back an empty level instead of a half-filled one; Lines and Heading
    // keep what was read.
    out.Level = Velbo::Level{};
    return false;
}

std::string FormatLayer1Rows(const Velbo::Level& level, std::string_view indent) {
    return formatRows(static_cast<int>(level.CellsLayer1.size()), indent,
                      [&](int i) { return TokenOf(level.CellsLayer1[i].Layer1); });
}

std::string FormatLayer2Rows(const Velbo::Level& level, std::string_view indent) {
    return formatRows(static_cast<int>(level.CellsLayer2.size()), indent,
                      [&](int i) { return TokenOf(level.CellsLayer2[i].Layer2); });
}

std::string FormatLevelSource(const Velbo::Level& level, const std::vector<std::string>& heading) {
    std::string out;
    for (const std::string& h : heading)
        out += "// " + h + "\n";
    const std::string colors = ColorsText(level.ActiveColors);
    // The entry is written even without colours, since the parser demands a "colors:" line.
    out += "colors:" + (colors.empty() ? "" : " " + colors) + "\n";
    out += "moves: " + str(level.Moves) + "\n";
    for (const Goal& g : level.Goals)
        out += "goal: " + GoalText(g) + "\n";
    // Layer 1 is written even when it has no cells, as nine rows of "_", because its section is
    // required. An empty layer 2 is left out, which parses back to the same level.
    out += "layer1:\n" + FormatLayer1Rows(level);
    if (!level.CellsLayer2.empty()) out += "layer2:\n" + FormatLayer2Rows(level);
    return out;
}

} // namespace Velbo::Levels
