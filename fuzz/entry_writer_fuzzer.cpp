// AddSiteEntry on an arbitrary template and arbitrary fields, in both modes,
// in a folder of its own, against the template rules written out plainly:
// either Added with exactly the entry the rules give after the data file's
// earlier bytes, or a failure that leaves the data file as it was.
//
// Input: one byte of switches, then the site name, URL, start marker, end
// marker and the data file's earlier content, each ended by a 0x00 byte;
// the rest is the template.
//   switch bit 0   range mode
//   switch bit 1   the data file exists before the add
//   switch bits 2-3  2: the template is missing, 3: no data file chosen

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry_writer.h"

namespace {

std::string g_folder;

bool Lead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool HoldsForbidden(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (Lead(byte)) {
            ++i;
        } else if (std::string_view("/+*?\\:<>").find(name[i]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool Blank(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x20) return false;
    return true;
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The template as lines: CR dropped, the first 0x1A ends it, a line runs to
// its LF but holds at most 1023 bytes.
std::vector<std::string> TemplateLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        if (c == '\r') continue;
        if (c == 0x1A) break;
        line.push_back(c);
        if (c == '\n' || line.size() == 1023) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string OnDisk(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

void Write(const std::string& name, std::string_view bytes) {
    std::ofstream out(g_folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Read(const std::string& name, std::string& bytes) {
    std::ifstream in(g_folder + "/" + name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void Require(bool holds) {
    if (!holds) std::abort();
}

void RemoveFolder() {
    for (const char* name : {"/t.tpl", "/default.tpl", "/d.dat"}) unlink((g_folder + name).c_str());
    rmdir(g_folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/zarbel-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    g_folder = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned switches = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string fields[5];
    for (std::string& field : fields) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos) break;
        field = rest.substr(0, end);
        rest.remove_prefix(end + 1);
    }
    const std::string_view templateBytes = rest;

    zarbel::SiteEntryRequest request;
    request.SiteName = fields[0];
    request.Url = fields[1];
    request.StartMarker = fields[2];
    request.EndMarker = fields[3];
    request.Mode = (switches & 1) ? zarbel::RangeMode : zarbel::TemplateMode;
    const bool dataExisted = (switches & 2) != 0;
    const unsigned variant = (switches >> 2) & 3;
    request.TemplateName = variant == 2 ? "missing.tpl" : "t.tpl";
    request.DataFileName = variant == 3 ? "" : "d.dat";

    unlink((g_folder + "/t.tpl").c_str());
    unlink((g_folder + "/default.tpl").c_str());
    unlink((g_folder + "/d.dat").c_str());
    if (variant != 2) Write(request.Mode == zarbel::RangeMode ? "default.tpl" : "t.tpl", templateBytes);
    if (dataExisted) Write("d.dat", fields[4]);

    const zarbel::EntryResult result = zarbel::AddSiteEntry(g_folder, request);

    using zarbel::EntryResult;
    const std::vector<std::string> lines = TemplateLines(templateBytes);
    const bool range = request.Mode == zarbel::RangeMode;
    EntryResult expected = EntryResult::Added;
    if (HoldsForbidden(request.SiteName)) {
        expected = EntryResult::ForbiddenCharInSiteName;
    } else if (Blank(request.SiteName)) {
        expected = EntryResult::SiteNameMissing;
    } else if (Blank(request.Url)) {
        expected = EntryResult::UrlMissing;
    } else if (HoldsLineBreak(request.SiteName) || HoldsLineBreak(request.Url) ||
               (range && (HoldsLineBreak(request.StartMarker) || HoldsLineBreak(request.EndMarker)))) {
        expected = EntryResult::LineBreakInField;
    } else if (variant == 2) {
        expected = EntryResult::TemplateNotOpened;
    } else if (variant == 3) {
        expected = EntryResult::DataFileNotOpened;
    } else if (lines.size() < 7) {
        expected = EntryResult::TemplateTooShort;
    }
    Require(result == expected);

    std::string after;
    const bool dataExists = Read("d.dat", after);
    if (result != EntryResult::Added) {
        Require(dataExists == dataExisted);
        if (dataExisted) Require(after == fields[4]);
        return 0;
    }
    std::string entry;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        switch (i + 1) {
            case 2: entry += request.SiteName + "\n"; break;
            case 3: entry += request.Url + "\n"; break;
            case 5: entry += range ? request.StartMarker + "\n" : lines[i]; break;
            case 7: entry += range ? request.EndMarker + "\n" : lines[i]; break;
            default: entry += lines[i];
        }
    }
    Require(dataExists);
    Require(after == (dataExisted ? fields[4] : std::string()) + OnDisk(entry));
    return 0;
}
