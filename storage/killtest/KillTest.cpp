// velbo-kill-test: crash safety of the preference store at scale. A writer process commits
// integers, texts and deletions under a few dozen keys and reports each commit on a pipe before
// it goes on; this program SIGKILLs it at a random moment, then opens the store as the game
// would and checks that it was not moved aside and holds every value reported committed. The
// writer also announces each change before making it, so the one change in flight when the kill
// came is known exactly: its key may hold either the old or the new value, every other key
// exactly what was reported.
//
//   velbo-kill-test [--kills N] [--seed S] [--dir FOLDER] [--max-delay-ms M]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "storage/PreferenceStore.h"
#include "storage/StorageLog.h"

namespace {

namespace fs = std::filesystem;
using Velbo::Storage::PreferenceStore;

constexpr int kKeys = 40;

// What a key holds after a commit: an integer, a text, or nothing (deleted). `seq` orders the
// commits of all runs of the writer, so a later value is always told from an earlier one.
struct Held {
    enum class Kind { Int, Text, None } kind = Kind::None;
    long long seq = 0;
};

std::string keyName(int k) {
    return "key" + std::to_string(k);
}
// Texts carry their sequence number first and are padded so that some span several pages.
std::string textOf(long long seq, size_t pad) {
    return "t" + std::to_string(seq) + ":" + std::string(pad, 'x');
}

// ----- the writer -----

int runWriter(const fs::path& file, int fd, long long seq, unsigned seed) {
    std::mt19937 rng(seed);
    PreferenceStore store(file);
    if (!store.IsPersistent()) return 3;
    // One short write is atomic on a pipe: a line arrives whole or not at all.
    auto say = [&](const std::string& line) {
        return ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    for (;; ++seq) {
        const int k = std::uniform_int_distribution<int>(0, kKeys - 1)(rng);
        const int what = std::uniform_int_distribution<int>(0, 9)(rng);
        const char kind = what < 5 ? 'I' : what < 9 ? 'S' : 'D';
        if (!say("? " + std::string(1, kind) + " " + std::to_string(k) + " " + std::to_string(seq) + "\n"))
            return 5;
        bool ok;
        if (kind == 'I')
            ok = store.SetInt(keyName(k), static_cast<int>(seq));
        else if (kind == 'S') {
            const size_t pad = what == 8 ? std::uniform_int_distribution<size_t>(0, 9000)(rng) : 8;
            ok = store.SetString(keyName(k), textOf(seq, pad));
        } else
            ok = store.DeleteKey(keyName(k));
        if (!ok) return 4;
        if (!say("!\n")) return 5;
    }
}

// ----- the killer -----

struct Totals {
    int kills = 0;
    int lost = 0;       // reported values the store did not hold
    int movedAside = 0; // opens that found the store damaged
    int inFlight = 0;   // kills that left one unreported commit in the store
    long long reported = 0;
};

// What the store holds under key k, as the writer would have reported it.
std::optional<Held> readHeld(PreferenceStore& store, int k) {
    const auto v = store.Get(keyName(k));
    if (!v) return Held{Held::Kind::None, 0};
    if (const auto* i = std::get_if<int64_t>(&*v)) return Held{Held::Kind::Int, *i};
    const std::string& t = std::get<std::string>(*v);
    if (t.size() < 2 || t[0] != 't') return std::nullopt;
    return Held{Held::Kind::Text, std::atoll(t.c_str() + 1)};
}

struct Change {
    int key = -1;
    Held value;
};

// "? KIND KEY SEQ" announces a change, "!" reports it committed.
void applyLine(const std::string& line, std::map<int, Held>& model, Change& announced, long long& lastSeq,
               long long& reported) {
    if (line == "!") {
        if (announced.key >= 0) model[announced.key] = announced.value;
        announced = Change{};
        ++reported;
        return;
    }
    std::istringstream in(line);
    char mark, kind;
    int k;
    long long seq;
    if (!(in >> mark >> kind >> k >> seq) || mark != '?') return;
    announced = {k, {kind == 'I' ? Held::Kind::Int : kind == 'S' ? Held::Kind::Text : Held::Kind::None, seq}};
    lastSeq = seq;
}

bool same(const std::optional<Held>& got, const Held& want) {
    // A deleted key has no sequence number to compare.
    return got && got->kind == want.kind && (want.kind == Held::Kind::None || got->seq == want.seq);
}

} // namespace

int main(int argc, char** argv) {
    int kills = 200;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    int maxDelayMs = 250;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "velbo-kill-test: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--writer") {
            const fs::path file = next();
            const int fd = std::atoi(next().c_str());
            const long long seq = std::atoll(next().c_str());
            return runWriter(file, fd, seq, static_cast<unsigned>(std::atoll(next().c_str())));
        }
        if (a == "--kills")
            kills = std::atoi(next().c_str());
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::atoll(next().c_str()));
        else if (a == "--dir")
            dir = next();
        else if (a == "--max-delay-ms")
            maxDelayMs = std::atoi(next().c_str());
        else {
            std::cerr << "velbo-kill-test: unknown option '" << a
                      << "' (--kills N, --seed S, --dir FOLDER, --max-delay-ms M)\n";
            return 2;
        }
    }
    if (kills < 1 || maxDelayMs < 1) {
        std::cerr << "velbo-kill-test: --kills and --max-delay-ms must be at least 1\n";
        return 2;
    }
    bool own = false;
    if (dir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "velbo-kill-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::cerr << "velbo-kill-test: cannot make a temporary folder\n";
            return 1;
        }
        dir = tmpl;
        own = true;
    }
    fs::create_directories(dir);
    const fs::path file = dir / "preferences.sqlite3";
    std::cout << "velbo-kill-test: " << kills << " kills, seed " << seed << ", store " << file.string()
              << "\n";

    std::mt19937 rng(seed);
    std::map<int, Held> model;
    long long seq = 1;
    Totals t;
    std::vector<std::string> moved;
    Velbo::Storage::SetLogSink([&](const std::string& m) {
        if (m.find("damaged") != std::string::npos) moved.push_back(m);
        std::cerr << m << "\n";
    });
    const std::string self = fs::read_symlink("/proc/self/exe").string();

    for (int round = 0; round < kills; ++round) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return 1;
        const pid_t child = ::fork();
        if (child < 0) return 1;
        if (child == 0) {
            ::dup2(fds[1], 3);
            const std::string s = std::to_string(seq), r = std::to_string(rng());
            ::execl(self.c_str(), self.c_str(), "--writer", file.c_str(), "3", s.c_str(), r.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        const int delay = std::uniform_int_distribution<int>(0, maxDelayMs)(rng);
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        std::string pending;
        Change announced;
        char buf[4096];
        auto drain = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) return false;
            pending.append(buf, static_cast<size_t>(n));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
                applyLine(pending.substr(0, nl), model, announced, seq, t.reported);
            }
            return true;
        };
        while (std::chrono::steady_clock::now() < killAt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                killAt - std::chrono::steady_clock::now());
            drain(static_cast<int>(std::max<long long>(0, left.count())));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (drain(0)) {
        }
        ::close(fds[0]);
        if (!WIFSIGNALED(status)) {
            std::cerr << "velbo-kill-test: the writer ended by itself (status " << status << ") in round "
                      << round << "\n";
            return 1;
        }
        ++t.kills;
        ++seq; // the next run starts past anything this one announced

        // Open as the game does; a committed value must be there, the store must be sound.
        const size_t movedBefore = moved.size();
        PreferenceStore store(file);
        if (moved.size() != movedBefore || !store.IsPersistent()) ++t.movedAside;
        for (int k = 0; k < kKeys; ++k) {
            const Held want = model.count(k) ? model[k] : Held{};
            const std::optional<Held> got = readHeld(store, k);
            if (same(got, want)) continue;
            // The change the kill interrupted may have been committed without being reported.
            if (k == announced.key && same(got, announced.value)) {
                model[k] = announced.value;
                ++t.inFlight;
                continue;
            }
            ++t.lost;
            std::cerr << "round " << round << ": " << keyName(k) << " does not hold its committed value (seq "
                      << want.seq << ")\n";
            if (got) model[k] = *got;
        }
    }
    std::cout << "kills: " << t.kills << "\ncommits reported: " << t.reported << "\nvalues lost: " << t.lost
              << "\nstores moved aside: " << t.movedAside
              << "\nkills after a commit not yet reported: " << t.inFlight << "\n";
    if (own) fs::remove_all(dir);
    return t.lost == 0 && t.movedAside == 0 ? 0 : 1;
}
