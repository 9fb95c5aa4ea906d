#include "tools/tmk/flags_input.h"

namespace timyanka::tmk {
namespace {

// The flags file a failed load names, in the folder it was read from.
std::string FlagsFilePath(const std::string& folder, const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

} // namespace

std::string InstalledFlagsFolder() {
    return TMK_INSTALLED_FLAGS_DIR;
}

bool LoadFlagsForCommand(const std::string& folder, classification::Classification& out,
                         std::ostream& err) {
    const classification::ClassificationResult loaded =
        classification::LoadClassification(out, folder);
    if (loaded.status != classification::ClassificationStatus::Ok) {
        err << FlagsFilePath(folder, loaded.file) << ": "
            << classification::ClassificationMessage(loaded) << '\n';
        return false;
    }
    return true;
}

} // namespace timyanka::tmk
