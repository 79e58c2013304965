#pragma once
// The user's own data folder on Linux, where the menu entry starts the
// program: "Zarbel" in the documents folder the desktop names, made on
// first use with the sample template and a bare zarbel.dat in it.

#include <string>

namespace zarbel::shell {

// The documents folder named by XDG_DOCUMENTS_DIR in user-dirs.dirs (in
// configHome, or home/.config when that is empty); home/Documents when the
// file or the line is missing or names no absolute folder.
std::string DocumentsFolder(const std::string& home, const std::string& configHome);

// This user's data folder: DocumentsFolder of $HOME and $XDG_CONFIG_HOME,
// then "/Zarbel".
std::string UserFolder();

// Makes the folder and its parents when missing, then puts a copy of the
// sample template there as default.tpl and the data-file header there as
// zarbel.dat, each only when no file of that name exists. A file is written
// beside under a hidden name and linked into place, so that it never
// replaces one made meanwhile and a failure leaves no part of it. A missing
// sample is skipped. False when the folder or a file could not be made.
bool PrepareUserFolder(const std::string& folder, const std::string& sampleTemplate);

// The sample template as installed beside the program: share/zarbel/default.tpl.
std::string InstalledSample();

// Prepares UserFolder with the installed sample and makes it the current
// directory; raises an exception naming the folder when that fails.
void EnterUserFolder();

}  // namespace zarbel::shell
