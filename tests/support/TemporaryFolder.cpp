/*
 * Creates a uniquely named folder under the system temporary folder when constructed, and deletes
 * it with everything inside when destroyed.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

TemporaryFolder::TemporaryFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the trailing six X characters in place, so afterwards pattern holds the
    // name of the folder it created.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    root = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
