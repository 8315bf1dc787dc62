/*
 * Gives the run one private temporary folder: a function-local static holder makes it at the first
 * BenchFolder call and removes it, with everything in it, when static objects are destroyed at
 * program end.
 */
#include "bench_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace benchsupport {
namespace {

class BenchFolderHolder {
public:
    BenchFolderHolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "drovane-bench-XXXXXX").string();
        // mkdtemp fills in the X's of pattern in place; without a folder the run cannot go on.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~BenchFolderHolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

const std::string& BenchFolder()
{
    static const BenchFolderHolder folder;
    return folder.Path();
}

} // namespace benchsupport
