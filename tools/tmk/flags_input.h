// Reading the classification vocabularies for a command, and the message tmk gives when a
// flags file cannot be read.
#pragma once

#include "classification/classification.h"

#include <ostream>
#include <string>

namespace timyanka::tmk {

// The flags folder of the installed program, where commands that match or name the
// classification look by default.
std::string InstalledFlagsFolder();

// Reads the vocabularies from `folder`; on failure writes "FOLDER/FILE: MESSAGE" (the
// program's message, the file named in the folder it was read from) to `err`.
bool LoadFlagsForCommand(const std::string& folder, classification::Classification& out,
                         std::ostream& err);

} // namespace timyanka::tmk
