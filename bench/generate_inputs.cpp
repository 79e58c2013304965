// Writes the benchmark inputs, the same bytes on every run:
//   generate_inputs template FILE BYTES   a template of realistic lines
//   generate_inputs folder DIR ENTRIES    a working folder
//   generate_inputs text FILE BYTES       clipboard-like UTF-8 text for propose
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// xorshift64*: fixed seed, so every run writes the same bytes.
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
};

const char* const kWords[] = {"site", "news", "http://www.example.jp/", "index.html", "blog", "2024",
                              "update", "title", "link", "<a href=", "/>", "diary", "info", "?q=1"};

// A double-byte character: lead 0x81..0x9F or 0xE0..0xEF, second byte
// 0x40..0x7E or 0x80..0xFC (0x5C included, as in the real text).
void AppendShiftJis(std::string& out, Random& random) {
    const unsigned lead = random.Below(4) == 0 ? 0xE0 + random.Below(16) : 0x81 + random.Below(31);
    unsigned second = 0x40 + random.Below(188);
    if (second >= 0x7F) ++second;
    out.push_back(static_cast<char>(lead));
    out.push_back(static_cast<char>(second));
}

// Hiragana, katakana and kanji in UTF-8 that all have a code page 932 form.
void AppendJapaneseUtf8(std::string& out, Random& random) {
    static const char* const kChars[] = {"あ", "い", "う", "を", "ん", "サ", "イ", "ト", "名", "表",
                                         "ソ", "能", "日", "本", "語", "～", "情", "報", "、", "。"};
    out += kChars[random.Below(sizeof kChars / sizeof *kChars)];
}

std::size_t LineLength(Random& random) {
    const std::size_t kind = random.Below(100);
    if (kind < 90) return 20 + random.Below(181);
    if (kind < 98) return 200 + random.Below(800);
    return 1024 + random.Below(3000);  // longer than a template line holds
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = write(fd, data.data() + done, data.size() - done);
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

int WriteTemplate(const char* path, std::size_t bytes) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    Random random;
    std::string block;
    std::size_t written = 0;
    while (written < bytes) {
        block.clear();
        while (block.size() < (1u << 20) && written + block.size() < bytes) {
            const std::size_t length = LineLength(random);
            const std::size_t start = block.size();
            while (block.size() - start < length) {
                if (random.Below(3) == 0) {
                    AppendShiftJis(block, random);
                } else {
                    block += kWords[random.Below(sizeof kWords / sizeof *kWords)];
                    block.push_back(' ');
                }
            }
            if (random.Below(10) == 0) block.push_back('\r');
            block.push_back('\n');
        }
        if (written + block.size() > bytes) block.resize(bytes - written);
        if (!WriteAll(fd, block)) return 1;
        written += block.size();
    }
    return close(fd) == 0 ? 0 : 1;
}

bool Touch(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return fd >= 0 && close(fd) == 0;
}

// About a tenth each data files and templates in mixed case, hidden files,
// directories named like data files, and other files.
int WriteFolder(const char* dir, std::size_t entries) {
    if (mkdir(dir, 0755) != 0) return 1;
    const std::string base = std::string(dir) + "/";
    static const char* const kDataExt[] = {".dat", ".DAT", ".Dat"};
    static const char* const kTemplateExt[] = {".tpl", ".TPL", ".Tpl"};
    static const char* const kOtherExt[] = {".txt", ".dat.bak", ".html", ".tpl~", ".csv", ""};
    Random random;
    bool ok = Touch(base + "zarbel.dat") && Touch(base + "default.tpl");
    char name[64];
    for (std::size_t i = 2; ok && i < entries; ++i) {
        const std::size_t kind = random.Below(100);
        if (kind < 10) {
            std::snprintf(name, sizeof name, "site%06zu%s", i, kDataExt[random.Below(3)]);
        } else if (kind < 20) {
            std::snprintf(name, sizeof name, "form%06zu%s", i, kTemplateExt[random.Below(3)]);
        } else if (kind < 25) {
            std::snprintf(name, sizeof name, ".hidden%06zu%s", i, random.Below(2) ? ".dat" : ".tpl");
        } else if (kind < 27) {
            std::snprintf(name, sizeof name, "folder%06zu.dat", i);
            ok = mkdir((base + name).c_str(), 0755) == 0;
            continue;
        } else {
            std::snprintf(name, sizeof name, "other%06zu%s", i, kOtherExt[random.Below(6)]);
        }
        ok = Touch(base + name);
    }
    return ok ? 0 : 1;
}

// Lines of words, Japanese and forbidden characters; the only "http://"
// stands at the very end, so the whole text is searched.
int WriteText(const char* path, std::size_t bytes) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    Random random;
    static const char* const kPlain[] = {"site", "news", "www.example.jp/", "index.html", "a+b", "*",
                                         "ftp:", "<b>", "q?x=1", "back\\slash", "2024", " "};
    std::string block;
    std::size_t written = 0;
    const std::string tail = " http://www.example.jp/end\n";
    while (written + tail.size() < bytes) {
        block.clear();
        while (block.size() < (1u << 20) && written + block.size() + tail.size() < bytes) {
            if (random.Below(8) == 0) {
                AppendJapaneseUtf8(block, random);
            } else {
                block += kPlain[random.Below(sizeof kPlain / sizeof *kPlain)];
            }
            if (random.Below(40) == 0) block.push_back('\n');
        }
        if (written + block.size() + tail.size() > bytes) block.resize(bytes - written - tail.size());
        // Never end a block inside a UTF-8 character.
        while (!block.empty() && (static_cast<unsigned char>(block.back()) & 0x80)) block.pop_back();
        if (!WriteAll(fd, block)) return 1;
        written += block.size();
    }
    if (!WriteAll(fd, tail)) return 1;
    return close(fd) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate_inputs template|folder|text PATH SIZE\n");
        return 2;
    }
    const std::size_t size = std::strtoull(argv[3], nullptr, 10);
    int status = 2;
    if (std::strcmp(argv[1], "template") == 0) status = WriteTemplate(argv[2], size);
    if (std::strcmp(argv[1], "folder") == 0) status = WriteFolder(argv[2], size);
    if (std::strcmp(argv[1], "text") == 0) status = WriteText(argv[2], size);
    if (status == 1) std::perror(argv[2]);
    return status;
}
