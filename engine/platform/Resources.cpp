/*
 * Finds and reads the program's assets under one root folder, chosen once in the constructor.
 * Callers name a resource by a relative path with forward slashes and give the extension
 * separately. FileFor checks the path and joins it to the root; LoadText, LoadBytes and Locate go
 * through it, and an empty result from it means the path was refused. List checks its folder
 * itself and returns names that can be passed back to the loaders.
 */
#include "engine/platform/Resources.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <unistd.h>

namespace vk {

namespace fs = std::filesystem;

namespace {

// A resource path may not climb out of the root or name an absolute file.
bool IsSafeResourcePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Compares whole parts between slashes: "a/../b" is refused, while "a..b" is an ordinary name.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // A NUL would end the path early once it reaches the system as a C string, so the file opened
    // would not be the one named.
    return path.find('\0') == std::string_view::npos;
}

} // namespace

Resources::Resources(fs::path root) : root_(root.empty() ? FindDefaultRoot() : std::move(root)) {}

fs::path Resources::FindDefaultRoot()
{
    std::error_code ec;
    // On Linux this link names the running program, so the search does not depend on the working
    // directory. If it cannot be read, no candidate is tried.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string tried;
    if (!ec) {
        const fs::path dir = exe.parent_path();
        // The order is the preference: the first folder that exists is taken.
        for (const fs::path& candidate : {dir / "assets", dir / ".." / "share" / "velkaro" / "assets", dir / ".." / "assets"}) {
            if (files::IsDirectory(candidate))
                return fs::weakly_canonical(candidate, ec);
            tried += (tried.empty() ? "" : ", ") + candidate.lexically_normal().string();
        }
    }
    Log::Error("Resources", "no assets found beside the program (looked in " + (tried.empty() ? "nothing" : tried) +
                                "); the game runs without its configuration, weapons and models");
    // Relative to the working directory, and returned whether or not it exists, so later loads
    // simply find no file.
    return fs::path("assets");
}

fs::path Resources::FileFor(std::string_view path, std::string_view extension) const
{
    if (!IsSafeResourcePath(path))
        return {};
    // The extension is joined as given, so it must bring its own dot.
    return root_ / (std::string(path) + std::string(extension));
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string_view extension) const
{
    const fs::path file = FileFor(path, extension);
    if (file.empty())
        return std::nullopt;
    return files::ReadText(file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path, std::string_view extension) const
{
    const fs::path file = FileFor(path, extension);
    if (file.empty())
        return std::nullopt;
    return files::ReadBytes(file);
}

fs::path Resources::Locate(std::string_view path, std::initializer_list<std::string_view> extensions) const
{
    // Extensions are tried in the caller's order, and the first that names a regular file wins.
    for (std::string_view ext : extensions) {
        fs::path file = FileFor(path, ext);
        std::error_code ec;
        if (!file.empty() && fs::is_regular_file(file, ec))
            return file;
    }
    return {};
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) const
{
    std::vector<std::string> out;
    // An empty folder means the root itself. It needs the exception because IsSafeResourcePath
    // refuses an empty path.
    if (!folder.empty() && !IsSafeResourcePath(folder))
        return out;
    const fs::path dir = folder.empty() ? root_ : root_ / std::string(folder);
    for (const std::string& name : files::List(dir)) {
        // The size test also skips a name that is nothing but the extension, such as ".json",
        // whose stem would be empty.
        if (name.size() <= extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        std::error_code ec;
        if (!fs::is_regular_file(dir / name, ec))
            continue;
        // In folder "models" with extension ".glb", "crate.glb" becomes "models/crate", which the
        // loaders accept with the same extension.
        const std::string stem = name.substr(0, name.size() - extension.size());
        out.push_back(folder.empty() ? stem : std::string(folder) + "/" + stem);
    }
    return out;
}

} // namespace vk
