#pragma once
// Where the built content is found when no option names it, so that a build folder, a copied
// tree and an installed game all work without being told.
#include <string>
#include <vector>

namespace engine {

// The folders tried, in order, for an executable in `exeDir`: a `resources` folder beside it (a
// copied build), `<prefix>/share/<shareName>` for one installed in `<prefix>/games` or
// `<prefix>/bin`, then the folder the build compiled in.
std::vector<std::string> ResourceCandidates(const std::string& exeDir, const std::string& shareName,
                                            const std::string& compiledDefault);

// `option` when given (the command line wins), else the first candidate that is a folder, else
// the compiled-in one (whose absence the loaders then report).
std::string FindResourcesDir(const std::string& option, const std::string& exeDir, const std::string& shareName,
                             const std::string& compiledDefault);

// The running executable's folder, empty when the platform cannot tell.
std::string ExecutableDir();

}  // namespace engine
