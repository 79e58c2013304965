// Stands in for the companion program: records the command line it was
// given and the folder it was started in, one per line, in quelmar.txt, in
// UTF-8 whatever the ANSI code page.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

}  // namespace

int main() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    FILE* record = _wfopen(L"quelmar.txt", L"wb");
    if (!record) return 1;
    std::fprintf(record, "%s\n%s\n", Utf8(GetCommandLineW()).c_str(), Utf8(folder).c_str());
    std::fclose(record);
    return 0;
}
