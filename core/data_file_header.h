#pragma once
// The data file's header and the reset of the program's own data file.

#include <string>
#include <string_view>

namespace zarbel {

// The program's own data file, in the working folder.
inline constexpr std::string_view OwnDataFile = "zarbel.dat";

// Two lines, "QuelmarDat20" and "0"; 17 bytes on disk with CR LF.
inline constexpr std::string_view DataFileHeader = "QuelmarDat20\n0\n";

// The header as it stands on disk.
std::string DataFileHeaderBytes();

// zarbel.dat を初期化しました.
inline constexpr std::string_view ResetDoneMessage =
    "zarbel.dat \x82\xF0\x8F\x89\x8A\xFA\x89\xBB\x82\xB5\x82\xDC\x82\xB5\x82\xBD.";
// zarbel.dat が書けませんでした.
inline constexpr std::string_view ResetFailedMessage =
    "zarbel.dat \x82\xAA\x8F\x91\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD.";
// zarbel.dat が使用中で書けませんでした.
inline constexpr std::string_view ResetBusyMessage =
    "zarbel.dat \x82\xAA\x8Eg\x97p\x92\x86\x82\xC5\x8F\x91\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD.";

enum class ResetResult { Reset, NotWritten, Busy };

// Puts the header in place of zarbel.dat's content in one step, so that a
// failure leaves the file as it was; Reset only once the file is complete.
// Waits a bounded time for an add to the same file to finish (Busy).
[[nodiscard]] ResetResult ResetOwnDataFile(std::string_view workFolder);

// The same, told as whether the header was written.
[[nodiscard]] bool ResetDataFile(std::string_view workFolder);

}  // namespace zarbel
