// Harnesses of the runner's script parser and of the stored values' decoders.
#include <algorithm>
#include <map>
#include <sstream>

#include "apps/sim/SimScript.h"
#include "board/Enums.h"
#include "fuzz/Harnesses.h"
#include "storage/BinaryHelpers.h"
#include "storage/BinaryValueData.h"
#include "storage/ListBinaryData.h"
#include "storage/StoredJsonData.h"

namespace Velbo::Fuzz {
namespace {

// The length is passed explicitly, so zero bytes inside the input stay part of the text instead of
// ending it.
std::string textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Records of the shapes the game stores: every number kind, nesting and lists.
struct Inner {
    uint8_t stars = 0;
    std::vector<int> counts;
    bool operator==(const Inner&) const = default;
};
// The macro writes the listed members under their own names, and its reader looks each one up with
// at(), so a missing key raises an exception during conversion. A new member must be added here as
// well, or it is left out of the text.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Inner, stars, counts)
struct Record {
    int level = 0;
    int64_t ticks = 0;
    unsigned coins = 0;
    double ratio = 0;
    float speed = 0;
    bool seen = false;
    std::string name;
    std::vector<Inner> chests;
    bool operator==(const Record&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, level, ticks, coins, ratio, speed, seen, name, chests)

template <typename T> void decodeAndRoundTrip(const std::string& text, const char* what) {
    std::string why;
    const std::optional<T> v = Velbo::Storage::StoredJsonData<T>::Decode(text, why);
    // A refused text is a valid outcome for arbitrary input, so the round trip is checked only for
    // texts that decode.
    if (!v) return;
    Check(why.empty(), std::string(what) + ": a decoded record carries a problem");
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
    // default strict handler would throw out of dump instead.
    const std::string again =
        nlohmann::json(*v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::optional<T> w = Velbo::Storage::StoredJsonData<T>::Decode(again, why);
    Check(w.has_value(), std::string(what) + ": the text written for a record does not read back: " + why);
    // The two texts are compared, not the values, so T needs no equality operator.
    if (w)
        Check(nlohmann::json(*w).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) == again,
              std::string(what) + ": a record changes through its text");
}

template <typename D> void readAndRewrite(Velbo::BinaryReader& r, const char* what) {
    D value;
    // The reader is taken by reference, so a successful read leaves it at the first byte after the
    // value for the next call.
    if (!value.Read(r)) return;
    Velbo::BinaryWriter w;
    Check(value.Write(w), std::string(what) + ": a value that was read cannot be written");
    const std::vector<uint8_t> written = w.Take();
    Velbo::BinaryReader back{std::span<const uint8_t>(written)};
    D again;
    // Both conditions matter: a decoder that succeeds but leaves bytes behind would shift whatever
    // follows it in a real record.
    Check(again.Read(back) && back.Remaining() == 0,
          std::string(what) + ": a written value does not read back whole");
    Velbo::BinaryWriter w2;
    again.Write(w2);
    // The comparison is with the first rewrite, not with the input bytes, so an input may use
    // another encoding of the same value.
    Check(w2.Take() == written, std::string(what) + ": a value changes through write and read");
}

} // namespace

int SimScript(const uint8_t* data, size_t size) {
    const std::string text = textOf(data, size);
    std::istringstream in(text);
    std::vector<Sim::SimCommand> commands;
    Sim::ScriptError error;
    const bool ok = Sim::ParseScript(in, commands, error);
    // This is an upper bound on line numbers: "a\nb" gives 2, and "a\n" also gives 2 although
    // nothing follows its newline.
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!ok)
        Check(error.line >= 1 && error.line <= lines && !error.message.empty(), "a refusal names no line");
    // Starting from 0 makes the first command's line at least 1, and the strict comparison below
    // allows at most one command per line. The loop also runs after a refusal, so commands
    // gathered before the error must obey the same rules.
    int last = 0;
    for (const Sim::SimCommand& c : commands) {
        Check(c.line > last && c.line <= lines, "commands out of line order");
        last = c.line;
        Check(c.x >= 0 && c.x < BOARD_WIDTH && c.y >= 0 && c.y < BOARD_WIDTH, "a command off the board");
        Check(c.count >= 0 && c.count <= Sim::MAX_FRAMES, "a frame count out of range");
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        Check(std::string_view(Sim::CommandName(c.kind)) != "?", "a command of no kind");
    }
    return 0;
}

int StoredJson(const uint8_t* data, size_t size) {
    const std::string text = textOf(data, size);
    // Each call decodes the whole text again for another target type, so one input can be refused
    // as a record and still be accepted as a map.
    decodeAndRoundTrip<Record>(text, "record");
    decodeAndRoundTrip<int>(text, "int");
    decodeAndRoundTrip<std::vector<uint8_t>>(text, "byte list");
    decodeAndRoundTrip<std::map<std::string, int64_t>>(text, "map");
    return 0;
}

int StoredBinary(const uint8_t* data, size_t size) {
    using namespace Velbo::Storage;
    // One reader serves the whole function: each decoder starts where the one before it stopped,
    // so changing the order of the calls changes what a stored input exercises.
    Velbo::BinaryReader r(std::span<const uint8_t>(data, size));
    // Read the same bytes as one encoder after another, as a record of mixed fields would.
    readAndRewrite<BoolBinaryDate>(r, "bool");
    readAndRewrite<ListBinaryData<ByteBinaryDate, ByteBinaryDate>>(r, "byte list");
    readAndRewrite<TwoNumberOneByte>(r, "two numbers");
    readAndRewrite<ListBinaryData<UInt16BinaryDate, UInt16BinaryDate>>(r, "u16 list");
    readAndRewrite<ListBinaryData<ListBinaryData<TwoNumberOneByte, ByteBinaryDate>, UInt16BinaryDate>>(
        r, "nested list");
    // From here on the results are dropped; the calls only exercise the readers, also on inputs
    // that have no bytes left.
    Bits8Falg::ReadVector(r);
    Vect2IntToByte::ReadVector(r);
    FloatAsUInt16::ReadFloat(r, 100.f);
    Vector2Int16BinaryData::ReadVector(r);
    Vector2UInt16BinaryData::ReadVector(r);
    r.ReadSingle();
    r.ReadInt64();
    return 0;
}

} // namespace Velbo::Fuzz
