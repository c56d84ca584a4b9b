// What the window and the command line say of a load that failed or left something out.
#pragma once

#include <string>

#include "engine/loadresult.h"

namespace talmo {

// The one-line message of the command-line tools for a load that failed ("talmo: FILE: ..."),
// or an empty text when the model was read (in whole or in part).
std::string loadFailureText(const std::string& path, const LoadResult& result);
// "Model read only in part: <why>." for a model read with a problem (a non-zero reader code)
// or with appearances cut; empty for a whole model or a failed load.
std::string readInPartText(const LoadResult& result);
// What the window's status bar says after a load that left something out: the text above,
// then the controlled units that could not be found or read (the first few by file name);
// empty when nothing was left out.
std::string loadNote(const LoadResult& result);
// The text of the window's "File load error" box for a load that failed, or an empty text:
// "File not found." for a missing file, one naming the file and the reason for a file that
// holds no model.
std::string loadErrorMessage(const std::string& path, const LoadResult& result);

} // namespace talmo
