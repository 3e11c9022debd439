// src/common/Tolvane.h
// The shared routines of both windows: folder paths, listing a folder, and the product's root
// data path in the registry. Folder paths end in a backslash; names are appended directly.
#ifndef COMMON_TOLVANE_H
#define COMMON_TOLVANE_H

#include <string>

#include "vcl/Classes.h"

// The part of path up to and including its last backslash or colon; empty when it has neither.
// Where Windows supports double-byte character sets, the second byte of a double-byte character
// is never taken for a separator.
std::string ExtractFolder(const std::string& path);

// As ExtractFolder, with the lead bytes of code_page deciding which bytes are second bytes of
// double-byte characters; code_page 0 treats every byte as a character of its own.
std::string ExtractFolderForCodePage(const std::string& path, unsigned code_page);

// The folder of the running executable, with its trailing backslash, in the case Windows gives.
std::string ProgramFolder();

// path with one backslash appended when it is not empty and does not end in one, then with the
// bytes a to z upper-cased.
std::string NormalizeFolder(const std::string& path);

// Empties list and fills it with the upper-cased bare names of the entries that a search for
// mask finds, in search order: the first entry unless it has the system attribute, each later
// one unless it is a folder or is named "." or "..". Pending messages are processed after each
// later entry. Never raises: an error ends the listing with the names found so far.
void ListFolderFiles(const std::string& mask, vcl::TStringList& list);

// The product's root data folder: the value "Root Data Path" of the current user's key
// Software\Ruriziri, as stored up to its first NUL. Empty when the key or the value is missing
// or the value is empty; raises vcl::ERegistryException when the value is not text.
std::string GetRootDataPath();

#endif  // COMMON_TOLVANE_H
